#include "q4/platform/SerialPort.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>
#endif

namespace q4 {

namespace {

QStringList SortedSystemPorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.systemLocation();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

PortList PortList::ListedInBackground() {
    PortList list;
#ifndef Q_OS_WIN
    list.pending_ = std::async(std::launch::async, SortedSystemPorts);
#endif
    return list;
}

QString PortList::deviceName(int n) const {
    const QByteArray env = qgetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    if (n < 1) return {};
    if (!sorted_) sorted_ = pending_.valid() ? pending_.get() : SortedSystemPorts();
    return n <= sorted_->size() ? sorted_->at(n - 1) : QString();
#endif
}

QString PortDeviceName(int n) {
    return PortList().deviceName(n);
}

namespace {

// Set by tests only.
std::optional<PortOpenFacts> openRefusal;

bool ApplySettings(QSerialPort& port, const QString& settings) {
    const QStringList p = settings.split(QLatin1Char(','));
    if (p.size() != 4) return false;
    bool okBaud = false, okBits = false;
    const int baud = p[0].trimmed().toInt(&okBaud);
    const int bits = p[2].trimmed().toInt(&okBits);
    const QString parity = p[1].trimmed().toLower();
    const QString stop = p[3].trimmed();
    if (!okBaud || baud <= 0 || !okBits || bits < 5 || bits > 8) return false;
    QSerialPort::Parity par;
    if (parity == QLatin1String("n"))
        par = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        par = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        par = QSerialPort::OddParity;
    else
        return false;
    QSerialPort::StopBits sb;
    if (stop == QLatin1String("1"))
        sb = QSerialPort::OneStop;
    else if (stop == QLatin1String("2"))
        sb = QSerialPort::TwoStop;
    else
        return false;
    return port.setBaudRate(baud) && port.setParity(par) &&
           port.setDataBits(static_cast<QSerialPort::DataBits>(bits)) && port.setStopBits(sb) &&
           port.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace

#ifdef Q_OS_UNIX
namespace {

// The user's own group or one of the others the user is in.
bool UserInGroup(gid_t group) {
    if (::getegid() == group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// True only when the device itself says it is no terminal; a device that cannot be opened here
// tells nothing.
bool RefusesTerminalSettings(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios attributes{};
    const bool noTerminal = ::tcgetattr(fd, &attributes) != 0 && errno == ENOTTY;
    ::close(fd);
    return noTerminal;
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
        // A serial port is a character device; a plain file or a folder is none.
        facts.serialPort = S_ISCHR(node.st_mode);
        facts.groupMayReadWrite = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        facts.userInGroup = UserInGroup(node.st_gid);
        facts.userOwnsDevice = node.st_uid == ::geteuid();
    }
    if (!facts.serialPort) return facts;
    facts.userHasAccess = ::access(path.constData(), R_OK | W_OK) == 0;
    if (!facts.userHasAccess) return facts;
    // Asked before any holder: a lock file cannot make the null device a port (and another
    // program's open of it leaves one for a moment), while a port held exclusively refuses this
    // open, which tells nothing, and one held otherwise is opened without taking its line.
    facts.serialPort = !RefusesTerminalSettings(path);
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

QString PortWithDevice(int n, const QString& device) {
    const QString port = QStringLiteral("COM%1").arg(n);
    return device.isEmpty() || device == port ? port : QStringLiteral("%1 (%2)").arg(port, device);
}

bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, PortOpenFacts* failure,
                    const PortList& ports) {
    const QString device = ports.deviceName(n);
    auto fail = [&](PortOpenFacts facts) {
        facts.port = PortWithDevice(n, device);
        if (failure) *failure = std::move(facts);
        return false;
    };
    if (device.isEmpty()) {
        PortOpenFacts none;
        none.exists = false;
        return fail(none);
    }
    if (port.isOpen()) port.close();
    port.setPortName(device);
    if (openRefusal) return fail(*openRefusal);
    if (!port.open(QIODevice::ReadWrite))
        return fail(
            InspectPortOpenFailure(device, port.errorString(), port.error() == QSerialPort::PermissionError));
    if (!ApplySettings(port, settings)) {
        port.close();
        PortOpenFacts refused;
        refused.refusedSettings = settings;
        return fail(refused);
    }
    return true;
}

void SetOpenRefusal(std::optional<PortOpenFacts> facts) {
    openRefusal = std::move(facts);
}

}  // namespace q4
