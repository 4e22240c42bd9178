/*
 * Moves ticked 1,024-byte pages between FlashImage and the radio over the serial port. A transfer
 * is a series of text scripts: a session start, one script per ticked page and, for a write, a
 * closing script. RunScriptOnce runs them one at a time, and Link().ComErr tells the outcome.
 * Pages travel scrambled under a key sent along with them, so BuildPageScrTables must run before a
 * transfer. A failed attempt starts over from the session start until one succeeds or
 * RetryAfterFailure declines.
 */
#include "k6/link/FlashTransfer.h"

#include <QColor>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/modCommun.h"
#include "k6/platform/Dialogs.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kWriteStartPercent = 3;
constexpr int kOutOffset = 7;  // position offset of T3 when writing
constexpr int kInOffset = 10;  // and when reading
constexpr int kWriteStopBoxAfter = 2;
constexpr int kWriteTryTextAfter = 10;
constexpr int kReadStopBoxAfter = 8;
constexpr int kReadTryTextAfter = 5;
constexpr int kGridPageFirst = 4;               // a write colours pages from here on in the grid
constexpr int kReadReplyBytes = kPageSize + 3;  // scrambled page, key, check

// Boxes that a write disables: the boot area and pages 60, 61, 63.
constexpr std::array<int, 9> kWriteLockedBoxes{0, 1, 2, 3, 4, 5, 60, 61, 63};

// Each attempt first paints its pages blue or yellow, then the page in progress red or magenta, so
// a retry takes back the marks of the failed attempt.
const QColor kWriteAll(0, 0, 255);
const QColor kWriting(255, 0, 0);
const QColor kReadAll(255, 255, 0);
const QColor kReading(255, 0, 255);

PageScrTables& Tables() {
    return State().part<PageScrTables>();
}

bool IsDataPage(int p) {
    return p >= kDataPageFirst && p <= kDataPageLast;
}

// The request holds the page number, the scrambled page, its key and a sum over those last 1,025
// bytes. The reply part holds the sum of the plain page instead, so the expected answer depends on
// the content before scrambling. The key is drawn anew on each call, retries included.
QString PageWriteScript(int page) {
    const ComCodeTables& t = ComCode();
    const int cmd = CommandIndex(IsDataPage(page) ? kCmdWriteDataPage : kCmdWriteCodePage);
    const auto plain = FlashView().range(static_cast<std::size_t>(page) * kPageSize, kPageSize);
    if (!plain) return QString();
    std::array<uint8_t, kPageSize + 1> out{};
    const uint8_t key = static_cast<uint8_t>(QRandomGenerator::global()->bounded(256));
    ScramblePageOut(*plain, key, std::span<uint8_t>(out.data(), kPageSize));
    out[kPageSize] = key;
    return t.TxCodeTable[cmd] + ByteToHex2(page) + HexTokens(out) + Word16Tokens(DataSum(out)) +
           t.RxCodeTable[cmd] + Word16Tokens(DataSum(*plain)) + QStringLiteral("EN");
}

// Start address and length go out and are expected again in the reply, ahead of the places for
// page, key and check. Page 50 gives 0xC800; page 63 gives 0xFC00, the highest start and still
// within 16 bits.
QString PageReadScript(int page) {
    const ComCodeTables& t = ComCode();
    const int cmd = CommandIndex(IsDataPage(page) ? kCmdReadDataPage : kCmdReadCodePage);
    const QString fields = Word16Tokens(static_cast<uint16_t>(page * kPageSize)) + Word16Tokens(kPageSize);
    return WithFrameCheck(t.TxCodeTable[cmd] + fields) + t.RxCodeTable[cmd] + fields +
           QStringLiteral("VA").repeated(kReadReplyBytes) + QStringLiteral("EN");
}

// A write with software pages ends with the control command alone; a write without them exchanges
// the hello command first and uses another control code.
QString CloseWriteScript(bool softPages) {
    const ComCodeTables& t = ComCode();
    const QString& ctrlTx = t.TxCodeTable[CommandIndex(kCmdControl)];
    const QString& ctrlRx = t.RxCodeTable[CommandIndex(kCmdControl)];
    if (softPages) return ctrlTx + t.CtrlCodeTable[kCtrlFinishSoft] + ctrlRx + QStringLiteral("EN");
    return t.TxCodeTable[CommandIndex(kCmdHello)] + t.RxCodeTable[CommandIndex(kCmdHello)] + ctrlTx +
           t.CtrlCodeTable[kCtrlFinishData] + ctrlRx + QStringLiteral("EN");
}

