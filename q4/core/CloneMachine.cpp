#include "q4/core/CloneMachine.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "q4/core/AppState.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/SerialPort.h"

namespace q4 {
namespace {

// Texts of the string table.
constexpr int kTxtPercent = 1604;
constexpr int kTxtRetryCancel = 1607;
constexpr int kTxtReadDone = 1608;
constexpr int kTxtWriteDone = 1609;
constexpr int kTxtReadCaption = 1633;
constexpr int kTxtWriteCaption = 1634;
constexpr int kTxtModelWrong = 1638;
constexpr int kTxtBandChanged = 1686;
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

constexpr std::chrono::milliseconds kSendInterval(CloneMachine::kSendIntervalMs);
constexpr std::chrono::milliseconds kReplySettle(CloneMachine::kReplySettleMs);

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
    const double exact = static_cast<double>(value) / maximum * 100.0;
    // nearbyint in the default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(exact)) / 10 * 10;
}

CloneMachine::CloneMachine(QObject* parent) : QObject(parent) {
    for (QTimer* t : {&tmrOvertime, &tmrUnload}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrSend, &DeadlineTimer::timeout, this, &CloneMachine::SendStep);
    connect(&tmrOvertime, &QTimer::timeout, this, &CloneMachine::EndStep);
    connect(&tmrSettle, &DeadlineTimer::timeout, this, &CloneMachine::ReceiveStep);
    connect(&tmrUnload, &QTimer::timeout, this, &CloneMachine::CloseAfterUnload);
    connect(&MSComm1, &QSerialPort::readyRead, this, &CloneMachine::OnReadyRead);
}

CloneMachine::~CloneMachine() {
    if (MSComm1.isOpen()) MSComm1.close();
}

void CloneMachine::TransferDatas() {
    running_ = true;
    unloading_ = false;
    emit mainWindowEnabled(false);
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    RThreshold = 0;

    QString error;
    if (!OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings), &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation, kTitleError);
        success_ = false;
        Unload();
        return;
    }
    MSComm1.clear(QSerialPort::AllDirections);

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
    NextBlock = kStateHandshake;
    CloneState = kStateHandshake;
    TransferComplete = false;
    TransferStopped = false;
    tmrSend.start(kSendInterval);
}

