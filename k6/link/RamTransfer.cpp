/*
 * Moves a block of internal or external RAM between the radio and its in-memory image, in either
 * direction. The four public functions differ only in the descriptor they pass to Run, which
 * checks the block, opens the port, and sends a session start followed by one script per chunk. A
 * failed chunk restarts the whole attempt, session start included, until it succeeds or
 * RetryAfterFailure gives up. Write chunks are taken straight from the image, while read chunks
 * gather in a buffer first. ComErr carries the result of each script back to the loop.
 */
#include "k6/link/RamTransfer.h"

#include <algorithm>
#include <span>
#include <vector>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/modCommun.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kStopBoxAfter = 8;
constexpr int kTryTextAfter = 10;
constexpr int kInRamListBase = 0x30;  // list position 0 of the internal-RAM lists

// One of the four transfers.
struct RamTransfer {
    bool write;
    bool external;
    RamList firstList, lastList;
    LinkButton button;
};

std::span<uint8_t> Image(bool external) {
    if (external) return ExtRamImage();
    return InRamImage();
}

// Both directions name a block the same way: space, address, length. The read script uses this
// text twice, as part of the request and as the echo it expects back.
QString BlockFields(uint8_t space, int address, int length) {
    return ByteToHex2(space) + Word16Tokens(static_cast<uint16_t>(address)) +
           Word16Tokens(static_cast<uint16_t>(length));
}

QString WriteChunkScript(uint8_t space, int address, int length, std::span<const uint8_t> image) {
    const ComCodeTables& t = ComCode();
    const std::span<const uint8_t> data =
        image.subspan(static_cast<std::size_t>(address), static_cast<std::size_t>(length));
    // The sum sent after the data covers the data bytes alone, not the command or the block
    // fields.
    return t.TxCodeTable[CommandIndex(kCmdWriteRam)] + BlockFields(space, address, length) + HexTokens(data) +
           Word16Tokens(DataSum(data)) + t.RxCodeTable[CommandIndex(kCmdWriteRam)] + QStringLiteral("EN");
}

QString ReadChunkScript(uint8_t space, int address, int length) {
    const ComCodeTables& t = ComCode();
    const QString fields = BlockFields(space, address, length);
    // The check is worked out over the command and fields only, so the expected reply must be
    // appended after it. Each VA keeps one reply byte: a 3-byte read ends in VAVAVA, and the
    // echoed fields are matched without being kept.
    return WithFrameCheck(t.TxCodeTable[CommandIndex(kCmdReadRam)] + fields) +
           t.RxCodeTable[CommandIndex(kCmdReadRam)] + fields + QStringLiteral("VA").repeated(length) +
           QStringLiteral("EN");
}

