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

// A readable reason for a port that failed to open; for permission problems it names
// the group that grants access to the device.
QString PortOpenFailureText(const QString& device, const QString& qtError, bool permissionDenied);

}  // namespace k6