QByteArray CloneMachine::BuildFrame() {
    switch (CloneState) {
        case kStateHandshake:
            ReplyLength = kHandshakeReplyLength;
            CloneLog += Text(kTxtOpeningPort) + kCrLf + Text(kTxtTransferingBlocks) + kCrLf;
            return CloneHandshakeText();
        case kStateIdent:
            ReplyLength = kIdentReplyLength;
            return IdentFrame();
        case kStateAck:
            ReplyLength = kAckReplyLength;
            return AckFrame();
        case kCloneEndState:
            ReplyLength = 0;
            return EndFrame();
        default:
            break;
    }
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

void CloneMachine::SendStep() {
    tmrSend.stop();
    MSComm1.clear(QSerialPort::Output);
    // Whatever came in since the last reply belongs to no frame; left there it would shift
    // every later reply.
    MSComm1.clear(QSerialPort::Input);
    MSComm1.readAll();

    FrameBytes = BuildFrame();
    RThreshold = ReplyLength;
    MSComm1.write(FrameBytes);

    if (CloneState == kCloneEndState) {
        TransferComplete = true;
        progressValue_ = progressMaximum_;
        emit progressChanged(progressValue_, progressMaximum_);
        SetPercentText(Text(kTxtPercent) + QString::number(ClonePercent(progressValue_, progressMaximum_)));
        tmrOvertime.start(kEndWaitMs);
    } else {
        tmrOvertime.start(kReplyTimeoutMs);
    }
    if (Debugging()) CloneLog += QStringLiteral("PC       : ") + CloneLogBytes(FrameBytes) + kCrLf;
    emit logChanged(CloneLog);
    emit comStatusChanged(Text(kTxtTransfering));
}

void CloneMachine::OnReadyRead() {
    if (TransferStopped || unloading_ || ReplyLength == 0 || RThreshold == 0 || settling_) return;
    if (MSComm1.bytesAvailable() < RThreshold) return;
    tmrOvertime.stop();
    settling_ = true;
    settleDeadline_ = DeadlineTimer::Clock::now() + kReplySettle;
    tmrSettle.startAt(settleDeadline_);
}

void CloneMachine::ReceiveStep() {
    // settling_ stays set while the reply is judged, so a question asked meanwhile cannot
    // let a second reply in.
    const bool good = !TransferStopped && !unloading_ && TakeReply();
    settling_ = false;
    if (TransferStopped || unloading_) return;
    if (good)
        tmrSend.startAt(std::max(settleDeadline_ + kSendInterval, DeadlineTimer::Clock::now()));
    else
        Stop();
}

bool CloneMachine::TakeReply() {
    const QByteArray reply = MSComm1.read(ReplyLength);
    const bool surplus = MSComm1.bytesAvailable() > 0;
    if (Debugging()) CloneLog += QStringLiteral("RADIO: ") + CloneLogBytes(reply) + kCrLf;
    // A reply is only good at its exact length: extra bytes mean it is not the reply to this
    // frame, or the next reply would start with them.
    if (reply.size() != ReplyLength || surplus) return false;
    const auto byte = [&](int i) { return static_cast<uint8_t>(reply[i]); };

    switch (CloneState) {
        case kStateHandshake: {
            const uint8_t model = byte(ReplyLength - 1);
            if (byte(0) != kReplyAck || !IsKnownModelCode(model)) return false;
            if (direction == TransferDirection::Read) {
                scratchModel_ = model;
            } else if (model != ModelCode()) {
                // Escape or closing the box counts as OK: a dismissed warning must not write.
                const MsgResult answer = MsgBoxDismissAs(Text(kTxtModelWrong), MsgButtons::OkCancel,
                                                         MsgIcon::Critical, kTitleWarning, MsgResult::Ok);
                if (answer != MsgResult::Cancel) return UserStop();
            }
            NextBlock = kStateIdent;
            CloneState = kStateIdent;
            return true;
        }
        case kStateIdent:
            if (direction == TransferDirection::Write) {
                for (int i = 0; i < kIdentComparedBytes; ++i) {
                    if (byte(i) == RadioView().u8(kBandLimitRecord + i)) continue;
                    const MsgResult answer =
                        MsgBox(Text(kTxtBandChanged), MsgButtons::OkCancel, MsgIcon::Critical, kTitleWarning);
                    if (answer != MsgResult::Ok) return UserStop();
                    break;
                }
            }
            NextBlock = FirstBlock;
            CloneState = kStateAck;
            return true;
        case kStateAck:
            if (byte(0) != kReplyAck) return false;
            CloneState = NextBlock;
            return true;
        default:
            if (direction == TransferDirection::Read) {
                const int address = CloneState * kRecordSize;
                std::copy(reply.begin() + kReadReplyHeaderLength, reply.end(), scratch_.begin() + address);
            } else if (byte(0) != kReplyAck) {
                return false;
            }
            AddProgress();
            AdvanceBlock();
            return true;
    }
}

bool CloneMachine::UserStop() {
    TransferComplete = true;
    return false;
}

void CloneMachine::AdvanceBlock() {
    NextBlock = static_cast<int16_t>(NextCloneBlock(direction, CloneState));
    CloneState = NextBlock;
}

void CloneMachine::Stop() {
    TransferStopped = true;
    tmrOvertime.start(kStopDelayMs);
}

void CloneMachine::SetPercentText(const QString& text) {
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
    tmrOvertime.stop();
    // The frame's wait is over: a reply that still comes (say while the Retry or Cancel
    // question is open) answers nothing and must not move the transfer on.
    RThreshold = 0;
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
        if (ResendCount < kMaxSilentResends) {
            RThreshold = 0;
            MSComm1.clear(QSerialPort::AllDirections);
            MSComm1.readAll();
            TransferStopped = false;
            tmrSend.start(kSendInterval);
            ++ResendCount;
            return;
        }
        const MsgResult answer =
            MsgBox(Text(kTxtRetryCancel), MsgButtons::RetryCancel, MsgIcon::Critical, kTitleError);
        if (answer == MsgResult::Retry) {
            TransferDatas();
            return;
        }
    }
    if (read && success) CommitRead();
    success_ = success;
    emit endStepDone(success);
    if (!Debugging()) Unload();
}

void CloneMachine::CommitRead() {
    // Taken before the copy, so the data read from the radio count as modified until saved.
    SaveImageSnapshot();
    const auto received = std::span<const uint8_t>(scratch_).first(kCloneReadRecordCount * kRecordSize);
    RadioView().write(0, received);
    ModelCode() = scratchModel_;
    LoadBandLimits();
    emit readCommitted();
}

void CloneMachine::Unload() {
    if (unloading_) return;
    unloading_ = true;
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    // The radio leaves programming mode on 'E' even when the machine ended before its end frame.
    if (!MSComm1.isOpen())
        OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings), nullptr);
    if (MSComm1.isOpen()) MSComm1.write(EndFrame());
    tmrUnload.start(kUnloadEndWaitMs);
}

void CloneMachine::CloseAfterUnload() {
    if (MSComm1.isOpen()) {
        MSComm1.flush();
        MSComm1.close();
    }
    running_ = false;
    emit mainWindowEnabled(true);
    emit finished(success_);
}

}  // namespace q4
