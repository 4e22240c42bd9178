/*
 * Builds the token text of which radio scripts are made: TX opens a frame to send, RX the expected
 * reply, VA stands for a received byte to keep, and EN closes the script. InitComCode fills the
 * shared tables, and the other functions join their entries with fields and checks. It must run
 * first, since an unfilled entry is an empty string that would silently vanish from a script.
 */
#include "k6/link/ComFrames.h"

#include "k6/link/LinkState.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/modCommun.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

// The identification reads 10 bytes at 0x02F6 (RadioId, kept with the reply's 2 check bytes)
// and the 6 marker bytes at 0x0388.
constexpr uint16_t kRadioIdAddr = 0x02F6;
constexpr uint16_t kRadioIdAskBytes = 0x000A;
// The marker is stored right behind these bytes, so this must match kMarkerPos in ComDriver.cpp;
// 12 + 6 gives its 18 identity bytes.
constexpr int kRadioIdKeptBytes = 12;
constexpr uint16_t kMarkerAddr = 0x0388;
constexpr uint16_t kMarkerBytes = 0x0006;

// Turns 0x36 into 0x63.
uint8_t SwapHalves(uint8_t b) {
    return static_cast<uint8_t>((b << 4) | (b >> 4));
}

QString Va(int count) {
    return QStringLiteral("VA").repeated(count);
}

QString RamReadIdentity(uint16_t address, uint16_t length, int kept) {
    const ComCodeTables& t = ComCode();
    const QString fields = ByteToHex2(kSpaceExtRam) + Word16Tokens(address) + Word16Tokens(length);
    return WithFrameCheck(t.TxCodeTable[CommandIndex(kCmdReadRam)] + fields) +
           t.RxCodeTable[CommandIndex(kCmdReadRam)] + fields + Va(kept);
}

}  // namespace

ComCodeTables& ComCode() {
    return State().part<ComCodeTables>();
}

QString HexTokens(std::span<const uint8_t> bytes) {
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()) * 2);
    for (uint8_t b : bytes) s += ByteToHex2(b);
    return s;
}

// An empty span gives 0x5AA5; the bytes 01 and 02 give 0x5AA8.
uint16_t DataSum(std::span<const uint8_t> bytes) {
    uint32_t sum = kSumStart;
    for (uint8_t b : bytes) sum += b;
    return static_cast<uint16_t>(sum);
}

QString Word16Tokens(uint16_t value) {
    return ByteToHex2(value >> 8) + ByteToHex2(value & 0xFF);
}

QString WithFrameCheck(const QString& sendPart) {
    // Leaves its result in the shared ComSumHi and ComSumLo, which the next call overwrites, so
    // they are read at once.
    CalcComSum(sendPart);
    return sendPart + ByteToHex2(Link().ComSumHi) + ByteToHex2(Link().ComSumLo);
}

QString SessionStart(bool readFlash) {
    const ComCodeTables& t = ComCode();
    return t.TxCodeTable[CommandIndex(kCmdHello)] + t.RxCodeTable[CommandIndex(kCmdHello)] +
           t.TxCodeTable[CommandIndex(kCmdEnter)] + HexTokens(readFlash ? kReadModeWord : kWriteModeWord) +
           t.RxCodeTable[CommandIndex(kCmdEnter)];
}

void InitComCode() {
    ComCodeTables& t = ComCode();
    for (int i = 0; i < kCommandCount; ++i) {
        const uint8_t code = static_cast<uint8_t>(kFirstCommand + i);
        const std::array<uint8_t, 6> head{kFrameStart,         code,
                                          kCommandGuard[i][0], kCommandGuard[i][1],
                                          kCommandGuard[i][2], kCommandGuard[i][3]};
        std::array<uint8_t, 6> reply{};
        reply[0] = kFrameStart;
        // Starts at 1 because the reply keeps the start byte 5A unswapped; the command code and
        // guard bytes are swapped.
        for (int k = 1; k < 6; ++k) reply[k] = SwapHalves(head[k]);
        t.TxCodeTable[i] = QStringLiteral("TX") + HexTokens(head);
        t.RxCodeTable[i] = QStringLiteral("RX") + HexTokens(reply);
    }

    // Read after the loop above, which has just filled this entry.
    const QString controlHead = t.TxCodeTable[CommandIndex(kCmdControl)];
    for (int i = 0; i < kCtrlSubCodeCount; ++i) {
        const std::array<uint8_t, 3> word{static_cast<uint8_t>(kCtrlSubCodeStep * i), kCtrlGuard[i][0],
                                          kCtrlGuard[i][1]};
        t.CtrlCodeTable[i] = HexTokens(word);
    }
    // The two finishing words are stored whole, check included.
    const auto wholeWord = [&](int entry, const Bytes3& payload) {
        const QString send = controlHead + t.CtrlCodeTable[entry] + HexTokens(payload);
        // The check has to cover the command head, but scripts add that head themselves, so its 14
        // characters are cut off again. What remains is 16 characters: word, payload and check.
        return WithFrameCheck(send).mid(controlHead.size());
    };
    // Replaces the bare word that wholeWord has just read. A repeated InitComCode stays correct
    // because the loop above restores the bare words first.
    t.CtrlCodeTable[kCtrlFinishSoft] = wholeWord(kCtrlFinishSoft, kFinishSoftWritePayload);
    t.CtrlCodeTable[kCtrlFinishData] = wholeWord(kCtrlFinishData, kFinishDataWritePayload);

    // RadioId is read before the marker, and this order fixes their places in RxDatBuf.
    t.ComSeqTable[kSeqIdentify] =
        SessionStart(false) + RamReadIdentity(kRadioIdAddr, kRadioIdAskBytes, kRadioIdKeptBytes) +
        RamReadIdentity(kMarkerAddr, kMarkerBytes, kMarkerBytes) + QStringLiteral("EN");
    // Has no EN, so that it can be joined into a longer script; the caller adds the end.
    t.ComSeqTable[kSeqEndSession] =
        WithFrameCheck(controlHead + t.CtrlCodeTable[kCtrlSession] + HexTokens(kEndSessionPayload)) +
        t.RxCodeTable[CommandIndex(kCmdControl)];
}

}  // namespace k6
