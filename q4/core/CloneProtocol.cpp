/*
 * Builds the frames the computer sends during a clone transfer and decides which blocks the
 * transfer visits. Block numbers count 16-byte records while frames carry byte addresses;
 * CloneBlock::address() converts one to the other. CloneBlockList walks NextCloneBlock from the
 * first block to the end state and takes each length from CloneBlockLength, so those two have to
 * agree on the short write block.
 */
#include "q4/core/CloneProtocol.h"

#include <QSettings>

#include "q4/core/AppState.h"

namespace q4 {

bool IsUsableCloneHandshake(const QByteArray& text) {
    if (text.size() != kCloneHandshakeLength) return false;
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    // Control bytes are already excluded above, so in effect this turns away texts that start with
    // 'R', 'W' or 'E', the first bytes of command frames.
    switch (static_cast<uint8_t>(text[0])) {
        case kFrameIdent:
        case kFrameAck:
        case kFrameRead:
        case kFrameWrite:
        case kFrameEnd:
            return false;
        default:
            return true;
    }
}

QByteArray CloneHandshakeText() {
    const QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                             QString::fromLatin1(kSettingsApplication));
    const QByteArray configured =
        settings.value(QLatin1String(kCloneHandshakeSettingsKey)).toString().toLatin1();
    if (IsUsableCloneHandshake(configured)) return configured;
    return QByteArray(kCloneHandshake, kCloneHandshakeLength);
}

QByteArray IdentFrame() {
    return QByteArray(1, static_cast<char>(kFrameIdent));
}
QByteArray AckFrame() {
    return QByteArray(1, static_cast<char>(kFrameAck));
}
QByteArray EndFrame() {
    return QByteArray(1, static_cast<char>(kFrameEnd));
}

namespace {

QByteArray BlockHeader(uint8_t command, int address, int length) {
    QByteArray frame(4, '\0');
    frame[0] = static_cast<char>(command);
    // Record 209 has address 3344, or 0x0D10, so its 48-byte write header is 57 0D 10 30. The
    // length gets a single byte, so a block must stay under 256 bytes.
    frame[1] = static_cast<char>((address >> 8) & 0xFF);
    frame[2] = static_cast<char>(address & 0xFF);
    frame[3] = static_cast<char>(length & 0xFF);
    return frame;
}

}  // namespace

QByteArray ReadBlockFrame(int address, int length) {
    return BlockHeader(kFrameRead, address, length);
}

QByteArray WriteBlockFrame(int address, std::span<const uint8_t> bytes) {
    QByteArray frame = BlockHeader(kFrameWrite, address, static_cast<int>(bytes.size()));
    frame.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return frame;
}

int CloneBlockLength(TransferDirection direction, int block) {
    if (direction == TransferDirection::Write && block == kShortWriteBlock) return kShortWriteBlockLength;
    return kCloneBlockLength;
}

int NextCloneBlock(TransferDirection direction, int block) {
    // The end is recognised only at exactly 764, so the jumps below must come back to multiples of
    // 4 (212 and 256) or the walk would step over it.
    if (block == kCloneLastBlock) return kCloneEndState;
    if (direction == TransferDirection::Write) {
        switch (block) {
            case kWriteBlockBeforeBandLimits:
                return kShortWriteBlock;
            case kShortWriteBlock:
                return kWriteBlockAfterShort;
            case kWriteBlockBeforeTuning:
                return kWriteBlockAfterTuning;
            default:
                break;
        }
    }
    return block + kCloneBlockRecords;
}

std::vector<CloneBlock> CloneBlockList(TransferDirection direction) {
    std::vector<CloneBlock> blocks;
    for (int b = kCloneFirstBlock; b != kCloneEndState; b = NextCloneBlock(direction, b))
        blocks.push_back({b, CloneBlockLength(direction, b)});
    return blocks;
}

}  // namespace q4
