/*
 * Runs scripted exchanges with the radio over a serial port, sharing one LinkState for tokens,
 * positions, buffers and outcome. The port has to be opened with OpenCom and a script loaded with
 * ConvComCode before ProtocolCom, which checks the whole script before sending and hands each
 * expected reply to RxComDat. These steps return nothing: failure is passed on through ComErr, so
 * it must be read after a run. The waits let window events run through the clock, so other
 * handlers can execute in the middle of an exchange. Status text and the stop box reach the
 * progress window as signals.
 */
#include "k6/link/modCommun.h"

#include <algorithm>

#include "k6/link/ComFrames.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/ReportError.h"
#include "k6/platform/Clock.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kComTextMax = 2 * kComTokenMax;
constexpr int kProbePollBudget = 10;
constexpr int kBudgetAfterFirstBytes = 50;
constexpr int kPollsTakenPerArrival = 50;
constexpr int kPollsTakenPerArrivalProbing = 10;
constexpr int kBitsPerByteOnLine = 11;  // start, 8 data and 2 stop bits
constexpr int kSendDrainSlackMs = 1000;

const QString kTX = QStringLiteral("TX");
const QString kRX = QStringLiteral("RX");
const QString kVA = QStringLiteral("VA");
const QString kEN = QStringLiteral("EN");
const QString kRF = QStringLiteral("RF");
const QString kWF = QStringLiteral("WF");

struct CommunHooks {
    PortDialog* portDialog = nullptr;
};

PortDialog*& InstalledPortDialog() {
    return State().part<CommunHooks>().portDialog;
}

// Token at a 1-based position; past the table the script simply ends.
const QString& TokenAt(int pos) {
    static const QString none;
    const LinkState& L = Link();
    return (pos >= 1 && pos <= kComTokenMax) ? L.ComCodeToken[pos - 1] : none;
}

bool StopRequested() {
    return Link().ExitTryCom == kTrue || TheLinkHost().stopComTicked();
}

// Walks the script as ProtocolCom will and checks every frame and the kept bytes against the
// engine's buffers, so an oversized script is refused before its first byte goes out.
bool ScriptFitsLimits() {
    int pos = 1;
    // Counts from 1 as ComVaPos does, so va - 1 is the number of bytes used; sent and kept VA
    // tokens advance the same counter.
    int va = 1;
    for (;;) {
        const QString& tok = TokenAt(pos);
        if (tok == kTX) {
            int tx = 0, rx = 0;
            bool reply = false;
            for (;;) {
                const QString& t = TokenAt(++pos);
                if (!reply) {
                    if (t == kRX) {
                        reply = true;
                        continue;
                    }
                    // Before RX, only EN closes a frame, so a frame followed by another TX needs
                    // an RX part first.
                    if (t == kEN) break;
                    if (t == kVA) ++va;
                    ++tx;
                } else {
                    if (t == kTX || t == kEN || t == kRF || t == kWF) break;
                    if (t == kVA) ++va;
                    ++rx;
                }
                if (tx > kComFrameMax || rx > kComFrameMax || va - 1 > kRxDatBufSize) return false;
            }
        } else if (tok == kRF || tok == kWF) {
            pos += 4;
        } else {
            return true;
        }
    }
}

// Waits until the frame has left the port. A port whose output never drains (a line held by
// flow control, a driver that stopped) fails the frame after twice the frame's wire time and
// a second, rather than holding the program forever.
void WaitForSend(MSComm& comm, int bytes) {
    const CommSettings s = ParseCommSettings(comm.settings());
    // For 100 bytes at 9600 baud this gives 100 * 11 * 1000 / 9600 = 114 ms, and a limit of 1228
    // ms. Settings that do not parse count as 9600 baud.
    const qint64 wireMs = static_cast<qint64>(bytes) * kBitsPerByteOnLine * 1000 / (s.ok ? s.baud : 9600);
    const qint64 limit = 2 * wireMs + kSendDrainSlackMs;
    Clock& clock = CurrentClock();
    const qint64 start = clock.nowMs();
    while (comm.outBufferCount() != 0) {
        if (clock.nowMs() - start > limit) {
            Link().ComErr = kTrue;
            return;
        }
        DelayNms(2);
    }
}

}  // namespace

