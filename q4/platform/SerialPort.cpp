#include "q4/platform/SerialPort.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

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

bool OpenSerialPort(QSerialPort& port, int n, const QString& settings, QString* error,
                    const PortList& ports) {
    const QString device = ports.deviceName(n);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (device.isEmpty()) return fail(QStringLiteral("No serial port number %1 on this computer").arg(n));
    if (port.isOpen()) port.close();
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite)) {
        if (port.error() == QSerialPort::PermissionError) {
            QString group = QFileInfo(device).group();
            if (group.isEmpty()) group = QStringLiteral("dialout");
            return fail(QStringLiteral("Permission denied on %1: add your user to the group '%2' "
                                       "(sudo usermod -aG %2 $USER) and log in again.")
                            .arg(device, group));
        }
        return fail(QStringLiteral("Cannot open %1: %2").arg(device, port.errorString()));
    }
    if (!ApplySettings(port, settings)) {
        port.close();
        return fail(QStringLiteral("Cannot apply \"%1\" to %2").arg(settings, device));
    }
    return true;
}

}  // namespace q4
