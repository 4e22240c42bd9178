/*
 * Carries out radio scripts over the serial port, with retries, a way for the user to stop, and
 * status texts. A script is token text put together from the ComCode tables; ComProcSeq opens the
 * port, runs the script until it succeeds or must be given up, and closes the port again. Outcome
 * and received bytes travel through the shared LinkState, so a caller must read ComErr and
 * RxDatBuf before the next run replaces them. The tables must be filled by InitComCode first;
 * ComIdentifyRadio and ComSendKey see to that themselves, the other senders rely on it.
 */
#include "k6/link/ComDriver.h"

#include <algorithm>
#include <array>

#include "k6/link/ComFrames.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/modCommun.h"
#include "k6/platform/Clock.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Each run is a full ComProcSeq with up to 25 attempts, so a silent radio can be sent 11 * 25 =
// 275 hellos.
constexpr int kProbeRuns = 11;
constexpr int kStopBoxAfter = 2;  // failed attempts before the Stop boxes show
constexpr int kTryTextAfter = 5;  // failed attempts before the count is shown
constexpr int kTryPauseMs = 10;
constexpr int kIdentityBytes = 18;  // RadioId and marker
constexpr int kDatePos = 1;         // RadioId byte with the software's year and month
constexpr int kMarkerPos = 12;

}  // namespace

QString CountText(int text, int count) {
    return SoftFaceText(text) + QLatin1Char(' ') + QString::number(count);
}

QString PercentText(int text, int percent) {
    return SoftFaceText(text) + QString::number(percent) + QStringLiteral(" %");
}

void RunScriptOnce(const QString& script) {
    // Must come before ProtocolCom, which takes no argument and gets the script only through what
    // this leaves behind.
    ConvComCode(script);
    ProtocolCom();
    if (Link().ExitTryCom == kTrue) Link().ComErr = kTrue;
}

// Only counts up, so the caller must set ComTryCnt to 0 before its first attempt. With
// stopBoxAfter 2 the box appears at the third failure.
bool RetryAfterFailure(int stopBoxAfter, int textAfter, int text) {
    LinkState& L = Link();
    LinkHost& host = TheLinkHost();
    ++L.ComTryCnt;
    if (L.ExitTryCom == kTrue || L.ComPortLost) return false;
    if (L.ComTryCnt > stopBoxAfter) {
        host.setStopComVisible(true);
        // The box is looked at only here, so a tick takes effect after the next failed attempt.
        if (host.stopComTicked()) return false;
    }
    if (L.ComTryCnt > textAfter) ShowComStatus(CountText(text, L.ComTryCnt));
    // The 25th failure gives 25 < 25, which is false, so there is no 26th attempt.
    return L.ComTryCnt < kComMaxAttempts;
}

void EndTransferPort() {
    LinkHost& host = TheLinkHost();
    // Unticked as well as hidden; a tick left behind would stop the next transfer at its first
    // look at the box.
    host.setStopComTicked(false);
    host.setStopComVisible(false);
    DelayNms(1);
    CurrentClock().sleepMs(1);
    CloseCom();
}