// The page read's own check, then the page into FlashImage.
bool TakeReadPage(int page) {
    const LinkState& L = Link();
    // The check covers the key as well as the page and is stored high byte first: 0x12, 0x34 means
    // 0x1234. It is compared before unscrambling, so a page that fails it leaves FlashImage as it
    // was.
    const std::span<const uint8_t> got(L.RxDatBuf.data(), kPageSize + 1);
    const uint16_t check = static_cast<uint16_t>(L.RxDatBuf[kPageSize + 1] << 8 | L.RxDatBuf[kPageSize + 2]);
    const auto into = FlashView().range(static_cast<std::size_t>(page) * kPageSize, kPageSize);
    if (DataSum(got) != check || !into) return false;
    UnscramblePageIn(got.first(kPageSize), L.RxDatBuf[kPageSize], *into);
    return true;
}

void ApplyBaudIndex() {
    TheLinkHost().selectBaudEntry(Link().BaudIndex);
}

}  // namespace

const PageScrTables& PageScr() {
    return Tables();
}

void BuildPageScrTables() {
    PageScrTables& t = Tables();
    t.t1 = kPageScrTable1;
    t.t2 = kPageScrTable2;
    t.t3 = kPageScrTable3;
}

// Positions count from 0 in each page and the offset position wraps, so byte 249 uses t3[0]. The
// result is taken modulo 256.
void ScramblePageOut(std::span<const uint8_t> plain, uint8_t key, std::span<uint8_t> out) {
    const PageScrTables& t = PageScr();
    for (std::size_t i = 0; i < plain.size() && i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(t.t2[plain[i]] + t.t3[(i + kOutOffset) % 256] - t.t1[key]);
}

// Undoes t2[plain] + t3[i + 10] - t1[key]: adding t1[key] and subtracting the t3 entry leaves
// t2[plain], which t1 maps back because t2 is its inverse. The inner cast keeps the index within
// 0-255.
void UnscramblePageIn(std::span<const uint8_t> scrambled, uint8_t key, std::span<uint8_t> out) {
    const PageScrTables& t = PageScr();
    for (std::size_t i = 0; i < scrambled.size() && i < out.size(); ++i)
        out[i] = t.t1[static_cast<uint8_t>(t.t1[key] + scrambled[i] - t.t3[(i + kInOffset) % 256])];
}

// A total of zero or less counts as finished, which also avoids the division. 1 of 8 is 12.5 and
// gives 12; 3 of 8 is 37.5 and gives 38.
int ProgressPercent(int done, int total) {
    if (total <= 0) return 100;
    return std::min(100, static_cast<int>(std::nearbyint(done * 100.0 / total)));
}

void ComWriteFlash() {
    LinkState& L = Link();
    LinkHost& host = TheLinkHost();
    // Software the radio must not get goes out from no page write: not from the flows, not
    // from the memory editor's page boxes.
    if (SoftLoader* loader = InstalledSoftLoader()) {
        std::vector<int> softPages;
        for (int p = kSoftPageFirst; p <= kSoftPageLast; ++p)
            if (host.pageTicked(p)) softPages.push_back(p);
        const QString refusal = softPages.empty() ? QString() : loader->refuseSoftPages(softPages);
        // A refusal ends the write before the port is opened, with ComErr set so that it counts as
        // failed.
        if (!refusal.isEmpty()) {
            MsgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice));
            Flows().failureToldOwn = true;
            L.ComErr = kTrue;
            ShowComStatus(SoftFaceText(kTextWriteFail));
            return;
        }
    }
    L.ComPercent = kWriteStartPercent;
    ShowComStatus(PercentText(kTextReading, kWriteStartPercent));
    if (L.ComErr == kTrue) ApplyBaudIndex();
    OpenCom();
    // Returning here leaves nothing to undo: the button, ComRunning and the grid are changed only
    // once the port is open.
    if (L.ComOpenFailed == kTrue) {
        L.ComErr = kTrue;
        ApplyBaudIndex();
        return;
    }
    L.ComTryCnt = 0;
    L.ComPercent = 0;
    host.setStopComVisible(false);
    host.setButtonEnabled(LinkButton::WriteFlash, false);
    L.ComRunning = kTrue;
    host.MarkGridCells(GridMark::Reset, kGridFlash, 0, 0);
    ShowComStatus(SoftFaceText(kTextTryWrite));

    for (;;) {
        int done = 0;
        // Two steps besides the pages: session start and close. With 10 ticked pages total becomes
        // 12, so progress shows 8 after the start, 92 after the last page and 100 after the close.
        int total = 2;
        bool softPages = false;
        // Disabling does not untick: a box ticked beforehand, such as page 60, is still sent by
        // the loop below.
        for (int p : kWriteLockedBoxes) host.setPageEnabled(p, false);
        for (int p = kBootPageLast + 1; p < kPageCount; ++p) {
            if (host.pageTicked(p)) {
                ++total;
                softPages = softPages || (p >= kSoftPageFirst && p <= kSoftPageLast);
            }
            host.setPageColor(p, kWriteAll);
        }
        // Page -1 stands for a step without a page, which counts as progress but colours no cells.
        const auto succeeded = [&](int page) {
            ++done;
            L.ComPercent = static_cast<qint16>(ProgressPercent(done, total));
            ShowComStatus(PercentText(kTextWriting, L.ComPercent));
            if (page >= kGridPageFirst && host.softShowGrid())
                host.MarkGridCells(host.gridColorMode(kGridFlash), kGridFlash, page * kPageSize, kPageSize);
        };

        RunScriptOnce(SessionStart(false) + QStringLiteral("EN"));
        bool ok = L.ComErr != kTrue;
        if (ok) succeeded(-1);
        // The boot area is never written, whatever boxes are ticked.
        for (int p = kBootPageLast + 1; ok && p < kPageCount; ++p) {
            if (!host.pageTicked(p)) continue;
            host.setPageColor(p, kWriting);
            RunScriptOnce(PageWriteScript(p));
            ok = L.ComErr != kTrue;
            if (ok) succeeded(p);
        }
        if (ok) {
            RunScriptOnce(CloseWriteScript(softPages));
            ok = L.ComErr != kTrue;
            if (ok) succeeded(-1);
        }
        if (ok || !RetryAfterFailure(kWriteStopBoxAfter, kWriteTryTextAfter, kTextTryWrite)) break;
    }

    EndTransferPort();
    ShowComStatus(SoftFaceText(L.ComErr == kFalse ? kTextWriteOk : kTextWriteFail));
    host.setButtonEnabled(LinkButton::WriteFlash, true);
    for (int p : kWriteLockedBoxes) host.setPageEnabled(p, true);
    host.rearmAutoWrite();
    L.ComRunning = kFalse;
    if (L.ComErr == kFalse) host.countWriteRight();
    ApplyBaudIndex();
}

