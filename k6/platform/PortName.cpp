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
#include <unistd.h>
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

PortOpenFacts InspectPortOpenFailure(const QString& device, const QString& qtError, bool qtPermissionError) {
    PortOpenFacts facts;
    facts.qtError = qtError;
    const QFileInfo info(device);
    facts.exists = info.exists();
    if (!facts.exists) return facts;
    facts.group = info.group();
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    facts.userHasAccess = ::access(path.constData(), R_OK | W_OK) == 0;
    if (!facts.userHasAccess) return facts;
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

PortOpenFailure ClassifyPortOpenFailure(const PortOpenFacts& facts) {
    using Kind = PortOpenFailure::Kind;
    PortOpenFailure failure{Kind::Other, {}, facts.qtError};
    if (!facts.exists) {
        failure.kind = Kind::NoDevice;
    } else if (!facts.userHasAccess) {
        failure.kind = Kind::NoAccess;
        if (facts.group != QLatin1String("root")) failure.groupToJoin = facts.group;
    } else if (facts.inUse) {
        failure.kind = Kind::InUse;
    }
    return failure;
}

QString PortWithDevice(int n, const QString& device) {
    const QString port = QStringLiteral("COM%1").arg(n);
    return device.isEmpty() || device == port ? port : QStringLiteral("%1 (%2)").arg(port, device);
}

QString PortLostText(int n, const QString& device) {
    return QStringLiteral("%1 is gone: check the cable.").arg(PortWithDevice(n, device));
}

}  // namespace k6
