#include "k6/platform/PortName.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtGlobal>

#include <algorithm>

namespace k6 {

QString PortDeviceName(int n) {
    const QByteArray env = qgetenv(QStringLiteral("K6_COM%1").arg(n).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    if (n < 1) return {};
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.systemLocation();
    std::sort(names.begin(), names.end());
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
