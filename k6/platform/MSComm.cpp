#include "k6/platform/MSComm.h"

#include <QSerialPort>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#endif

#include "k6/platform/PortName.h"

namespace k6 {

CommSettings ParseCommSettings(const QString& text) {
    CommSettings s;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return s;
    bool okBaud = false, okBits = false, okStop = false;
    s.baud = parts[0].trimmed().toInt(&okBaud);
    const QString parity = parts[1].trimmed().toLower();
    s.dataBits = parts[2].trimmed().toInt(&okBits);
    s.stopBits = parts[3].trimmed().toDouble(&okStop);
    if (!okBaud || s.baud <= 0 || !okBits || s.dataBits < 5 || s.dataBits > 8 || !okStop) return s;
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity)) return s;
    if (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2) return s;
    s.parity = parity.at(0).toLatin1();
    s.ok = true;
    return s;
}

MSComm::MSComm() : port_(new QSerialPort) {
    // Qt overwrites the port's error with later ones (a time-out of the next wait), so the loss
    // is kept here until the port is opened again. The port goes with this object.
    QObject::connect(port_, &QSerialPort::errorOccurred, port_, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError) deviceLost_ = true;
    });
}

MSComm::~MSComm() {
    if (port_->isOpen()) port_->close();
    delete port_;
}

void MSComm::setCommPort(int port) {
    commPort_ = port;
}

bool MSComm::setSettings(const QString& text) {
    if (!ParseCommSettings(text).ok) return false;
    settings_ = text;
    return port_->isOpen() ? applySettings() : true;
}

bool MSComm::applySettings() {
    const CommSettings s = ParseCommSettings(settings_);
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                   QSerialPort::OddParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    const int pi = static_cast<int>(QStringLiteral("neoms").indexOf(QLatin1Char(s.parity)));
    const QSerialPort::StopBits stop = s.stopBits == 2     ? QSerialPort::TwoStop
                                       : s.stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                                           : QSerialPort::OneStop;
    return port_->setBaudRate(s.baud) && port_->setParity(parities[pi]) &&
           port_->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && port_->setStopBits(stop) &&
           port_->setFlowControl(QSerialPort::NoFlowControl);
}

bool MSComm::setPortOpen(bool open) {
    error_.clear();
    openFailure_ = {};
    if (!open) {
        if (port_->isOpen()) port_->close();
        return true;
    }
    if (port_->isOpen()) return true;
    const QString device = PortDeviceName(commPort_);
    if (device.isEmpty()) {
        error_ = QStringLiteral("No serial port number %1 on this computer").arg(commPort_);
        openFailure_.kind = PortOpenFailure::Kind::NoDevice;
        return false;
    }
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite)) {
        const PortOpenFacts facts = InspectPortOpenFailure(device, port_->errorString(),
                                                           port_->error() == QSerialPort::PermissionError);
        openFailure_ = ClassifyPortOpenFailure(facts);
        error_ = QStringLiteral("Cannot open %1: %2").arg(device, port_->errorString());
        return false;
    }
    port_->clearError();
    deviceLost_ = false;
    if (!applySettings()) {
        error_ = QStringLiteral("Cannot apply \"%1\" to %2: %3").arg(settings_, device, port_->errorString());
        openFailure_ = {PortOpenFailure::Kind::SettingsRefused, {}, port_->errorString()};
        port_->close();
        return false;
    }
    return true;
}

bool MSComm::portOpen() const {
    return port_->isOpen();
}

bool MSComm::deviceLost() const {
    if (!port_->isOpen()) return false;
    if (deviceLost_) return true;
#ifdef Q_OS_UNIX
    // A line that was hung up (an adapter unplugged, the far end of a pseudo-terminal closed)
    // reads as end of file, which Qt reports as a mere read error; the descriptor says it plainly.
    // Qt opens the port with CLOCAL, so a dropped carrier never hangs it up.
    pollfd p{static_cast<int>(port_->handle()), 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
#endif
    return false;
}

int MSComm::inBufferCount() {
    if (!port_->isOpen()) return 0;
    port_->waitForReadyRead(0);  // picks up bytes that arrived since the last look
    return static_cast<int>(port_->bytesAvailable());
}

void MSComm::clearInBuffer() {
    if (!port_->isOpen()) return;
    port_->waitForReadyRead(0);
    port_->clear(QSerialPort::Input);
    port_->readAll();
}

int MSComm::outBufferCount() {
    if (!port_->isOpen()) return 0;
    if (port_->bytesToWrite() > 0) port_->waitForBytesWritten(0);
    int pending = static_cast<int>(port_->bytesToWrite());
#ifdef Q_OS_UNIX
    // Qt's buffer empties as soon as the driver takes the bytes; the reply clock must start
    // only when they have left, so the driver's own output queue counts as well.
    int queued = 0;
    if (::ioctl(static_cast<int>(port_->handle()), TIOCOUTQ, &queued) == 0 && queued > 0) pending += queued;
#endif
    return pending;
}

void MSComm::clearOutBuffer() {
    if (port_->isOpen()) port_->clear(QSerialPort::Output);
}

void MSComm::output(const QByteArray& bytes) {
    if (!port_->isOpen()) return;
    port_->write(bytes);
    port_->waitForBytesWritten(0);
}

QByteArray MSComm::input() {
    if (!port_->isOpen()) return {};
    port_->waitForReadyRead(0);
    return port_->readAll();
}

}  // namespace k6
