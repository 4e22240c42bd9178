#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>

#include "q4/core/DeadlineTimer.h"
#include "q4/core/RadioImage.h"
#include "q4/tuning/TuningBlocks.h"

namespace q4 {

// The tuning transfer: moves the band-limit blocks or the tuning blocks between RadioImage
// and the radio, one 16-byte record per frame. A state machine on the user-interface thread
// driven by a 1 ms send timer, the port's readyRead and a time-out timer, like the clone
// transfer whose frames it speaks.
//
// A read fills a scratch copy and commits the job's blocks only when every one arrived, so a
// failed or cancelled read leaves the image and the band limits as they were.
class AdvCloneMachine : public QObject {
    Q_OBJECT
public:
    static constexpr int16_t kStateHandshake = -2;
    static constexpr int16_t kStateIdent = -1;
    static constexpr int16_t kStateAck = -9;

    static constexpr int kSendIntervalMs = 1;
    static constexpr int kReplyTimeoutMs = 600;
    static constexpr int kEndWaitMs = 300;
    static constexpr int kStopDelayMs = 1;
    static constexpr int kReplySettleMs = 10;
    static constexpr int kUnloadEndWaitMs = 200;
    static constexpr int kMaxSilentResends = 7;

    explicit AdvCloneMachine(QObject* parent = nullptr);
    ~AdvCloneMachine() override;

    // The job (TuningJob) of the next run; the tuning window sets it before starting.
    uint8_t CloneTunStatus = kJobReadBandLimits;

    // Opens the port and starts from the handshake with the resend count at 0; returns at once.
    void TransferDatas();
    // Sends 'E' once more, closes the port 200 ms later and then reports finished().
    void Unload();

    int16_t cloneState() const { return CloneState; }
    int resendCount() const { return ResendCount; }
    const QString& transferLog() const { return TransferLog; }
    bool running() const { return running_; }

signals:
    // Debug mode: the whole log, at every time-out tick.
    void logShown(const QString& log);
    // A read's blocks are now in RadioImage (after a band-limit read, BandMin/BandMax too).
    void readCommitted(uint8_t job);
    // The end step is over: complete, cancelled or given up.
    void endStepDone(bool success);
    // Unloaded: the port is closed; the window may give its buttons back.
    void finished(bool success);

private:
    void SendStep();
    void OnReadyRead();
    void ReceiveStep();
    // Judges the reply and moves to the next state; false for a bad reply or a user stop.
    bool TakeReply();
    bool IdentAccepted(const QByteArray& reply);
    bool UserStop();
    void EndStep();
    void Stop();
    void CommitRead();
    void CloseAfterUnload();
    void AppendErrorBlock();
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
    int ReplyLength = 0;
    // Bytes that must be waiting before a reply is taken; 0 while a resend is pending.
    int RThreshold = 0;
    bool TransferComplete = false;
    bool TransferStopped = false;
    int ResendCount = 0;
    QString TransferLog;
    // The port's last event as the log reports it: 2 after a receive, else 0.
    int lastCommEvent_ = 0;

    bool settling_ = false;
    bool running_ = false;
    bool unloading_ = false;
    bool success_ = false;
    ImageBytes scratch_{};
};

}  // namespace q4
