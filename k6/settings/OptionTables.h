#pragma once

#include <QStringList>

#include <array>

#include <cstdint>
#include <optional>
#include <span>

namespace k6 {

// The option controls of the settings pages as tables: one row per combo box or check box,
// in the order the pages load them. A row says which image byte (or bits of it) the control
// shows and how a byte becomes an entry and back; where it stands on a page is the pages'
// placement table. The codecs below are pure; the binder (OptionBinder.h) walks the rows for
// lists, loads and stores.

enum class ComboCodec {
    Index,    // byte = entry; above lastIndex the load writes `replacement` and shows it
    CodeMap,  // entry i stores codes[i]; an unlisted byte shows fallbackEntry
    BitPair,  // a channel group's work mode in two bits of `mask`: low bit 1, high bit 0, none 2
    Bit,      // entry 0 or 1 is the bit of `mask`
    Volume,   // entry = step of the volume code (VolumeSeq)
    Own,      // loaded and stored by a named function of the pages
};

struct ComboField {
    int index;  // cboPc(index)
    uint16_t addr;
    ComboCodec codec;
    QStringList (*entries)();  // the list SetOptList builds; nullptr: the 256 design entries "0".."255"
    int lastIndex = 255;
    int replacement = 0;
    uint8_t mask = 0;                     // BitPair, Bit
    std::span<const uint8_t> codes = {};  // CodeMap
    int fallbackEntry = 0;                // CodeMap
    bool rewriteUnknown = false;          // CodeMap: an unlisted byte is rewritten as codes[fallbackEntry]
};

enum class CheckCodec {
    Byte,      // checked when not 0; the load writes 1 over any other nonzero byte
    ByteKeep,  // checked when not 0; the load writes nothing
    Bit,       // the bit of `mask`, read-modify-write
    Own,       // a named function of the pages
};

struct CheckField {
    int index;  // chkPc(index)
    uint16_t addr;
    CheckCodec codec;
    uint8_t mask = 0;
};

// What a load shows, and the byte it writes back first (nullopt: the byte stays).
struct ComboLoad {
    int entry;
    std::optional<uint8_t> write;
};
struct CheckLoad {
    bool checked;
    std::optional<uint8_t> write;
};

ComboLoad DecodeCombo(const ComboField& f, uint8_t byte);
// The byte a store writes, from the byte now in the image; nullopt when the entry has no
// byte (no selection, or a number a byte cannot hold): nothing is written then.
std::optional<uint8_t> EncodeCombo(const ComboField& f, int entry, uint8_t current);

CheckLoad DecodeCheck(const CheckField& f, uint8_t byte);
uint8_t EncodeCheck(const CheckField& f, bool checked, uint8_t current);

// The tables, in load order.
std::span<const ComboField> ComboFields();
std::span<const CheckField> CheckFields();
const ComboField* FindComboField(int index);
const CheckField* FindCheckField(int index);

// ---- Fields with rules of their own

// "Support All CTCSS/DCS": checked when 0xE72C holds kCtcssAllOn; the companion byte
// 0xE72B follows the box at every load and store.
constexpr uint16_t kCtcssAllAddr = 0xE72C;
constexpr uint16_t kCtcssAllCompanionAddr = 0xE72B;
constexpr uint8_t kCtcssAllOn = 0x99;
constexpr uint8_t kCtcssAllOff = 0xAA;
constexpr uint8_t kCtcssAllCompanionOn = 5;
constexpr uint8_t kCtcssAllCompanionOff = 15;
inline bool CtcssAllChecked(uint8_t code) {
    return code == kCtcssAllOn;
}
inline uint8_t CtcssAllCompanion(bool checked) {
    return checked ? kCtcssAllCompanionOn : kCtcssAllCompanionOff;
}

// VOX compare levels 1..10 at 0xE721..0xE72A, the byte being the level.
constexpr int kVoxLevels = 10;
constexpr uint16_t kVoxLevelBase = 0xE720;  // level n at base + n
constexpr std::array<int, kVoxLevels> kVoxLevelDefaults{170, 160, 150, 140, 130, 120, 110, 100, 90, 80};
// Level 1 must stay above 0 and level 10 below 255; otherwise all ten take their defaults.
// An entry of -1 stands for no selection.
bool VoxLevelsNeedDefaults(int level1Entry, int level10Entry);
// The level as a voltage: byte x 3300 / 255, rounded, followed by "mv".
QString VoxLevelToolTip(uint8_t level);

// The 256 entries "0".."255" of the design lists (mic volume, VOX levels, ...).
QStringList NumberEntries256();

}  // namespace k6