void ComProcSeq(const QString& script, int resendableFrames) {
    LinkState& L = Link();
    // These describe one call only; ComProbeRadio and ComGiveUpText read them after it returns.
    L.ComStopped = false;
    L.ComPortLost = false;
    L.ComFramesSent = 0;
    OpenCom();
    // Leaves before the button is disabled and ComRunning is set, so there is nothing to undo
    // here.
    if (L.ComOpenFailed == kTrue) {
        L.ComErr = kTrue;
        return;
    }
    LinkHost& host = TheLinkHost();
    L.ComTryCnt = 0;
    host.setStopComVisible(false);
    host.setButtonEnabled(LinkButton::WriteFlash, false);
    L.ComRunning = kTrue;
    for (;;) {
        RunScriptOnce(script);
        if (L.ComErr != kTrue) break;
        ++L.ComTryCnt;
        // With resendableFrames 1, a failed run that sent one frame may be repeated, while one
        // that sent two ends the loop, since 2 > 1.
        if (L.ExitTryCom == kTrue || L.ComPortLost || L.ComFramesSent > resendableFrames) break;
        if (L.ComTryCnt > kStopBoxAfter) {
            host.setStopComVisible(true);
            ShowCommunStopBox();
            if (host.stopComTicked()) {
                L.ComStopped = true;
                break;
            }
        }
        // First true at the sixth failure, which shows the count 6 and then pauses briefly before
        // each further attempt.
        if (L.ComTryCnt > kTryTextAfter) {
            ShowComStatus(CountText(kTextTryTimes, L.ComTryCnt));
            DelayNms(kTryPauseMs);
        }
        if (L.ComTryCnt >= kComMaxAttempts) break;
    }
    EndTransferPort();
    // ComErr still holds the result of the last attempt, whichever way the loop was left.
    ShowComStatus(SoftFaceText(L.ComErr == kFalse ? kTextComSuccess : kTextComFailed));
    host.setButtonEnabled(LinkButton::WriteFlash, true);
    L.ComRunning = kFalse;
}

void ComProbeRadio() {
    LinkState& L = Link();
    const ComCodeTables& t = ComCode();
    const QString script = t.TxCodeTable[CommandIndex(kCmdHello)] + t.RxCodeTable[CommandIndex(kCmdHello)] +
                           QStringLiteral("EN");
    L.ComProbing = kTrue;
    TheLinkHost().selectBaudEntry(kBaudEntry9600);
    for (int run = 0; run < kProbeRuns; ++run) {
        if (L.ExitTryCom == kTrue) {
            L.ComErr = kTrue;
            break;
        }
        // Clears the error of the previous run, so the test below judges this run alone.
        L.ComErr = kFalse;
        // Remembered because the port may be changed while opening fails: going from 3 to 4 earns
        // another run, staying at 3 ends the probe.
        const int port = L.CurrentPort;
        ComProcSeq(script);
        // A run the user stopped, or a port whose device is gone, ends the probe.
        if (L.ComErr == kFalse || L.ComStopped || L.ComPortLost) break;
        // A port that would not open, left as it was in the port dialog, would only fail again.
        if (L.ComOpenFailed == kTrue && L.CurrentPort == port) break;
    }
    L.ComProbing = kFalse;
}

// Outside factory mode it compares RxDatBuf from byte 12, so call it while the identification
// reply is still there.
qint16 ComCheckIdMark() {
    const LinkState& L = Link();
    if (L.UserRdWrMode == kFalse) return kTrue;
    return std::equal(kDealerMarker.begin(), kDealerMarker.end(), L.RxDatBuf.begin() + kMarkerPos) ? kTrue
                                                                                                   : kFalse;
}

// Overwrites the start of RxDatBuf. A failed read and any byte other than FF both leave FirmFlag
// false.
void ComReadFirmFlag() {
    LinkState& L = Link();
    L.FirmFlag = kFalse;
    ComReadMemory(QStringLiteral("85"), QStringLiteral("00F1"), QStringLiteral("0001"), 1);
    if (L.ComErr == kFalse && L.RxDatBuf[0] == 0xFF) L.FirmFlag = kTrue;
}

void ComIdentifyRadio() {
    LinkState& L = Link();
    InitComCode();
    ComProbeRadio();
    if (L.ComErr == kTrue) return;
    ComProcSeq(ComCode().ComSeqTable[kSeqIdentify]);
    if (L.ComErr == kTrue) return;
    // The flag is read only if the marker is missing and the date byte is above the threshold;
    // other radios pass without it.
    if (ComCheckIdMark() == kFalse && L.RxDatBuf[kDatePos] > kDateThreshold) {
        // The flag read lands in RxDatBuf[0]; the identity bytes must stay for the write flow.
        std::array<uint8_t, kIdentityBytes> identity;
        std::copy_n(L.RxDatBuf.begin(), kIdentityBytes, identity.begin());
        ComReadFirmFlag();
        std::copy(identity.begin(), identity.end(), L.RxDatBuf.begin());
        if (L.FirmFlag == kFalse) {
            ShowCommunStatus(SoftFaceText(kTextRefused));
            MsgBox(SoftFaceText(kTextRefused), MsgButtons::Ok, MsgIcon::Exclamation,
                   SoftFaceText(kTextNotice));
            // Makes a refusal look like a failed link, so callers need to test ComErr only.
            L.ComErr = kTrue;
        }
    }
}

