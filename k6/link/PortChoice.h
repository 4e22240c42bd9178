#pragma once

#include <QString>

#include <array>

namespace k6 {

// The sixteen serial ports the program offers (COM1-COM16) and what their probe found.
constexpr int kPortFirst = 1;
constexpr int kPortLast = 16;
constexpr qint16 kPortNotProbed = 0;
constexpr qint16 kPortOpened = 1;
constexpr qint16 kPortFailed = -1;

// Probe result of port n (1-16): opened, failed or not probed; 0 outside 1-16.
qint16 PortStatus(int n);
// Back to "not probed" for every port; for tests.
void ResetPortStatus();

// Opens and closes port n on the program's serial control and records the outcome. Does
// nothing outside 1-16 or while a transfer holds the port.
void ProbePort(int n);
void ProbeAllPorts();
// Probes every port; the first that opened becomes CurrentPort and [Config] COM, and status
// panel 2 of the main window shows it. With no usable port nothing changes.
void AutoSelectPort();
// The start-up probe: the configured port, and AutoSelectPort when it failed.
void ProbeConfiguredPort();

// Stores the port as [Config] COM.
void WriteConfigPort(int port);
// Makes port n the one transfers use: CurrentPort, [Config] COM and status panel 2.
void ChoosePort(int n);

// Status panel 2 of the main window, which shows the port transfers use ("COM" and its number).
class PortPanel {
public:
    virtual ~PortPanel() = default;
    virtual void ShowPort(const QString& text) = 0;
};

// Installed by the main window; nullptr removes it. The panel must outlive its installation.
void SetPortPanel(PortPanel* panel);

}  // namespace k6
