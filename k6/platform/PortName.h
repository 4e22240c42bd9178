#pragma once

#include <QString>

namespace k6 {

// Device behind port number n (1-based): $K6_COM<n> when set; COM<n> on Windows;
// otherwise the n-th serial port the system lists, sorted by name (empty when none).
QString PortDeviceName(int n);

// While one lives, PortDeviceName lists the system's ports once instead of at every call, so a
// sweep over all port numbers costs one listing and sees one consistent numbering.
class PortListSnapshot {
public:
    enum class Listing { WhenFirstNeeded, StartNow };
    // StartNow lists on a thread of its own at once, so the listing overlaps other start-up work;
    // the first port number that needs it waits for it.
    explicit PortListSnapshot(Listing listing = Listing::WhenFirstNeeded);
    ~PortListSnapshot();
    PortListSnapshot(const PortListSnapshot&) = delete;
    PortListSnapshot& operator=(const PortListSnapshot&) = delete;
};

// What can be found out about a device that would not open.
struct PortOpenFacts {
    bool exists = true;
    bool serialPort = true;          // a character device that takes terminal settings
    bool userHasAccess = true;       // the device's rights let this user read and write it
    QString group;                   // group owning the device
    bool groupMayReadWrite = false;  // the group's rights on the device allow reading and writing
    bool userInGroup = false;        // the group is this process's own or one of its supplementary ones
    bool userOwnsDevice = false;     // the owner's rights, not the group's, apply to this user
    bool inUse = false;              // another program holds it (its lock file or an exclusive open)
    QString qtError;
};
// Looks at the device itself rather than trusting the open's error code alone: Qt reports a port
// held by another program and one the user may not touch alike, and a node that is no serial port
// only by the words of a failed terminal call.
PortOpenFacts InspectPortOpenFailure(const QString& device, const QString& qtError, bool qtPermissionError);
// Why a port would not open, in kinds that tell the user what to do; the link words each kind in
// the user's language, with the system's own words where no kind says more.
struct PortOpenFailure {
    enum class Kind { None, NoDevice, NotSerialPort, NoAccess, InUse, SettingsRefused, Other };
    Kind kind = Kind::None;
    QString groupToJoin;  // NoAccess: the device's group when joining it would give the rights;
                          // empty when only the administrator can (joining root is never suggested)
    QString systemText;   // the system's words for the failure
};
PortOpenFailure ClassifyPortOpenFailure(const PortOpenFacts& facts);
// Port number n with the device it stands for, as "COM3 (/dev/ttyUSB0)".
QString PortWithDevice(int n, const QString& device);

}  // namespace k6