// The fields appear twice: in the request, covered by its check, and after the expected reply
// head. One VA is added per byte to keep; a negative count adds none.
void ComReadMemory(const QString& space, const QString& address, const QString& length, int count) {
    const ComCodeTables& t = ComCode();
    const QString fields = space + address + length;
    const QString script = SessionStart(false) +
                           WithFrameCheck(t.TxCodeTable[CommandIndex(kCmdReadRam)] + fields) +
                           t.RxCodeTable[CommandIndex(kCmdReadRam)] + fields +
                           QStringLiteral("VA").repeated(std::max(0, count)) + QStringLiteral("EN");
    ComProcSeq(script);
}

// Uses the default resend limit, so a failed run may send the value again from the hello onwards.
void ComSendAdjValue(qint16 fineTune, uint8_t value) {
    const ComCodeTables& t = ComCode();
    const QString send = t.TxCodeTable[CommandIndex(kCmdControl)] + t.CtrlCodeTable[kCtrlSession] +
                         ByteToHex2(fineTune != 0 ? kFineTuneSelector : kPowerSelector).repeated(2) +
                         ByteToHex2(value);
    const QString script = SessionStart(false) + WithFrameCheck(send) +
                           t.RxCodeTable[CommandIndex(kCmdControl)] + t.ComSeqTable[kSeqEndSession] +
                           QStringLiteral("EN");
    ComProcSeq(script);
}

bool ComSendKey(RadioKey kind, uint8_t value) {
    // Returns without touching ComErr, which then still belongs to the other transfer.
    if (TransferBusy()) return false;
    InitComCode();  // the keypad may be the first to talk to the radio
    const ComCodeTables& t = ComCode();
    const bool side = kind == RadioKey::Side;
    // Both kinds fill three bytes: a side key sends the selector twice and then the value, a
    // keypad value 05 becomes 050505.
    const QString payload =
        side ? ByteToHex2(kSideKeySelector).repeated(2) + ByteToHex2(value) : ByteToHex2(value).repeated(3);
    const QString send = t.TxCodeTable[CommandIndex(kCmdControl)] +
                         t.CtrlCodeTable[side ? kCtrlSession : kCtrlKeypad] + payload;
    const QString script = t.TxCodeTable[CommandIndex(kCmdHello)] + t.RxCodeTable[CommandIndex(kCmdHello)] +
                           WithFrameCheck(send) + t.RxCodeTable[CommandIndex(kCmdControl)] +
                           t.ComSeqTable[kSeqEndSession] + QStringLiteral("EN");
    // Frame 1 is the hello; from the key frame on nothing is sent twice.
    ComProcSeq(script, 1);
    return true;
}

// Call it before another script runs, because ComProcSeq clears ComPortLost.
QString ComGiveUpText() {
    const LinkState& L = Link();
    QString text = SoftFaceText(kTextComFailed);
    if (L.ComPortLost) {
        const MSComm& comm = ComCommun();
        const QString port = PortWithDevice(comm.commPort(), PortDeviceName(comm.commPort()));
        text += QLatin1Char('\n') + SoftFaceText(kTextPortLost).arg(port);
    }
    return text;
}

void SayIfGivenUp() {
    const LinkState& L = Link();
    if (L.ComErr != kTrue || L.ComOpenFailed == kTrue) return;
    MsgBox(ComGiveUpText(), MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice));
}

}  // namespace k6
