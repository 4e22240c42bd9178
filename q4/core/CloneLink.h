#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

#include "q4/core/DeadlineTimer.h"

namespace q4 {

// The frame-and-reply cycle the clone and the tuning transfers share, on the user-interface
// thread: a frame on each send tick, its reply taken once the expected bytes are in and
// 10 ms have shown nothing more follows, a time-out per frame, seven silent resends before the
// user is asked, and the closing 'E'. A transfer derives from it and says which frame comes
// next, whether a reply is good and how a run ends.
class CloneLink : public QObject {
    Q_OBJECT
public:
    // CloneState values besides the blocks' first records and kCloneEndState.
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

    ~CloneLink() override;

    // Sends 'E' once more, closes the port 200 ms later and then reports finished().
    void Unload();

    int16_t cloneState() const { return CloneState; }
    int resendCount() const { return ResendCount; }
    bool running() const { return running_; }

signals:
    // The end step is over: complete, cancelled or given up.
    void endStepDone(bool success);
    // Unloaded: the port is closed.
    void finished(bool success);

protected:
    explicit CloneLink(QObject* parent);

    // Starts a run after the caller marked it running: stops every timer and opens the port. A
    // port that does not open is reported under errorTitle and the run unloads at once.
    bool StartRun(const QString& errorTitle);
    // The handshake goes out on the next send tick.
    void StartFromHandshake();
    // The time-out's silent resend of the frame in hand; false once the resends are used up.
    bool ResendSilently();
    // Retry or Cancel, after the silent resends; true for Retry.
    bool AskRetry();

    // The frame of the handshake, identification, acknowledge and end states, with its
    // ReplyLength; nullopt in a block state.
    std::optional<QByteArray> ControlFrame();
    // The user's answer ends the transfer: no resend, no question.
    bool UserStop();
    // Whether the identification's first `count` bytes match the image's band limits, or the
    // user chose to go on although they do not.
    bool SameRadioOrConfirmed(const QByteArray& reply, int count);

    // The frame for CloneState; sets ReplyLength (0: no reply is waited for).
    virtual QByteArray BuildFrame() = 0;
    // Judges a reply of exactly ReplyLength bytes in any state but the acknowledge; moves
    // CloneState on and returns true for a good reply, false for a bad one or a user stop.
    virtual bool JudgeReply(const QByteArray& reply) = 0;
    // The frame's wait is over (time-out, stop or the end frame's wait); no reply is taken now.
    virtual void EndStep() = 0;
    // The frame is on the line and its wait started.
    virtual void FrameSent(const QByteArray& frame) { Q_UNUSED(frame); }
    // The reply in hand, whole or not, before it is judged.
    virtual void ReplyRead(const QByteArray& reply) { Q_UNUSED(reply); }
    // The port is closed and running() is false; finished() follows.
    virtual void Closed() {}

    QSerialPort MSComm1;
    DeadlineTimer tmrSend;
    QTimer tmrOvertime;

    int16_t CloneState = kStateHandshake;
    int16_t NextBlock = kStateHandshake;
    int ReplyLength = 0;
    // Bytes that must be waiting before a reply is taken; 0 while a resend is pending.
    int RThreshold = 0;
    bool TransferComplete = false;
    bool TransferStopped = false;
    int ResendCount = 0;
    bool running_ = false;
    bool success_ = false;

private:
    void SendStep();
    void OnReadyRead();
    void ReceiveStep();
    // Reads the reply and judges it: false for a bad reply or a user stop.
    bool TakeReply();
    void Stop();
    void CloseAfterUnload();

    DeadlineTimer tmrSettle;
    QTimer tmrUnload;
    // When the reply in hand is judged; the next frame follows 1 ms after that moment.
    DeadlineTimer::Clock::time_point settleDeadline_{};
    bool settling_ = false;
    bool unloading_ = false;
};

}  // namespace q4
