#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "k6/platform/PortName.h"

class QSerialPort;

namespace k6 {

// The program's serial control: the members the link uses, over QSerialPort.
// Methods are virtual so tests can put a scripted device in its place.
class MSComm {
public:
    MSComm();
    virtual ~MSComm();
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    virtual void setCommPort(int port);
    virtual int commPort() const { return commPort_; }

    // Text such as "9600,n,8,2": baud, parity (n, e, o, m, s), data bits, stop bits.
    // Returns false (and keeps the old settings) when the text cannot be parsed.
    virtual bool setSettings(const QString& text);
    virtual QString settings() const { return settings_; }

    // Only binary input exists here; the mode is kept for callers that set it.
    virtual void setInputMode(int mode) { inputMode_ = mode; }
    virtual int inputMode() const { return inputMode_; }

    // Opens or closes the port; false on failure with the reason in openFailure() and, as a line
    // for logs, in errorString().
    virtual bool setPortOpen(bool open);
    virtual bool portOpen() const;

    virtual int inBufferCount();
    virtual void clearInBuffer();
    virtual int outBufferCount();
    virtual void clearOutBuffer();
    virtual void output(const QByteArray& bytes);
    virtual QByteArray input();

    virtual QString errorString() const { return error_; }
    // Why the last open failed; kind None after an open that succeeded or a close.
    virtual PortOpenFailure openFailure() const { return openFailure_; }
    // The open port reports that its device went away (a cable pulled, an adapter unplugged):
    // Qt's resource error, or a line the system has hung up. Nothing more will pass until the
    // port is opened again.
    virtual bool deviceLost() const;

protected:
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,2");
    int inputMode_ = 1;
    QString error_;
    PortOpenFailure openFailure_;

private:
    bool applySettings();
    QSerialPort* port_;
    bool deviceLost_ = false;
};

// Parsed form of a settings text; nullopt-like `ok` false when malformed.
struct CommSettings {
    bool ok = false;
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    double stopBits = 1;
};
CommSettings ParseCommSettings(const QString& text);

}  // namespace k6
