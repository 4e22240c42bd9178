#pragma once

#include <QString>
#include <QStringList>

#include <future>
#include <optional>

class QSerialPort;

namespace q4 {

// Port numbers resolved against one listing of the system's ports, taken at the first number
// that needs it. Listing costs milliseconds, so a sweep over all numbers shares one instance and
// also sees one consistent numbering.
class PortList {
public:
    PortList() = default;
    // A list whose listing starts now on a thread of its own, so the listing overlaps other
    // start-up work; the first number that needs it waits for it.
    static PortList ListedInBackground();

    // Device behind port number n (1-based): $Q4_COM<n> when set; COM<n> on Windows;
    // otherwise the n-th serial port the system lists, sorted by name (empty when none).
    QString deviceName(int n) const;

private:
    mutable std::optional<QStringList> sorted_;
    mutable std::future<QStringList> pending_;
};

// PortList's device for n from a listing of its own.
QString PortDeviceName(int n);

// Opens port number n with a settings text such as "9600,n,8,1". On failure returns false
// and a reason; a permission problem names the group that grants access to the device.
bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, QString* error,
                    const PortList& ports = PortList());

}  // namespace q4