uint8_t TokenValue(const QString& token) {
    int value = 0;
    for (QChar c : token) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0) break;
        value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
}

QString ByteToHex2(int b) {
    return QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

void CalcComSum(const QString& text) {
    // For "TX5A06" the sum is 0x5AA5 + 0x5A + 0x06 = 0x5B05, so ComSumHi is 0x5B and ComSumLo
    // 0x05. Only TX is skipped: an EN left in the text would add 0x0E, its leading digit.
    uint32_t sum = kSumStart;
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const QString tok = text.mid(i, 2);
        if (tok != kTX) sum += TokenValue(tok);
    }
    LinkState& L = Link();
    L.ComSumHi = static_cast<uint8_t>((sum & 0xFFFF) >> 8);
    L.ComSumLo = static_cast<uint8_t>(sum & 0xFF);
}

void ConvComCode(const QString& text) {
    LinkState& L = Link();
    if (text.size() > kComTextMax) {
        // The flag makes ProtocolCom refuse every run until a text of allowed length is loaded;
        // the tokens of the previous script stay in the table.
        L.ComScriptRefused = true;
        L.ComErr = kTrue;
        return;
    }
    L.ComScriptRefused = false;
    // Only the new tokens are written and those of a longer earlier script remain behind them, so
    // each script has to carry its own EN.
    for (qsizetype i = 0; i < text.size(); i += 2) L.ComCodeToken[i / 2] = text.mid(i, 2);
}

// The budget counts polls, not milliseconds: a poll in RxComDat takes at least 5 ms, so 250 polls
// are about 1.25 s. It grows with the failed attempts but drops back at 10: counts of 9, 10, 19
// and 20 give 390, 350, 440 and 500.
int ReplyPollBudget(int a, bool probing) {
    if (probing) return kProbePollBudget;
    if (a <= 2) return 250 + 10 * a;
    if (a <= 9) return 300 + 10 * a;
    if (a <= 19) return 350 + 10 * (a % 10);
    return 500 + 10 * (a % 5);
}

void ProtocolCom() {
    LinkState& L = Link();
    MSComm& comm = ComCommun();
    TheLinkHost().setBpsText(comm.settings());
    // Both positions are 1-based, hence the - 1 at each RxDatBuf access. ComVaPos runs on across
    // frames and is shared by sending and keeping: in "TXVARXVAEN" the first VA sends RxDatBuf[0]
    // and the second fills RxDatBuf[1].
    L.ComVaPos = 1;
    L.ComTokenPos = 1;
    L.ComFramesSent = 0;
    L.ComPortLost = false;
    comm.setInputMode(1);
    if (L.ComScriptRefused || !ScriptFitsLimits()) {
        L.ComErr = kTrue;
        return;
    }

    for (;;) {
        L.TxDatBuf.clear();
        L.RxExpToken.clear();
        const QString tok = TokenAt(L.ComTokenPos);
        if (tok == kTX) {
            if (StopRequested()) {
                L.ComErr = kTrue;
                return;
            }
            bool reply = false;
            // The loop leaves ComTokenPos on the token that ended the frame, so the outer loop
            // acts on that token next.
            for (;;) {
                const QString& t = TokenAt(++L.ComTokenPos);
                if (!reply) {
                    if (t == kVA) {
                        L.TxDatBuf.append(static_cast<char>(L.RxDatBuf[L.ComVaPos - 1]));
                        ++L.ComVaPos;
                    } else if (t == kRX) {
                        reply = true;
                    } else if (t == kEN) {
                        break;
                    } else {
                        L.TxDatBuf.append(static_cast<char>(TokenValue(t)));
                    }
                } else {
                    if (t == kTX || t == kEN || t == kRF || t == kWF) break;
                    L.RxExpToken.append(t);
                }
            }
            L.ComErr = kFalse;
            // Bytes left from an earlier exchange would otherwise be counted and compared as the
            // start of this reply.
            comm.clearOutBuffer();
            comm.clearInBuffer();
            if (!L.TxDatBuf.isEmpty()) {
                comm.output(L.TxDatBuf);
                ++L.ComFramesSent;
                WaitForSend(comm, static_cast<int>(L.TxDatBuf.size()));
            }
            // Checked here because WaitForSend does not watch for a lost device, and a frame
            // without expected bytes never reaches the check in RxComDat.
            if (comm.deviceLost()) {
                L.ComPortLost = true;
                L.ComErr = kTrue;
            }
            if (L.ComErr != kTrue && !L.RxExpToken.isEmpty()) RxComDat(static_cast<int>(L.RxExpToken.size()));
        } else if (tok == kRF || tok == kWF) {
            const int a = TokenValue(TokenAt(++L.ComTokenPos));
            const int b = TokenValue(TokenAt(++L.ComTokenPos));
            const int c = TokenValue(TokenAt(++L.ComTokenPos));
            ++L.ComTokenPos;
            ReadWriteFre(tok, a, b, c);
        } else {
            return;
        }
        if (L.ComErr == kTrue) {
            ShowCommunStopBox();
            return;
        }
    }
}

