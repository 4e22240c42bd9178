#include "k6/platform/PortName.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtGlobal>

#include <algorithm>
#include <future>
#include <optional>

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

QString PortOpenFailureText(const QString& device, const QString& qtError, bool permissionDenied) {
    if (!permissionDenied) return QStringLiteral("Cannot open %1: %2").arg(device, qtError);
    QString group = QFileInfo(device).group();
    if (group.isEmpty()) group = QStringLiteral("dialout");
    return QStringLiteral(
               "Permission denied on %1: add your user to the group '%2' "
               "(sudo usermod -aG %2 $USER) and log in again.")
        .arg(device, group);
}

}  // namespace k6
