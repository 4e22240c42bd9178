#include "q4/core/CloneLink.h"

#include <algorithm>

#include "q4/core/AppState.h"
#include "q4/core/CloneProtocol.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/SerialPort.h"

namespace q4 {
namespace {

constexpr int kTxtRetryCancel = 1607;
constexpr int kTxtBandChanged = 1686;
const QString kTitleError = QStringLiteral("Error");
const QString kTitleWarning = QStringLiteral("Warning");

constexpr std::chrono::milliseconds kSendInterval(CloneLink::kSendIntervalMs);
constexpr std::chrono::milliseconds kReplySettle(CloneLink::kReplySettleMs);

}  // namespace

CloneLink::CloneLink(QObject* parent) : QObject(parent) {
    for (QTimer* t : {&tmrOvertime, &tmrUnload}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrSend, &DeadlineTimer::timeout, this, &CloneLink::SendStep);
    connect(&tmrOvertime, &QTimer::timeout, this, [this] {
        // The frame's wait is over: a reply that still comes (say while the Retry or Cancel
        // question is open) answers nothing and must not move the transfer on.
        RThreshold = 0;
        EndStep();
    });
    connect(&tmrSettle, &DeadlineTimer::timeout, this, &CloneLink::ReceiveStep);
    connect(&tmrUnload, &QTimer::timeout, this, &CloneLink::CloseAfterUnload);
    connect(&MSComm1, &QSerialPort::readyRead, this, &CloneLink::OnReadyRead);
}

CloneLink::~CloneLink() {
    if (MSComm1.isOpen()) MSComm1.close();
}

bool CloneLink::StartRun(const QString& errorTitle) {
    unloading_ = false;
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    RThreshold = 0;
    ReplyLength = 0;
    PortOpenFacts failure;
    if (!OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings), &failure)) {
        MsgBox(PortOpenFailureText(failure), MsgButtons::Ok, MsgIcon::Exclamation, errorTitle);
        success_ = false;
        Unload();
        return false;
    }
    MSComm1.clear(QSerialPort::AllDirections);
    return true;
}

void CloneLink::StartFromHandshake() {
    CloneState = kStateHandshake;
    NextBlock = kStateHandshake;
    TransferComplete = false;
    TransferStopped = false;
    tmrSend.start(kSendInterval);
}

std::optional<QByteArray> CloneLink::ControlFrame() {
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
            return std::nullopt;
    }
}

void CloneLink::SendStep() {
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
    FrameSent(frame);
}

void CloneLink::OnReadyRead() {
    if (TransferStopped || unloading_ || ReplyLength == 0 || RThreshold == 0 || settling_) return;
    if (MSComm1.bytesAvailable() < RThreshold) return;
    tmrOvertime.stop();
    settling_ = true;
    settleDeadline_ = DeadlineTimer::Clock::now() + kReplySettle;
    tmrSettle.startAt(settleDeadline_);
}

void CloneLink::ReceiveStep() {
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

bool CloneLink::TakeReply() {
    const QByteArray reply = MSComm1.read(ReplyLength);
    const bool surplus = MSComm1.bytesAvailable() > 0;
    ReplyRead(reply);
    // A reply is only good at its exact length: extra bytes mean it is not the reply to this
    // frame, or the next reply would start with them.
    if (reply.size() != ReplyLength || surplus) return false;
    if (CloneState != kStateAck) return JudgeReply(reply);
    if (static_cast<uint8_t>(reply[0]) != kReplyAck) return false;
    CloneState = NextBlock;
    return true;
}

bool CloneLink::UserStop() {
    TransferComplete = true;
    return false;
}

bool CloneLink::SameRadioOrConfirmed(const QByteArray& reply, int count) {
    const ImageView image = RadioView();
    for (int i = 0; i < count && i < reply.size(); ++i) {
        if (static_cast<uint8_t>(reply[i]) == image.u8(kBandLimitRecord + i)) continue;
        return MsgBox(Text(kTxtBandChanged), MsgButtons::OkCancel, MsgIcon::Critical, kTitleWarning) ==
               MsgResult::Ok;
    }
    return true;
}

void CloneLink::Stop() {
    TransferStopped = true;
    tmrOvertime.start(kStopDelayMs);
}

bool CloneLink::ResendSilently() {
    if (ResendCount >= kMaxSilentResends) return false;
    RThreshold = 0;
    MSComm1.clear(QSerialPort::AllDirections);
    MSComm1.readAll();
    TransferStopped = false;
    tmrSend.start(kSendInterval);
    ++ResendCount;
    return true;
}

bool CloneLink::AskRetry() {
    return MsgBox(Text(kTxtRetryCancel), MsgButtons::RetryCancel, MsgIcon::Critical, kTitleError) ==
           MsgResult::Retry;
}

void CloneLink::Unload() {
    if (unloading_) return;
    unloading_ = true;
    tmrSend.stop();
    tmrOvertime.stop();
    tmrSettle.stop();
    settling_ = false;
    // The radio leaves programming mode on 'E', also when the run ended before its end frame.
    if (!MSComm1.isOpen()) OpenSerialPort(MSComm1, ComPortNumber(), QLatin1String(kCloneLineSettings));
    if (MSComm1.isOpen()) MSComm1.write(EndFrame());
    tmrUnload.start(kUnloadEndWaitMs);
}

void CloneLink::CloseAfterUnload() {
    if (MSComm1.isOpen()) {
        MSComm1.flush();
        MSComm1.close();
    }
    running_ = false;
    Closed();
    emit finished(success_);
}

}  // namespace q4