void RxComDat(int count) {
    LinkState& L = Link();
    MSComm& comm = ComCommun();
    Clock& clock = CurrentClock();
    const bool probing = L.ComProbing == kTrue;
    int budget = ReplyPollBudget(L.ComTryCnt, probing);
    int polls = 0;
    int seen = 0;
    for (;;) {
        // Tested before the stop and device checks, so a complete reply is accepted even when a
        // stop has just been requested.
        const int r = comm.inBufferCount();
        if (r >= count) break;
        if (L.ExitTryCom == kTrue) {
            L.ComErr = kTrue;
            return;
        }
        if (comm.deviceLost()) {
            L.ComPortLost = true;
            L.ComErr = kTrue;
            return;
        }
        // New bytes earn polls back. Outside probing the budget also becomes 50: if the first
        // bytes arrive after 60 polls, the count falls to 10 and 40 more polls may pass without
        // further bytes. While probing, the budget stays 10 and 10 polls are taken off.
        if (r > seen) {
            if (probing) {
                polls = std::max(0, polls - kPollsTakenPerArrivalProbing);
            } else {
                polls = std::max(0, polls - kPollsTakenPerArrival);
                budget = kBudgetAfterFirstBytes;
            }
            seen = r;
        }
        DelayNms(1);
        clock.sleepMs(2);
        ++polls;
        // Pushes the count past the budget, so a ticked box ends the wait through the same failure
        // path as a time-out.
        if (TheLinkHost().stopComTicked()) polls = budget + 1;
        if (polls > budget) {
            L.ComErr = kTrue;
            return;
        }
    }
    L.RxInBuf = comm.input();
    if (L.RxInBuf.size() < count) {  // the port lost bytes it had counted
        L.ComErr = kTrue;
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t got = static_cast<uint8_t>(L.RxInBuf[i]);
        if (L.RxExpToken[i] == kVA) {
            // ScriptFitsLimits has already bounded this position. Bytes kept before a later
            // mismatch stay in RxDatBuf, so ComErr has to be looked at before they are used.
            L.RxDatBuf[L.ComVaPos - 1] = got;
            ++L.ComVaPos;
        } else if (TokenValue(L.RxExpToken[i]) != got) {
            L.ComErr = kTrue;
            return;
        }
    }
}

