#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace k6 {

// Command codes of the frames (0x5A, code, four guard bytes, fields, check).
enum ComCommand : uint8_t {
    kCmdHello = 0x31,
    kCmdEnter = 0x32,
    kCmdWriteCodePage = 0x33,
    kCmdReadCodePage = 0x34,
    kCmdReadRam = 0x36,
    kCmdWriteRam = 0x37,
    kCmdControl = 0x38,
    kCmdWriteDataPage = 0x39,
    kCmdReadDataPage = 0x3A,
};
constexpr uint8_t kFrameStart = 0x5A;
constexpr uint16_t kSumStart = 0x5AA5;

// Memory spaces of the RAM commands.
constexpr uint8_t kSpaceInRam = 0x37;
constexpr uint8_t kSpaceExtRam = 0x85;

// Entries of the control-word table: sub-codes 0x00, 0x11, 0x22, 0x33, 0x44, 0x55.
enum CtrlEntry { kCtrlFinishSoft = 0, kCtrlFinishData = 1, kCtrlSession = 2, kCtrlKeypad = 5 };
// Entries of the prepared scripts.
enum SeqEntry { kSeqIdentify = 0, kSeqEndSession = 1 };

constexpr int kCodeTableSize = 25;
using CodeTable = std::array<QString, kCodeTableSize>;

// The ready-made script pieces, built by InitComCode.
struct ComCodeTables {
    CodeTable TxCodeTable;    // entry i: "TX" and the head of command 0x31 + i
    CodeTable RxCodeTable;    // entry i: "RX" and the reply head to command 0x31 + i
    CodeTable CtrlCodeTable;  // control words (entries 0, 1 whole with check; 2-5 sub-code and guard)
    CodeTable ComSeqTable;    // 0: identification script; 1: end-of-session piece
};
ComCodeTables& ComCode();

// Fills the tables; calling it again changes nothing.
void InitComCode();

// Index of command `code` in the code tables.
constexpr int CommandIndex(uint8_t code) {
    return code - kCmdHello;
}

// Token text of bytes, two upper-case hexadecimal digits each.
QString HexTokens(std::span<const uint8_t> bytes);
// 0x5AA5 plus the bytes, modulo 65536.
uint16_t DataSum(std::span<const uint8_t> bytes);
// The two tokens of a 16-bit value, high byte first.
QString Word16Tokens(uint16_t value);
// A send part (from its "TX") followed by its frame check.
QString WithFrameCheck(const QString& sendPart);
// Hello, then enter programming with the writing or the FLASH-reading mode word.
QString SessionStart(bool readFlash);

}  // namespace k6
