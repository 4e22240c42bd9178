/*
 * Supplies the frames, reply checks and end handling for a clone transfer, while CloneLink runs
 * the timing and the port. After TransferDatas starts a run, BuildFrame and JudgeReply take turns,
 * with CloneState naming the frame in hand: handshake, identification, acknowledge, the blocks,
 * then the end frame. A write takes its bytes straight from the image. A read gathers its blocks
 * in scratch_, and CommitRead moves them to the image only after a complete transfer. EndStep
 * closes each attempt and chooses between resending, asking the user and unloading.
 */
#include "q4/core/CloneMachine.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "q4/core/AppState.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"

namespace q4 {
namespace {

// Texts of the string table.
constexpr int kTxtPercent = 1604;
constexpr int kTxtReadDone = 1608;
constexpr int kTxtWriteDone = 1609;
constexpr int kTxtReadCaption = 1633;
constexpr int kTxtWriteCaption = 1634;
constexpr int kTxtModelWrong = 1638;
constexpr int kTxtTimeout = 1717;
constexpr int kTxtPortClosed = 1718;
constexpr int kTxtOpeningPort = 1719;
constexpr int kTxtTransferingBlocks = 1720;
constexpr int kTxtTransfering = 1722;
constexpr int kTxtError = 1723;
constexpr int kTxtComplete = 1724;

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitleWarning = QStringLiteral("Warning");
const QString kTitleError = QStringLiteral("Error");

// Bytes of the identification a write compares with BandLimitRecord (RX and TX UHF).
constexpr int kIdentComparedBytes = 8;

bool Debugging() {
    return DebugMode() == -1;
}

}  // namespace

QString CloneLogBytes(const QByteArray& bytes) {
    QString out;
    for (char c : bytes)
        out += QStringLiteral("&H%1  ").arg(static_cast<uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

int ClonePercent(int value, int maximum) {
    if (maximum <= 0) return 0;
    // Rounded to a whole percent first, then cut down to a multiple of ten: 19 of 64 is 29.69,
    // rounds to 30 and shows 30, while 18 of 64 is 28.13 and shows 20.
    const double exact = static_cast<double>(value) / maximum * 100.0;
    // nearbyint in the default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(exact)) / 10 * 10;
}

CloneMachine::CloneMachine(QObject* parent) : CloneLink(parent) {}

void CloneMachine::TransferDatas() {
    running_ = true;
    emit mainWindowEnabled(false);
    // On failure StartRun has already begun the unload, which ends in Closed and enables the main
    // window again, so nothing has to be undone here.
    if (!StartRun(kTitleError)) return;

    const bool read = direction == TransferDirection::Read;
    emit captionChanged(Text(read ? kTxtReadCaption : kTxtWriteCaption));
    progressMaximum_ = read ? kReadProgressMaximum : kWriteProgressMaximum;
    SetPercentText(Text(kTxtPercent) + QStringLiteral(":  0%"));
    progressValue_ = 0;
    emit progressChanged(progressValue_, progressMaximum_);
    CloneLog.clear();
    emit logChanged(CloneLog);

    scratch_ = RadioImage();
    scratchModel_ = ModelCode();
    FirstBlock = kCloneFirstBlock;
    LastBlock = kCloneLastBlock;
    StartFromHandshake();
}

QByteArray CloneMachine::BuildFrame() {
    if (CloneState == kStateHandshake)
        CloneLog += Text(kTxtOpeningPort) + kCrLf + Text(kTxtTransferingBlocks) + kCrLf;
    if (std::optional<QByteArray> frame = ControlFrame()) return *frame;
    // ControlFrame had no frame for this state, so CloneState is a block's first record number and
    // also gives its address.
    const int record = CloneState;
    const int length = CloneBlockLength(direction, record);
    const int address = record * kRecordSize;
    if (direction == TransferDirection::Read) {
        ReplyLength = ReadReplyLength(length);
        return ReadBlockFrame(address, length);
    }
    ReplyLength = kWriteReplyLength;
    return WriteBlockFrame(address, std::span<const uint8_t>(RadioImage()).subspan(address, length));
}

void CloneMachine::FrameSent(const QByteArray& frame) {
    // The end frame gets no reply and therefore no AddProgress, so the bar is filled here.
    if (CloneState == kCloneEndState) {
        progressValue_ = progressMaximum_;
        emit progressChanged(progressValue_, progressMaximum_);
        SetPercentText(Text(kTxtPercent) + QString::number(ClonePercent(progressValue_, progressMaximum_)));
    }
    if (Debugging()) CloneLog += QStringLiteral("PC       : ") + CloneLogBytes(frame) + kCrLf;
    emit logChanged(CloneLog);
    emit comStatusChanged(Text(kTxtTransfering));
}

void CloneMachine::ReplyRead(const QByteArray& reply) {
    if (Debugging()) CloneLog += QStringLiteral("RADIO: ") + CloneLogBytes(reply) + kCrLf;
}

bool StoreReadBlock(ImageBytes& image, int block, const QByteArray& reply) {
    // A reply shorter than its header would make the payload span below end before it begins.
    if (block < 0 || reply.size() < kReadReplyHeaderLength) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(reply.constData());
    return ImageView(image).write(static_cast<std::size_t>(block) * kRecordSize,
                                  std::span(data + kReadReplyHeaderLength, data + reply.size()));
}

bool CloneMachine::JudgeReply(const QByteArray& reply) {
    const auto byte = [&](int i) { return static_cast<uint8_t>(reply[i]); };

    switch (CloneState) {
        case kStateHandshake: {
            // TakeReply passes on only replies of exactly ReplyLength bytes, so the last byte,
            // which carries the model code, is there.
            const uint8_t model = byte(ReplyLength - 1);
            if (byte(0) != kReplyAck || !IsKnownModelCode(model)) return false;
            // A read accepts any known model but keeps its code aside until CommitRead. A write
            // needs the image's own model or the user's consent.
            if (direction == TransferDirection::Read) {
                scratchModel_ = model;
            } else if (model != ModelCode()) {
                // Escape or closing the box counts as OK: a dismissed warning must not write.
                const MsgResult answer = MsgBoxDismissAs(Text(kTxtModelWrong), MsgButtons::OkCancel,
                                                         MsgIcon::Critical, kTitleWarning, MsgResult::Ok);
                // Only an explicit Cancel carries on with the write; OK ends the run.
                if (answer != MsgResult::Cancel) return UserStop();
            }
            NextBlock = kStateIdent;
            CloneState = kStateIdent;
            return true;
        }
        case kStateIdent:
            if (direction == TransferDirection::Write && !SameRadioOrConfirmed(reply, kIdentComparedBytes))
                return UserStop();
            // The acknowledge comes before the first block. TakeReply moves CloneState to
            // NextBlock once the radio has answered it.
            NextBlock = FirstBlock;
            CloneState = kStateAck;
            return true;
        default:
            // Returning false leaves CloneState unchanged, so the silent resend repeats the frame
            // of the same block.
            if (direction == TransferDirection::Read) {
                if (!StoreReadBlock(scratch_, CloneState, reply)) return false;
            } else if (byte(0) != kReplyAck) {
                return false;
            }
            AddProgress();
            AdvanceBlock();
            return true;
    }
}

void CloneMachine::AdvanceBlock() {
    NextBlock = static_cast<int16_t>(NextCloneBlock(direction, CloneState));
    CloneState = NextBlock;
}

void CloneMachine::SetPercentText(const QString& text) {
    // Dropping a repeated text gives the log one line per ten-percent step instead of one per
    // block.
    if (text == percentText_) return;
    percentText_ = text;
    CloneLog += text + QStringLiteral("%") + kCrLf;
    emit percentTextChanged(text);
}

void CloneMachine::AddProgress() {
    progressValue_ = std::min(progressValue_ + 1, progressMaximum_);
    emit progressChanged(progressValue_, progressMaximum_);
    SetPercentText(Text(kTxtPercent) + QString::number(ClonePercent(progressValue_, progressMaximum_)));
}

void CloneMachine::EndStep() {
    // Both flags are needed: a user stop sets TransferComplete to skip the resend and the question
    // below, and TransferStopped then marks the run as unsuccessful.
    const bool success = TransferComplete && !TransferStopped;
    const bool read = direction == TransferDirection::Read;
    if (Debugging()) {
        if (success) {
            CloneLog += QStringLiteral("           Complete!! ") + kCrLf + kCrLf + kCrLf;
        } else {
            CloneLog += QStringLiteral("           Error!! ") + kCrLf + QStringLiteral("ComPort.inputlen= ") +
                        QString::number(MSComm1.bytesAvailable()) + kCrLf + kCrLf;
        }
        emit endLogChanged(CloneLog);
    }
    QString panel;
    if (success) {
        CloneLog += Text(read ? kTxtReadDone : kTxtWriteDone);
        panel = Text(kTxtComplete);
    } else {
        CloneLog += Text(kTxtTimeout);
        panel = Text(kTxtError);
    }
    CloneLog += kCrLf + Text(kTxtPortClosed) + kCrLf;
    emit comStatusChanged(panel);
    emit logChanged(CloneLog);

    if (!TransferComplete) {
        // A silent resend goes on from the frame in hand, while Retry starts the whole run again
        // from the handshake.
        if (ResendSilently()) return;
        if (AskRetry()) {
            TransferDatas();
            return;
        }
    }
    // Done before the signal, so a listener to endStepDone finds the new data in the image.
    if (read && success) CommitRead();
    success_ = success;
    emit endStepDone(success);
    // With debugging on, the port stays open and running() stays true until Unload is called.
    if (!Debugging()) Unload();
}

void CloneMachine::CommitRead() {
    // Taken before the copy, so the data read from the radio count as modified until saved.
    SaveImageSnapshot();
    // Limited to the records a read covers; the rest of the image is not overwritten.
    const auto received = std::span<const uint8_t>(scratch_).first(kCloneReadRecordCount * kRecordSize);
    RadioView().write(0, received);
    ModelCode() = scratchModel_;
    LoadBandLimits();
    emit readCommitted();
}

void CloneMachine::Closed() {
    emit mainWindowEnabled(true);
}

}  // namespace q4
