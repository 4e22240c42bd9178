#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

#include "q4/core/CloneHandshake.h"

namespace q4 {

// The radio's programming line.
constexpr char kCloneLineSettings[] = "9600,N,8,1";

// First bytes of the frames the computer sends, and the radio's answers.
constexpr uint8_t kFrameIdent = 0x02;
constexpr uint8_t kFrameAck = 0x06;
constexpr uint8_t kFrameRead = 0x52;   // 'R'
constexpr uint8_t kFrameWrite = 0x57;  // 'W'
constexpr uint8_t kFrameEnd = 0x45;    // 'E'
constexpr uint8_t kReplyAck = 0x06;

// Replies have fixed lengths the sender knows in advance.
constexpr int kHandshakeReplyLength = 2;  // 0x06, model character
constexpr int kIdentReplyLength = 16;
constexpr int kAckReplyLength = 1;
constexpr int kReadReplyHeaderLength = 4;  // not examined
constexpr int kWriteReplyLength = 1;
constexpr int ReadReplyLength(int blockLength) {
    return kReadReplyHeaderLength + blockLength;
}

// The handshake text: the settings value kCloneHandshakeSettingsKey when it is a usable
// handshake, else kCloneHandshake.
QByteArray CloneHandshakeText();
bool IsUsableCloneHandshake(const QByteArray& text);

QByteArray IdentFrame();
QByteArray AckFrame();
QByteArray EndFrame();
// 'R', address high, address low, length.
QByteArray ReadBlockFrame(int address, int length);
// 'W', address high, address low, length, then the bytes.
QByteArray WriteBlockFrame(int address, std::span<const uint8_t> bytes);

// A model character the program knows ('0' simple, '1' DTMF, '2' 2-tone/5-tone).
constexpr bool IsKnownModelCode(uint8_t c) {
    return c >= '0' && c <= '2';
}

// The clone transfer's blocks, named by their first record.
enum class TransferDirection : uint8_t { Read = 0, Write = 1 };
constexpr int kCloneFirstBlock = 0;
constexpr int kCloneLastBlock = 764;
constexpr int kCloneBlockRecords = 4;
constexpr int kCloneBlockLength = 64;
constexpr int kCloneReadRecordCount = 768;  // records 768-1023 are never transferred
// A write leaves out the band-limit record 208 and the tuning records 240-255; the records
// 209-211 between them go as one short block.
constexpr int kShortWriteBlock = 209;
constexpr int kShortWriteBlockLength = 48;
constexpr int kWriteBlockBeforeBandLimits = 204;
constexpr int kWriteBlockAfterShort = 212;
constexpr int kWriteBlockBeforeTuning = 236;
constexpr int kWriteBlockAfterTuning = 256;
constexpr int kCloneEndState = 999;

int CloneBlockLength(TransferDirection direction, int block);
// The block after `block`, or kCloneEndState after the last one.
int NextCloneBlock(TransferDirection direction, int block);

struct CloneBlock {
    int record;
    int length;  // bytes
    int address() const { return record * 16; }
};
std::vector<CloneBlock> CloneBlockList(TransferDirection direction);

}  // namespace q4
