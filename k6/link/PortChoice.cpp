/*
 * Finds a usable serial port by opening and closing candidates on the shared serial control, and
 * keeps the outcomes in a program-wide table. The start-up probe tries the configured port first
 * and falls back to a scan of all sixteen. A port picked by the scan goes into the link state and
 * the settings file, and onto the status panel if one is installed.
 */
#include "k6/link/PortChoice.h"

#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/ReportError.h"
#include "k6/link/modCommun.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

struct PortChoiceState {
    std::array<qint16, kPortLast> statuses{};
    PortPanel* panel = nullptr;
};

std::array<qint16, kPortLast>& statuses() {
    return State().part<PortChoiceState>().statuses;
}

PortPanel*& portPanel() {
    return State().part<PortChoiceState>().panel;
}

bool IsPort(int n) {
    return n >= kPortFirst && n <= kPortLast;
}

}  // namespace

qint16 PortStatus(int n) {
    // COM1 sits at index 0 and COM16 at 15; the range test comes first, so no other number reaches
    // the array.
    return IsPort(n) ? statuses()[static_cast<std::size_t>(n - 1)] : kPortNotProbed;
}

void ResetPortStatus() {
    statuses().fill(kPortNotProbed);
}

void ProbePort(int n) {
    if (!IsPort(n) || Link().ComRunning == kTrue) return;
    MSComm& com = ComCommun();
    if (com.portOpen()) com.setPortOpen(false);
    com.setCommPort(n);
    // The && skips the close when the open failed. If either step fails, the port is told to close
    // once more before the failure is recorded.
    const bool ok = com.setPortOpen(true) && com.setPortOpen(false);
    if (!ok) com.setPortOpen(false);
    statuses()[static_cast<std::size_t>(n - 1)] = ok ? kPortOpened : kPortFailed;
}

void ProbeAllPorts() {
    const PortListSnapshot ports;
    for (int n = kPortFirst; n <= kPortLast; ++n) ProbePort(n);
}

void AutoSelectPort() {
    ProbeAllPorts();
    for (int n = kPortFirst; n <= kPortLast; ++n) {
        // The scan runs upwards, so with COM3 and COM5 both usable COM3 is chosen.
        if (PortStatus(n) != kPortOpened) continue;
        ChoosePort(n);
        return;
    }
}

void ProbeConfiguredPort() {
    const PortListSnapshot ports;
    const int port = Link().CurrentPort;
    ProbePort(port);
    // A configured number outside 1-16 is skipped by ProbePort and reads as not probed, so it
    // leads to the scan too.
    if (PortStatus(port) != kPortOpened) AutoSelectPort();
}

void WriteConfigPort(int port) {
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QString::number(port),
                       SettingsFilePath());
}

void ChoosePort(int n) {
    Link().CurrentPort = n;
    WriteConfigPort(n);
    if (portPanel()) portPanel()->ShowPort(QStringLiteral("COM") + QString::number(n));
}

void SetPortPanel(PortPanel* panel) {
    portPanel() = panel;
}

}  // namespace k6
