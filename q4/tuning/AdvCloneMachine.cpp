#include "q4/tuning/AdvCloneMachine.h"

#include <algorithm>
#include <span>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/CloneProtocol.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/SerialPort.h"

namespace q4 {
namespace {

constexpr int kTxtRetryCancel = 1607;
constexpr int kTxtBandChanged = 1686;

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitleWarning = QStringLiteral("Warning");
const QString kTitleError = QStringLiteral("Error");

// The port event code a receive leaves behind.
constexpr int kCommEventReceive = 2;

constexpr std::chrono::milliseconds kSendInterval(AdvCloneMachine::kSendIntervalMs);
constexpr std::chrono::milliseconds kReplySettle(AdvCloneMachine::kReplySettleMs);

bool Debugging() {
    return DebugMode() == -1;
}

QString BoolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

AdvCloneMachine::AdvCloneMachine(QObject* parent) : QObject(parent) {
    for (QTimer* t : {&tmrOvertime, &tmrUnload}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrSend, &DeadlineTimer::timeout, this, &AdvCloneMachine::SendStep);
    connect(&tmrOvertime, &QTimer::timeout, this, &AdvCloneMachine::EndStep);
    connect(&tmrSettle, &DeadlineTimer::timeout, this, &AdvCloneMachine::ReceiveStep);
    connect(&tmrUnload, &QTimer::timeout, this, &AdvCloneMachine::CloseAfterUnload);
    connect(&MSComm1, &QSerialPort::readyRead, this, &AdvCloneMachine::OnReadyRead);
}

AdvCloneMachine::~AdvCloneMachine() {
    if (MSComm1.isOpen()) MSComm1.close();
}

void AdvCloneMachine::TransferDatas() {
    running_ = true;
    unloading_ = false;
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    RThreshold = 0;
    ReplyLength = 0;
    if (MSComm1.isOpen()) MSComm1.close();

    QString error;
    if (!OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings), &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation, QString());
        success_ = false;
        Unload();
        return;
    }
    MSComm1.clear(QSerialPort::AllDirections);

    scratch_ = RadioImage();
    TransferLog.clear();
    lastCommEvent_ = 0;
    CloneState = kStateHandshake;
    NextBlock = kStateHandshake;
    TransferComplete = false;
    TransferStopped = false;
    ResendCount = 0;
    tmrSend.start(kSendInterval);
}

