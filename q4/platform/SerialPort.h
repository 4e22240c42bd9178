#pragma once

#include <QString>

class QSerialPort;

namespace q4 {

// Device behind port number n (1-based): $Q4_COM<n> when set; COM<n> on Windows;
// otherwise the n-th serial port the system lists, sorted by name (empty when none).
QString PortDeviceName(int n);

// Opens port number n with a settings text such as "9600,n,8,1". On failure returns false
// and a reason; a permission problem names the group that grants access to the device.
bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, QString* error);

}  // namespace q4
