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

// What can be found out about a device that would not open.
struct PortOpenFacts {
    bool exists = true;
    bool userHasAccess = true;  // the device's rights let this user read and write it
    QString group;              // group owning the device
    bool inUse = false;         // another program holds it (its lock file or an exclusive open)
    QString qtError;
};
// Looks at the device itself rather than trusting the open's error code alone: Qt reports a port
// held by another program and one the user may not touch alike.
PortOpenFacts InspectPortOpenFailure(const QString& device, const QString& qtError, bool qtPermissionError);
// A readable reason for a port that failed to open. A device the user may not use names its group
// when joining that group would help; joining root is never suggested.
QString PortOpenFailureText(const QString& device, const PortOpenFacts& facts);
// Port number n with the device it stands for, as "COM3 (/dev/ttyUSB0)"; "COM3" alone where the
// system itself names it so or no device stands behind it.
QString PortWithDevice(int n, const QString& device);

// Opens port number n with a settings text such as "9600,n,8,1". On failure returns false
// and a reason (PortOpenFailureText); *noDevice tells whether no device stands behind n (none is
// listed for it, or the device it names does not exist).
bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, QString* error,
                    const PortList& ports = PortList(), bool* noDevice = nullptr);

}  // namespace q4