QByteArray AdvCloneMachine::BuildFrame() {
    switch (CloneState) {
        case kStateHandshake:
            ReplyLength = kHandshakeReplyLength;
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
    const int address = CloneState * kRecordSize;
    if (TuningJobReads(CloneTunStatus)) {
        ReplyLength = ReadReplyLength(kTuningBlockLength);
        return ReadBlockFrame(address, kTuningBlockLength);
    }
    ReplyLength = kWriteReplyLength;
    const auto block = RadioView().range(address, kTuningBlockLength);
    return WriteBlockFrame(address, block ? std::span<const uint8_t>(*block) : std::span<const uint8_t>());
}

void AdvCloneMachine::SendStep() {
    tmrSend.stop();
    MSComm1.clear(QSerialPort::Output);
    // Whatever came in since the last reply belongs to no frame; left there it would shift
    // every later reply.
    MSComm1.clear(QSerialPort::Input);
    MSComm1.readAll();

    const QByteArray frame = BuildFrame();
    RThreshold = ReplyLength;
    MSComm1.write(frame);
    if (CloneState == kCloneEndState) {
        TransferComplete = true;
        tmrOvertime.start(kEndWaitMs);
    } else {
        tmrOvertime.start(kReplyTimeoutMs);
    }
    if (Debugging()) TransferLog += QStringLiteral("PC       : ") + CloneLogBytes(frame) + kCrLf;
}

void AdvCloneMachine::OnReadyRead() {
    lastCommEvent_ = kCommEventReceive;
    if (TransferStopped || unloading_ || ReplyLength == 0 || RThreshold == 0 || settling_) return;
    if (MSComm1.bytesAvailable() < RThreshold) return;
    tmrOvertime.stop();
    settling_ = true;
    settleDeadline_ = DeadlineTimer::Clock::now() + kReplySettle;
    tmrSettle.startAt(settleDeadline_);
}

void AdvCloneMachine::ReceiveStep() {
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

bool AdvCloneMachine::TakeReply() {
    const QByteArray reply = MSComm1.read(ReplyLength);
    const bool surplus = MSComm1.bytesAvailable() > 0;
    if (Debugging()) TransferLog += QStringLiteral("RADIO: ") + CloneLogBytes(reply) + kCrLf;
    // A reply is only good at its exact length: extra bytes mean it is not the reply to this
    // frame, or the next reply would start with them.
    if (reply.size() != ReplyLength || surplus) return false;
    const bool firstIsAck = static_cast<uint8_t>(reply[0]) == kReplyAck;

    switch (CloneState) {
        case kStateHandshake:
            // The model byte is the clone transfer's concern; tuning data are the same for all.
            if (!firstIsAck) return false;
            CloneState = NextBlock = kStateIdent;
            return true;
        case kStateIdent:
            if (!IdentAccepted(reply)) return UserStop();
            NextBlock = static_cast<int16_t>(FirstTuningBlock(CloneTunStatus));
            CloneState = kStateAck;
            return true;
        case kStateAck:
            if (!firstIsAck) return false;
            CloneState = NextBlock;
            return true;
        default:
            break;
    }
    NextBlock = static_cast<int16_t>(NextTuningBlock(CloneTunStatus, CloneState));
    if (TuningJobReads(CloneTunStatus)) {
        const auto data = reply.mid(kReadReplyHeaderLength);
        std::copy(data.begin(), data.end(), scratch_.begin() + CloneState * kRecordSize);
        CloneState = kStateAck;
    } else {
        if (!firstIsAck) return false;
        CloneState = NextBlock;
    }
    return true;
}

bool AdvCloneMachine::IdentAccepted(const QByteArray& reply) {
    // Both writes check the radio's band limits: band limits and tuning data belong to one radio.
    if (TuningJobReads(CloneTunStatus)) return true;
    const ImageView image = RadioView();
    for (int i = 0; i < kTuningIdentComparedBytes; ++i) {
        if (static_cast<uint8_t>(reply[i]) == image.u8(kBandLimitRecord + i)) continue;
        return MsgBox(Text(kTxtBandChanged), MsgButtons::OkCancel, MsgIcon::Critical, kTitleWarning) ==
               MsgResult::Ok;
    }
    return true;
}

bool AdvCloneMachine::UserStop() {
    TransferComplete = true;
    return false;
}

void AdvCloneMachine::Stop() {
    TransferStopped = true;
    tmrOvertime.start(kStopDelayMs);
}

void AdvCloneMachine::AppendErrorBlock() {
    TransferLog += QStringLiteral("           Error!! ") + kCrLf;
    TransferLog += QStringLiteral("当前步（加开头两次应答共）：") + QString::number(CloneState) + kCrLf;
    TransferLog += QStringLiteral("发送器状态：") + BoolText(tmrSend.isActive()) + kCrLf;
    TransferLog += QStringLiteral("缓冲期数据个数：") + QString::number(MSComm1.bytesAvailable()) +
                   QStringLiteral("  ") + QString::number(MSComm1.bytesToWrite()) + kCrLf;
    TransferLog += QStringLiteral("最近端口事件代码= ") + QString::number(lastCommEvent_) + kCrLf + kCrLf;
}

void AdvCloneMachine::EndStep() {
    tmrOvertime.stop();
    // The frame's wait is over: a reply that still comes (say while Retry or Cancel is asked)
    // answers nothing and must not move the transfer on.
    RThreshold = 0;
    if (Debugging()) {
        if (TransferComplete)
            TransferLog += QStringLiteral("           Complete!! ") + kCrLf + kCrLf + kCrLf;
        else
            AppendErrorBlock();
        emit logShown(TransferLog);
    }
    if (!TransferComplete) {
        if (ResendCount < kMaxSilentResends) {
            MSComm1.clear(QSerialPort::AllDirections);
            MSComm1.readAll();
            TransferStopped = false;
            tmrSend.start(kSendInterval);
            ++ResendCount;
            return;
        }
        if (MsgBox(Text(kTxtRetryCancel), MsgButtons::RetryCancel, MsgIcon::Critical, kTitleError) ==
            MsgResult::Retry) {
            TransferDatas();
            return;
        }
    }
    const bool success = TransferComplete && !TransferStopped;
    if (MSComm1.isOpen()) MSComm1.close();
    if (success && TuningJobReads(CloneTunStatus)) CommitRead();
    success_ = success;
    emit endStepDone(success);
    if (!Debugging()) Unload();
}

void AdvCloneMachine::CommitRead() {
    // No snapshot: what was read counts as an unsaved change of the data file.
    const ImageView image = RadioView();
    for (int block : TuningBlockList(CloneTunStatus)) {
        const int address = block * kRecordSize;
        for (int i = 0; i < kTuningBlockLength; ++i) image.setU8(address + i, scratch_[address + i]);
    }
    if (CloneTunStatus == kJobReadBandLimits) LoadBandLimits();
    emit readCommitted(CloneTunStatus);
}

void AdvCloneMachine::Unload() {
    if (unloading_) return;
    unloading_ = true;
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    // The radio leaves programming mode on 'E', also when the run ended before its end frame.
    if (!MSComm1.isOpen())
        OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings), nullptr);
    if (MSComm1.isOpen()) MSComm1.write(EndFrame());
    tmrUnload.start(kUnloadEndWaitMs);
}

void AdvCloneMachine::CloseAfterUnload() {
    if (MSComm1.isOpen()) {
        MSComm1.flush();
        MSComm1.close();
    }
    running_ = false;
    emit finished(success_);
}

}  // namespace q4
