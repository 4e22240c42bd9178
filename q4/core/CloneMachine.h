#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "q4/core/CloneLink.h"
#include "q4/core/CloneProtocol.h"
#include "q4/core/RadioImage.h"

namespace q4 {

// Puts a read reply's data (after its header) into the image as block `block`; false, and nothing
// written, when it would not fit: a bad reply.
bool StoreReadBlock(ImageBytes& image, int block, const QByteArray& reply);

// The clone transfer between RadioImage and the radio, over the shared frame-and-reply cycle.
// The transfer window shows what it reports; the machine itself holds no widget.
//
// A read fills a scratch copy of the image and commits it (with the model character) only
// when every block arrived, so a failed or cancelled read leaves the image as it was.
class CloneMachine : public CloneLink {
    Q_OBJECT
public:
    static constexpr int kReadProgressMaximum = 198;
    static constexpr int kWriteProgressMaximum = 188;

    explicit CloneMachine(QObject* parent = nullptr);

    TransferDirection direction = TransferDirection::Read;

    // Opens the port and starts from the handshake; returns at once.
    void TransferDatas();

    const QString& cloneLog() const { return CloneLog; }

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

protected:
    QByteArray BuildFrame() override;
    bool JudgeReply(const QByteArray& reply) override;
    void EndStep() override;
    void FrameSent(const QByteArray& frame) override;
    void ReplyRead(const QByteArray& reply) override;
    void Closed() override;

private:
    void AdvanceBlock();
    void SetPercentText(const QString& text);
    void AddProgress();
    void CommitRead();

    int16_t FirstBlock = kCloneFirstBlock;
    int16_t LastBlock = kCloneLastBlock;
    QString CloneLog;

    int progressValue_ = 0;
    int progressMaximum_ = kReadProgressMaximum;
    QString percentText_;
    ImageBytes scratch_{};
    uint8_t scratchModel_ = kModelSimple;
};

// "&H" and two upper-case hex digits, then two spaces, for each byte.
QString CloneLogBytes(const QByteArray& bytes);
// The percentage a progress label shows: value of maximum, rounded half to even, cut to tens.
int ClonePercent(int value, int maximum);

}  // namespace q4
