#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "q4/core/CloneLink.h"
#include "q4/core/RadioImage.h"
#include "q4/tuning/TuningBlocks.h"

namespace q4 {

// The tuning transfer: moves the band-limit blocks or the tuning blocks between RadioImage
// and the radio, one 16-byte record per frame, over the frame-and-reply cycle of the clone
// transfer whose frames it speaks.
//
// A read fills a scratch copy and commits the job's blocks only when every one arrived, so a
// failed or cancelled read leaves the image and the band limits as they were.
class AdvCloneMachine : public CloneLink {
    Q_OBJECT
public:
    explicit AdvCloneMachine(QObject* parent = nullptr);

    // The job (TuningJob) of the next run; the tuning window sets it before starting.
    uint8_t CloneTunStatus = kJobReadBandLimits;

    // Opens the port and starts from the handshake with the resend count at 0; returns at once.
    void TransferDatas();

    const QString& transferLog() const { return TransferLog; }

signals:
    // Debug mode: the whole log, at every time-out tick.
    void logShown(const QString& log);
    // A read's blocks are now in RadioImage (after a band-limit read, BandMin/BandMax too).
    void readCommitted(uint8_t job);

protected:
    QByteArray BuildFrame() override;
    bool JudgeReply(const QByteArray& reply) override;
    void EndStep() override;
    void FrameSent(const QByteArray& frame) override;
    void ReplyRead(const QByteArray& reply) override;

private:
    bool IdentAccepted(const QByteArray& reply);
    void CommitRead();
    void AppendErrorBlock();

    QString TransferLog;
    // The port's last event as the log reports it: 2 after a receive, else 0.
    int lastCommEvent_ = 0;
    ImageBytes scratch_{};
};

}  // namespace q4