void Run(const RamTransfer& x) {
    LinkState& L = Link();
    LinkHost& host = TheLinkHost();
    const int grid = x.external ? kGridExtRam : kGridInRam;
    const uint8_t space = x.external ? kSpaceExtRam : kSpaceInRam;
    const int base = x.external ? 0 : kInRamListBase;
    const std::span<uint8_t> image = Image(x.external);
    const int okText = x.write ? kTextWriteOk : kTextReadOk;
    const int failText = x.write ? kTextWriteFail : kTextReadFail;
    const int tryText = x.write ? kTextTryWrite : kTextTryRead;

    // A list not filled yet, or a block outside the image, is refused before the port opens.
    const int first = host.ramListIndex(x.firstList) + base;
    // For internal RAM, list positions 0 and 15 mean addresses 0x30 and 0x3F, a block of 16 bytes.
    // A position of -1 falls below the base and is refused in the next test.
    const int last = host.ramListIndex(x.lastList) + base;
    if (first < base || last < first || last >= static_cast<int>(image.size())) {
        L.ComErr = kTrue;
        ShowComStatus(SoftFaceText(failText));
        return;
    }

    OpenCom();
    if (L.ComOpenFailed == kTrue) {
        L.ComErr = kTrue;
        // The button, the grid marks and ComRunning are still untouched here, so there is nothing
        // to undo.
        return;
    }
    L.ComTryCnt = 0;
    host.setStopComVisible(false);
    host.setButtonEnabled(x.button, false);
    host.MarkGridCells(GridMark::Reset, grid, 0, 0);
    L.ComRunning = kTrue;
    ShowComStatus(SoftFaceText(tryText));

    const int length = last - first + 1;
    const int chunkMax = x.write ? kRamWriteChunkMax : kRamReadChunkMax;
    // Rounds up: a 3000-byte write takes 3 chunks, of 1488, 1488 and 24 bytes.
    const int chunks = (length + chunkMax - 1) / chunkMax;
    // A read block split over several frames goes into the image only when every piece arrived,
    // so a failed read leaves the whole block as it was.
    std::vector<uint8_t> received(x.write ? 0 : static_cast<std::size_t>(length));
    // Each pass is a complete attempt: progress returns to zero and the chunks start again at the
    // first address.
    for (;;) {
        int done = 0;
        const auto succeeded = [&] {
            ++done;
            // The session start counts as one step beside the chunks, so a 3-chunk transfer shows
            // 25, 50, 75 and 100 percent.
            ShowComStatus(
                PercentText(x.write ? kTextWriting : kTextReading, std::min(100, done * 100 / (1 + chunks))));
        };
        RunScriptOnce(SessionStart(false) + QStringLiteral("EN"));
        bool ok = L.ComErr != kTrue;
        if (ok) succeeded();
        for (int at = first; ok && at <= last; at += chunkMax) {
            const int n = std::min(chunkMax, last - at + 1);
            RunScriptOnce(x.write ? WriteChunkScript(space, at, n, image) : ReadChunkScript(space, at, n));
            ok = L.ComErr != kTrue;
            if (!ok) break;
            if (x.write) {
                succeeded();
                host.MarkGridCells(host.gridColorMode(grid), grid, at, n);
                continue;
            }
            // Each reply starts at the front of RxDatBuf, so its bytes must be moved out before
            // the next script runs. A 3000-byte read fills the buffer at offsets 0, 1490 and 2980.
            // Pieces left by a failed attempt are overwritten by the next one.
            std::copy_n(L.RxDatBuf.begin(), n, received.begin() + (at - first));
            // True only for the chunk that ends on the last address. Until then the image, the
            // shown bytes and the grid marks are left alone, whereas a write marks its cells chunk
            // by chunk.
            const bool whole = at + n - 1 == last;
            if (whole) {
                std::copy(received.begin(), received.end(), image.begin() + first);
                if (x.external)
                    host.ShowExtRamBytes(first, last);
                else
                    host.ShowInRamBytes(first, last);
            }
            succeeded();
            if (whole) host.MarkGridCells(host.gridColorMode(grid), grid, first, length);
        }
        // Success ends the loop before RetryAfterFailure is called, so only failed attempts reach
        // it.
        if (ok || !RetryAfterFailure(kStopBoxAfter, kTryTextAfter, tryText)) break;
    }

    EndTransferPort();
    ShowComStatus(SoftFaceText(L.ComErr == kFalse ? okText : failText));
    host.setButtonEnabled(x.button, true);
    if (!x.write && !x.external) host.CacheInRamGridTexts();
    if (!x.write && x.external && L.ComErr == kFalse) host.CacheExtRamGridTexts();
    // Cleared last, so TransferBusy and ProbePort still treat the port as taken while it is being
    // closed and the window is brought up to date.
    L.ComRunning = kFalse;
}

}  // namespace

void ComWriteInRam() {
    Run({true, false, RamList::WrInRamFir, RamList::WrInRamLast, LinkButton::WrInRam});
}
void ComReadInRam() {
    Run({false, false, RamList::RdInRamFir, RamList::RdInRamLast, LinkButton::RdInRam});
}
void ComWriteExtRam() {
    Run({true, true, RamList::WrExtRamFir, RamList::WrExtRamLast, LinkButton::WrExtRam});
}
void ComReadExtRam() {
    Run({false, true, RamList::RdExtRamFir, RamList::RdExtRamLast, LinkButton::RdExtRam});
}

}  // namespace k6
