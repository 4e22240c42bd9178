/*
 * Drives the radio through a tuning read or write as a state machine on CloneState, which holds
 * either a control state or the number of the block under way. BuildFrame makes the frame for that
 * state, JudgeReply checks the answer and moves the state on, and EndStep closes the run, repeats
 * it or starts it over. Read data go to scratch_ and reach the image in CommitRead, once the run
 * is complete; writes take their bytes straight from the image.
 */
#include "q4/tuning/AdvCloneMachine.h"

#include <algorithm>
#include <span>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/CloneProtocol.h"

namespace q4 {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The port event code a receive leaves behind.
constexpr int kCommEventReceive = 2;

bool Debugging() {
    return DebugMode() == -1;
}

QString BoolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

AdvCloneMachine::AdvCloneMachine(QObject* parent) : CloneLink(parent) {
    connect(&MSComm1, &QSerialPort::readyRead, this, [this] { lastCommEvent_ = kCommEventReceive; });
}

void AdvCloneMachine::TransferDatas() {
    running_ = true;
    // EndStep calls this again for a retry without closing the port first, so an open connection
    // is dropped before StartRun.
    if (MSComm1.isOpen()) MSComm1.close();
    if (!StartRun(QString())) return;

    scratch_ = RadioImage();
    TransferLog.clear();
    lastCommEvent_ = 0;
    ResendCount = 0;
    StartFromHandshake();
}

QByteArray AdvCloneMachine::BuildFrame() {
    if (std::optional<QByteArray> frame = ControlFrame()) return *frame;
    // The block number is also the record index: block 0xD0 lies at 0xD00.
    const int address = CloneState * kRecordSize;
    if (TuningJobReads(CloneTunStatus)) {
        ReplyLength = ReadReplyLength(kTuningBlockLength);
        return ReadBlockFrame(address, kTuningBlockLength);
    }
    ReplyLength = kWriteReplyLength;
    // range() may give no block; an empty span is then passed on, so nothing is dereferenced.
    const auto block = RadioView().range(address, kTuningBlockLength);
    return WriteBlockFrame(address, block ? std::span<const uint8_t>(*block) : std::span<const uint8_t>());
}

void AdvCloneMachine::FrameSent(const QByteArray& frame) {
    if (Debugging()) TransferLog += QStringLiteral("PC       : ") + CloneLogBytes(frame) + kCrLf;
}

void AdvCloneMachine::ReplyRead(const QByteArray& reply) {
    if (Debugging()) TransferLog += QStringLiteral("RADIO: ") + CloneLogBytes(reply) + kCrLf;
}

bool AdvCloneMachine::JudgeReply(const QByteArray& reply) {
    // The first byte is read before any length check, so the reply must not be empty.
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
        default:
            break;
    }
    // Worked out while CloneState still names the answered block. A band-limit read of 0xD0 sets
    // NextBlock to 0x81 and goes to kStateAck first; a write goes to 0x81 directly. A refused
    // reply leaves CloneState alone, so BuildFrame would make the same block's frame again.
    NextBlock = static_cast<int16_t>(NextTuningBlock(CloneTunStatus, CloneState));
    if (TuningJobReads(CloneTunStatus)) {
        if (!StoreReadBlock(scratch_, CloneState, reply)) return false;
        CloneState = kStateAck;
    } else {
        if (!firstIsAck) return false;
        CloneState = NextBlock;
    }
    return true;
}

bool AdvCloneMachine::IdentAccepted(const QByteArray& reply) {
    // Both writes check the radio's band limits: band limits and tuning data belong to one radio.
    return TuningJobReads(CloneTunStatus) || SameRadioOrConfirmed(reply, kTuningIdentComparedBytes);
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
    if (Debugging()) {
        if (TransferComplete)
            TransferLog += QStringLiteral("           Complete!! ") + kCrLf + kCrLf + kCrLf;
        else
            AppendErrorBlock();
        // Emitted before a retry, since TransferDatas clears the log.
        emit logShown(TransferLog);
    }
    if (!TransferComplete) {
        if (ResendSilently()) return;
        if (AskRetry()) {
            TransferDatas();
            return;
        }
    }
    // A stopped run counts as failed even when its last block arrived, so nothing is committed.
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
    // Done before the signal, whose receiver in the tuning window refreshes the band-limit page.
    if (CloneTunStatus == kJobReadBandLimits) LoadBandLimits();
    emit readCommitted(CloneTunStatus);
}

}  // namespace q4
