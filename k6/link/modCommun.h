#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace k6 {

// The command-script engine. A script (ComSeq) is a text of two-character tokens: "TX" starts a
// frame whose bytes follow, "RX" starts the bytes expected back, "VA" sends or keeps a variable
// byte of RxDatBuf, "EN" ends the script; any other token is a hexadecimal byte. The engine runs
// a script once; retries belong to the transfer driver. Outcome in Link().ComErr.

// Splits the text into tokens (Link().ComCodeToken). A text over 4000 characters is refused:
// ComErr = -1 and the next ProtocolCom sends nothing.
void ConvComCode(const QString& text);
// Runs the tokens once. A script whose frames or kept bytes exceed the engine's limits is
// refused before anything is sent (ComErr = -1). A run stops before its next frame as soon as
// ExitTryCom is set or the "Stop Com" box is ticked, and at once when the port reports its device
// gone (ComPortLost). ComFramesSent counts the frames it put on the line.
void ProtocolCom();
// Waits for `count` reply bytes and compares them with the expected tokens; ComErr = -1 on failure.
void RxComDat(int count);
// Poll budget of the reply wait for a number of failed attempts (10 while probing).
int ReplyPollBudget(int failedAttempts, bool probing);

// Opens the port when it is closed. On failure ComOpenFailed is -1 and ComOpenFailureTold set: a
// message box tells why, naming the port and its device, then the port dialog is shown.
void OpenCom();
void CloseCom();
// Returns when the clock has moved at least n + 2 ms, letting window messages run meanwhile.
void DelayNms(int n);

QString ByteToHex2(int b);
// 0x5AA5 plus the hexadecimal value of every token but "TX"; result in ComSumHi and ComSumLo.
void CalcComSum(const QString& text);
// Value of a byte token: its leading hexadecimal digits ("5A" 0x5A, "5G" 5, "XY" 0).
uint8_t TokenValue(const QString& token);

// Sets lblComStatus of the memory editor and tells the progress window.
void ShowComStatus(const QString& text);
// Reserved for the "RF" and "WF" tokens; no script uses them.
void ReadWriteFre(const QString& kind, int a, int b, int c);

// What the progress window frmCommun hears of the link: its status label follows every
// ShowComStatus (and the identification's refusal text), and its Stop box is shown when a run
// fails. The window connects to these signals while it exists.
class CommunNotifier : public QObject {
    Q_OBJECT
public:
    // As at program start: nobody listens.
    void reset() { disconnect(); }

signals:
    void comStatusChanged(const QString& text);
    void stopBoxWanted();
};
CommunNotifier& CommunSignals();
// Sets the progress window's status label alone.
void ShowCommunStatus(const QString& text);
// Shows the progress window's Stop box.
void ShowCommunStopBox();

// The port dialog frmToolCom (owned by the memory editor's window when it is built), shown when
// a port cannot be opened.
class PortDialog {
public:
    virtual ~PortDialog() = default;
    virtual void ShowPortDialog() = 0;
};

// Installed by the dialog's owner; nullptr removes it. The dialog must outlive its installation.
void SetPortDialog(PortDialog* dialog);
// Shows the installed port dialog; without one nothing happens.
void ShowPortDialog();

}  // namespace k6
