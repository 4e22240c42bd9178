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

// What can be found out about a port that would not open; the program words it in its language.
struct PortOpenFacts {
    QString port;                    // the port with its device, as PortWithDevice names it
    bool exists = true;              // a device stands behind the port
    bool serialPort = true;          // the device is a terminal, as a serial port is (no plain file)
    bool userHasAccess = true;       // the device's rights let this user read and write it
    QString group;                   // group owning the device
    bool groupMayReadWrite = false;  // the group's rights on the device include reading and writing
    bool userInGroup = false;        // the group is the user's own or one of the user's others
    bool userOwnsDevice = false;     // the owner's rights, which stand before the group's, are the user's
    bool inUse = false;              // another program holds it (its lock file or an exclusive open)
    QString refusedSettings;         // line settings the device would not take; empty when it took them
    QString qtError;                 // the system's own words for the failure
};
// Looks at the device itself rather than trusting the open's error code alone: Qt reports a port
// held by another program and one the user may not touch alike, and a plain file with the words
// of a failed line setting.
PortOpenFacts InspectPortOpenFailure(const QString& device, const QString& qtError, bool qtPermissionError);
// Port number n with the device it stands for, as "COM3 (/dev/ttyUSB0)"; "COM3" alone where the
// system itself names it so or no device stands behind it.
QString PortWithDevice(int n, const QString& device);

// Opens port number n with a settings text such as "9600,n,8,1". On failure returns false and
// tells in *failure what was found of the port.
bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, PortOpenFacts* failure = nullptr,
                    const PortList& ports = PortList());

// While set, every open is refused with these facts (the port named as usual) without the device
// being touched; nullopt gives the opens back to the system. Lets a test show a refusal it cannot
// arrange, such as one that root never meets.
void SetOpenRefusal(std::optional<PortOpenFacts> facts);

}  // namespace q4