namespace {

// Why the port did not open, naming the port and its device, in the user's language: the port
// dialog only greys the port and says nothing of what would help.
QString OpenFailureText(const MSComm& comm) {
    using Kind = PortOpenFailure::Kind;
    const PortOpenFailure failure = comm.openFailure();
    const QString port = PortWithDevice(comm.commPort(), PortDeviceName(comm.commPort()));
    switch (failure.kind) {
        case Kind::NoDevice:
            return SoftFaceText(kTextNoSuchDevice).arg(port);
        case Kind::NotSerialPort:
            return SoftFaceText(kTextNotSerialPort).arg(port);
        case Kind::NoAccess:
            return failure.groupToJoin.isEmpty()
                       ? SoftFaceText(kTextNoAccessAskAdmin).arg(port)
                       : SoftFaceText(kTextNoAccessJoinGroup).arg(port, failure.groupToJoin);
        case Kind::InUse:
            return SoftFaceText(kTextPortInUse).arg(port);
        case Kind::SettingsRefused:
            return SoftFaceText(kTextSettingsRefused).arg(port, comm.settings());
        case Kind::None:
        case Kind::Other:
            break;
    }
    // The system's own words where no kind says more, and never an empty reason.
    const QString reason = failure.systemText.trimmed();
    // The two-argument form of arg fills both places in one pass, so a percent sign in the port
    // text is not taken for a placeholder.
    return reason.isEmpty() ? SoftFaceText(kTextCannotOpenNoReason).arg(port)
                            : SoftFaceText(kTextCannotOpenPort).arg(port, reason);
}

}  // namespace

void OpenCom() {
    LinkState& L = Link();
    // Windows still closing after a confirmed exit may tick or be clicked: none reaches the radio.
    if (Shell().AppClosing == 1) {
        L.ComOpenFailed = kTrue;
        return;
    }
    MSComm& comm = ComCommun();
    if (!comm.portOpen()) {
        // CurrentPort is applied only while the port is closed, so a new choice takes effect after
        // CloseCom.
        comm.setCommPort(L.CurrentPort);
        if (!comm.setPortOpen(true)) {
            L.ComOpenFailed = kTrue;
            MsgBox(OpenFailureText(comm), MsgButtons::Ok, MsgIcon::Critical, SoftFaceText(kTextNotice));
            L.ComOpenFailureTold = true;
            // The user may pick a port that works, whatever kept this one closed.
            ShowPortDialog();
            // No second attempt is made after the dialog; the caller has to call OpenCom again.
            ReportError(QStringLiteral("modCommun->OpenCom"));
            return;
        }
    }
    L.ComOpenFailed = kFalse;
    L.ComOpenFailureTold = false;
}

void CloseCom() {
    if (!ComCommun().setPortOpen(false)) ReportError(QStringLiteral("modCommun->CloseCom"));
}

void DelayNms(int n) {
    Clock& c = CurrentClock();
    const qint64 start = c.nowMs();
    // n is held to 0-65535 and raised by 2, so DelayNms(0) waits at least 2 ms and DelayNms(1) at
    // least 3 ms.
    const qint64 until = static_cast<qint64>(std::clamp(n, 0, 0xFFFF)) + 2;
    for (;;) {
        c.processEvents();
        if (c.nowMs() - start >= until) return;
        c.sleepMs(1);
    }
}

void ShowComStatus(const QString& text) {
    TheLinkHost().setComStatusText(text);
    ShowCommunStatus(text);
}

void ReadWriteFre(const QString&, int, int, int) {}

CommunNotifier& CommunSignals() {
    return State().part<CommunNotifier>();
}

void ShowCommunStatus(const QString& text) {
    emit CommunSignals().comStatusChanged(text);
}

void ShowCommunStopBox() {
    emit CommunSignals().stopBoxWanted();
}

void SetPortDialog(PortDialog* dialog) {
    InstalledPortDialog() = dialog;
}

void ShowPortDialog() {
    if (InstalledPortDialog()) InstalledPortDialog()->ShowPortDialog();
}

}  // namespace k6
