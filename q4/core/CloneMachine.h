#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>

#include "q4/core/CloneProtocol.h"
#include "q4/core/DeadlineTimer.h"
#include "q4/core/RadioImage.h"

namespace q4 {

// The clone transfer between RadioImage and the radio: a state machine on the user-interface
// thread, driven by a 1 ms send timer, the port's readyRead and a time-out timer. The
// transfer window shows what it reports; the machine itself holds no widget.
//
// A read fills a scratch copy of the image and commits it (with the model character) only
// when every block arrived, so a failed or cancelled read leaves the image as it was.
class CloneMachine : public QObject {
    Q_OBJECT
public:
    // CloneState values besides the blocks' first records (0-764) and kCloneEndState.
    static constexpr int16_t kStateHandshake = -2;
    static constexpr int16_t kStateIdent = -1;
    static constexpr int16_t kStateAck = -9;

    static constexpr int kSendIntervalMs = 1;
    static constexpr int kReplyTimeoutMs = 600;
    static constexpr int kEndWaitMs = 300;
    static constexpr int kStopDelayMs = 1;
    // Time the reply gets to show surplus bytes before it is evaluated.
    static constexpr int kReplySettleMs = 10;
    // Time the final 'E' gets on the line before the port closes.
    static constexpr int kUnloadEndWaitMs = 200;
    static constexpr int kMaxSilentResends = 7;
    static constexpr int kReadProgressMaximum = 198;
    static constexpr int kWriteProgressMaximum = 188;

    explicit CloneMachine(QObject* parent = nullptr);
    ~CloneMachine() override;

    TransferDirection direction = TransferDirection::Read;

    // Opens the port and starts from the handshake; returns at once.
    void TransferDatas();
    // Sends 'E' once more, closes the port 200 ms later and then reports finished().
    void Unload();

    int16_t cloneState() const { return CloneState; }
    int resendCount() const { return ResendCount; }
    const QString& cloneLog() const { return CloneLog; }
    bool running() const { return running_; }

signals:
    void captionChanged(const QString& caption);
    void progressChanged(int value, int maximum);
    void percentTextChanged(const QString& text);
    // The log as the main window's status pane shows it.
    void logChanged(const QString& log);
    // Full log at the end step, for the window's own log box.
    void endLogChanged(const QString& log);
    void comStatusChanged(const QString& text);
    void mainWindowEnabled(bool enabled);
    // A read's data are now in RadioImage (band limits reloaded, snapshot taken).
    void readCommitted();
    // The end step is over (the window may now unload, or stays in debug mode).
    void endStepDone(bool success);
    // Unloaded: the port is closed and the main window enabled again.
    void finished(bool success);

private:
    void SendStep();
    void OnReadyRead();
    void ReceiveStep();
    // Judges the reply and moves to the next state; false for a bad reply or a user stop.
    bool TakeReply();
    // The user's answer ends the transfer: no resend, no question.
    bool UserStop();
    void EndStep();
    void Stop();
    void AdvanceBlock();
    void SetPercentText(const QString& text);
    void AddProgress();
    void ShowLog();
    void CommitRead();
    void CloseAfterUnload();
    QByteArray BuildFrame();

    QSerialPort MSComm1;
    DeadlineTimer tmrSend;
    QTimer tmrOvertime;
    DeadlineTimer tmrSettle;
    QTimer tmrUnload;
    // When the reply in hand is judged; the next frame follows 1 ms after that moment.
    DeadlineTimer::Clock::time_point settleDeadline_{};

    int16_t CloneState = kStateHandshake;
    int16_t NextBlock = kStateHandshake;
    int16_t FirstBlock = kCloneFirstBlock;
    int16_t LastBlock = kCloneLastBlock;
    bool TransferComplete = false;
    bool TransferStopped = false;
    int ReplyLength = 0;
    // Bytes that must be waiting before a reply is taken; 0 while a resend is pending.
    int RThreshold = 0;
    QString CloneLog;
    QByteArray FrameBytes;
    int ResendCount = 0;

    int progressValue_ = 0;
    int progressMaximum_ = kReadProgressMaximum;
    QString percentText_;
    bool settling_ = false;
    bool running_ = false;
    bool unloading_ = false;
    bool success_ = false;
    ImageBytes scratch_{};
    uint8_t scratchModel_ = kModelSimple;
};

// "&H" and two upper-case hex digits, then two spaces, for each byte.
QString CloneLogBytes(const QByteArray& bytes);
// The percentage a progress label shows: value of maximum, rounded half to even, cut to tens.
int ClonePercent(int value, int maximum);

}  // namespace q4