// Unlike a write, this takes boot pages too and has no closing script. Each page enters FlashImage
// as it arrives, so a read that fails later keeps the pages already taken.
void ComReadFlash() {
    LinkState& L = Link();
    LinkHost& host = TheLinkHost();
    OpenCom();
    if (L.ComOpenFailed == kTrue) {
        L.ComErr = kTrue;
        return;
    }
    L.ComTryCnt = 0;
    L.ComPercent = 0;
    host.setStopComVisible(false);
    host.setButtonEnabled(LinkButton::ReadFlash, false);
    host.MarkGridCells(GridMark::Reset, kGridFlash, 0, 0);
    L.ComRunning = kTrue;
    ShowComStatus(SoftFaceText(kTextTryRead));

    for (;;) {
        int done = 0;
        int total = 1;
        for (int p = 0; p < kPageCount; ++p) {
            if (host.pageTicked(p)) ++total;
            host.setPageColor(p, kReadAll);
        }
        const auto succeeded = [&](int page) {
            ++done;
            L.ComPercent = static_cast<qint16>(ProgressPercent(done, total));
            ShowComStatus(PercentText(kTextReading, L.ComPercent));
            if (page >= 0)
                host.MarkGridCells(host.gridColorMode(kGridFlash), kGridFlash, page * kPageSize, kPageSize);
        };

        RunScriptOnce(SessionStart(true) + QStringLiteral("EN"));
        bool ok = L.ComErr != kTrue;
        if (ok) succeeded(-1);
        for (int p = 0; ok && p < kPageCount; ++p) {
            if (!host.pageTicked(p)) continue;
            host.setPageColor(p, kReading);
            RunScriptOnce(PageReadScript(p));
            ok = L.ComErr != kTrue;
            // A bad check becomes a link error, so it takes the same retry path as a failed
            // script.
            if (ok && !TakeReadPage(p)) {
                L.ComErr = kTrue;
                ok = false;
            }
            if (!ok) break;
            if (host.softShowGrid()) {
                host.ShowFlashBytes(p * kPageSize, p * kPageSize + kPageSize - 1);
                // With 16 bytes to a row, this shows the page's last row: row 63 for page 0, row
                // 127 for page 1.
                host.showFlashGridRow((p * kPageSize + kPageSize - 1) / 16);
            }
            succeeded(p);
        }
        if (ok || !RetryAfterFailure(kReadStopBoxAfter, kReadTryTextAfter, kTextTryRead)) break;
    }

    EndTransferPort();
    ShowComStatus(SoftFaceText(L.ComErr == kFalse ? kTextReadOk : kTextReadFail));
    host.setButtonEnabled(LinkButton::ReadFlash, true);
    host.rearmAutoWrite();
    L.ComRunning = kFalse;
}

}  // namespace k6
