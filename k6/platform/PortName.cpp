#include "k6/platform/PortName.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPortInfo>
#include <QtGlobal>

#include <algorithm>
#include <future>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>
#endif

namespace k6 {
namespace {

struct Snapshot {
    int holders = 0;
    std::optional<QStringList> names;
    std::future<QStringList> pending;  // a listing started ahead of its first use
};

Snapshot& snapshot() {
    static Snapshot s;
    return s;
}

QStringList SortedPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.systemLocation();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

PortListSnapshot::PortListSnapshot(Listing listing) {
    Snapshot& s = snapshot();
    ++s.holders;
#ifndef Q_OS_WIN
    if (listing == Listing::StartNow && !s.names && !s.pending.valid())
        s.pending = std::async(std::launch::async, SortedPortNames);
#else
    Q_UNUSED(listing);
#endif
}

PortListSnapshot::~PortListSnapshot() {
    Snapshot& s = snapshot();
    if (--s.holders > 0) return;
    s.names.reset();
    if (s.pending.valid()) s.pending.wait();  // never leave a listing running unowned
    s.pending = {};
}

QString PortDeviceName(int n) {
    const QByteArray env = qgetenv(QStringLiteral("K6_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    if (n < 1) return {};
    Snapshot& s = snapshot();
    if (s.holders > 0 && !s.names) s.names = s.pending.valid() ? s.pending.get() : SortedPortNames();
    const QStringList names = s.holders > 0 ? *s.names : SortedPortNames();
    return n <= names.size() ? names.at(n - 1) : QString();
#endif
}

#ifdef Q_OS_UNIX
namespace {

// The process's effective group or one of its supplementary groups.
bool InProcessGroups(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// False only when the device opens and refuses the call every serial port answers; a device that
// will not open here says nothing either way.
bool TakesTerminalSettings(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    termios attributes{};
    const bool notTerminal = ::tcgetattr(fd, &attributes) != 0 && errno == ENOTTY;
    ::close(fd);
    return !notTerminal;
}

}  // namespace
#endif

PortOpenFacts InspectPortOpenFailure(const QString& device, const QString& qtError, bool qtPermissionError) {
    PortOpenFacts facts;
    facts.qtError = qtError;
    const QFileInfo info(device);
    facts.exists = info.exists();
    if (!facts.exists) return facts;
    facts.group = info.group();
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    struct stat node {};
    if (::stat(path.constData(), &node) == 0) {
        facts.serialPort = S_ISCHR(node.st_mode);
        facts.groupMayReadWrite = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        facts.userOwnsDevice = node.st_uid == ::geteuid();
        facts.userInGroup = InProcessGroups(node.st_gid);
    }
    // Rights or a holder would not make a file or a disk a serial port.
    if (!facts.serialPort) return facts;
    facts.userHasAccess = ::access(path.constData(), R_OK | W_OK) == 0;
    if (!facts.userHasAccess) return facts;
    // Asked before any holder: a lock file cannot make the null device a port (and another
    // program's open of it leaves one for a moment), while a port held exclusively refuses this
    // open, which tells nothing, and one held otherwise is opened without taking its line.
    facts.serialPort = TakesTerminalSettings(path);
    if (!facts.serialPort) return facts;
    // Qt's serial port takes a lock file beside other serial programs' and opens the device
    // exclusively; either left by a running program means the port is taken.
    QString portName = device;
    if (portName.startsWith(QLatin1String("/dev/"))) portName.remove(0, 5);
    const QString lockName = QStringLiteral("LCK..") + portName.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* dir : {"/var/lock", "/run/lock"}) {
        const QString lockPath = QString::fromLatin1(dir) + QLatin1Char('/') + lockName;
        if (!QFileInfo::exists(lockPath)) continue;
        QLockFile lock(lockPath);
        if (lock.tryLock(0)) {
            lock.unlock();
        } else if (lock.error() == QLockFile::LockFailedError) {
            facts.inUse = true;
        }
    }
#endif
    // With the rights granted, a refusal of the open itself can only be an exclusive holder.
    if (qtPermissionError) facts.inUse = true;
    return facts;
}

namespace {

// Joining the device's group gives the rights only when that group has them, the user is not in
// it already, and the owner's rights (which stand before the group's) are not the user's.
bool JoiningTheGroupGivesAccess(const PortOpenFacts& facts) {
    return !facts.group.isEmpty() && facts.group != QLatin1String("root") && facts.groupMayReadWrite &&
           !facts.userInGroup && !facts.userOwnsDevice;
}

}  // namespace

PortOpenFailure ClassifyPortOpenFailure(const PortOpenFacts& facts) {
    using Kind = PortOpenFailure::Kind;
    PortOpenFailure failure{Kind::Other, {}, facts.qtError};
    if (!facts.exists) {
        failure.kind = Kind::NoDevice;
    } else if (!facts.serialPort) {
        failure.kind = Kind::NotSerialPort;
    } else if (!facts.userHasAccess) {
        failure.kind = Kind::NoAccess;
        if (JoiningTheGroupGivesAccess(facts)) failure.groupToJoin = facts.group;
    } else if (facts.inUse) {
        failure.kind = Kind::InUse;
    }
    return failure;
}

QString PortWithDevice(int n, const QString& device) {
    const QString port = QStringLiteral("COM%1").arg(n);
    return device.isEmpty() || device == port ? port : QStringLiteral("%1 (%2)").arg(port, device);
}

}  // namespace k6
