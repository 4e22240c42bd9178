/*
 * Translates between the parameter page's controls and the image bytes behind them. BuildFields
 * lists one AdjField per control, and AdjMoreFields builds that table once and hands it out.
 * StoreAdjField and LoadAdjField both switch on the field's codec, so a new codec needs a case in
 * each and the two must stay inverse. Several controls share a byte or word, so their bit ranges
 * must not overlap, and the packed codecs ask a sibling callback for the other controls of their
 * array.
 */
#include "k6/alignment/AdjMoreFields.h"

#include <cstring>
#include <vector>

namespace k6 {
namespace {

using C = AdjCodec;
using K = AdjControl;

std::vector<AdjField> BuildFields() {
    std::vector<AdjField> t;
    auto add = [&t](const char* name, int index, K control, int addr, int lo, int width, C codec, int count) {
        t.push_back({name, index, control, static_cast<uint16_t>(addr), static_cast<uint8_t>(lo),
                     static_cast<uint8_t>(width), codec, count});
    };
    for (int i = 0; i < 31; ++i) add("cboSqlWide", i, K::Combo, 0xF840 + i, 0, 8, C::Bits, 256);
    for (int i = 0; i < 31; ++i) add("cboSqlNarrow", i, K::Combo, 0xF860 + i, 0, 8, C::Bits, 256);
    // Deviation pairs per band b, wide then narrow.
    static const char* const kDev[3][2] = {{"hscWideDev134174", "hscNarrowDev134174"},
                                           {"hscWideDev200260", "hscNarrowDev200260"},
                                           {"hscWideDev400520", "hscNarrowDev400520"}};
    // Band 2 narrow starts at 0xE800 + 8 + 2 = 0xE80A: index 0 fills that byte, index 1 takes bits
    // 0-4 of 0xE80B. The top three bits of these odd bytes belong to cboCdVoiSub below.
    for (int b = 0; b < 3; ++b) {
        for (int w = 0; w < 2; ++w) {
            add(kDev[b][w], 0, K::Scroll, 0xE800 + 4 * b + 2 * w, 0, 8, C::Bits, 256);
            add(kDev[b][w], 1, K::Scroll, 0xE801 + 4 * b + 2 * w, 0, 5, C::Bits, 32);
        }
    }
    for (int i = 0; i < 6; ++i) add("cboCdVoiSub", i, K::Combo, 0xE801 + 2 * i, 5, 3, C::Bits, 8);
    add("cboRxResp42L", 0, K::Combo, 0xE817, 0, 8, C::Bits, 256);
    add("cboRxResp42H", 0, K::Combo, 0xE818, 0, 8, C::Bits, 256);
    add("cboRxResp43L", 0, K::Combo, 0xE819, 0, 8, C::Bits, 256);
    add("cboRxResp43H", 0, K::Combo, 0xE81A, 0, 8, C::Bits, 256);
    add("cboVoiceGainTx41H", 0, K::Combo, 0xE81B, 0, 7, C::Bits, 128);
    add("cboGainTx44H", 0, K::Combo, 0xE81C, 0, 4, C::Bits, 16);
    // Takes bit 7 of 0xE81B and bits 4-7 of 0xE81C, which the two entries above leave free.
    add("cboPgaGain0AH", 0, K::Combo, 0xE81B, 0, 0, C::PgaSplit, 32);
    add("cboVoiceGainRx41H", 0, K::Combo, 0xE84B, 0, 8, C::Offset80, 128);
    add("chkOffMindBaseCry", 0, K::Check, 0xE843, 0, 0, C::MindBaseCry, 2);
    add("chkOffAfcFunc", 0, K::Check, 0xE845, 0, 0, C::AfcOff, 2);
    add("chkReg34_Interval_Dr", 0, K::Check, 0xE842, 7, 1, C::Bits, 2);
    add("chkReg34_Tone_Step_Dr", 0, K::Check, 0xE842, 6, 1, C::Bits, 2);
    add("chkReg34_Limit_Sel", 0, K::Check, 0xE842, 5, 1, C::Bits, 2);
    add("cboReg34_Over_Th_Sel", 0, K::Combo, 0xE842, 2, 3, C::Bits, 8);
    // Spans bits 5-7 of 0xE841 and bits 0-1 of 0xE842, the bits its Reg34 neighbours in both bytes
    // leave free.
    add("cboReg34_Dig_Gain", 0, K::Combo, 0xE841, 0, 0, C::DigGain, 32);
    add("cboReg34_Agc_Thd", 0, K::Combo, 0xE841, 0, 5, C::Bits, 32);
    add("cboReg65H_Weak_Wide", 0, K::Combo, 0xE848, 4, 3, C::Bits, 8);
    add("cboReg65H_Strong_Wide", 0, K::Combo, 0xE848, 1, 3, C::Bits, 8);
    add("cboReg65H_Weak_Narr", 0, K::Combo, 0xE84A, 4, 3, C::Bits, 8);
    add("cboReg65H_Strong_Narr", 0, K::Combo, 0xE84A, 1, 3, C::Bits, 8);
    add("chkSoftMute", 0, K::Check, 0xE840, 3, 1, C::Bits, 2);
    add("cboMuteTime", 0, K::Combo, 0xE840, 4, 4, C::Bits, 16);
    add("cboSoftMuteGain", 0, K::Combo, 0xE840, 0, 3, C::Bits, 8);
    for (int i = 0; i < 5; ++i) add("cboReg5A", i, K::Combo, 0xE832, 0, 0, C::Reg5A, 8);
    // Thresholds pair up in words: j = 0 and j = 1 share the word at 0xE820, j = 16 and j = 17 the
    // one at 0xE830.
    for (int j = 0; j < 18; ++j) {
        if (j % 2 == 0)
            add("cboSqlThreshold", j, K::Combo, 0xE820 + j, 0, 7, C::Bits, 128);
        else
            add("cboSqlThreshold", j, K::Combo, 0xE81F + j, 0, 0, C::ThresholdOdd, 128);
    }
    for (int i = 0; i < 8; ++i) add("chkEnableSqlCacl", i, K::Check, 0xE81E, i, 1, C::EnableBit, 2);
    for (int j = 0; j < 17; ++j) add("cboBatVoltPara", j, K::Combo, 0xE907 + j, 0, 8, C::Bits, 256);
    for (int j = 0; j < 3; ++j) add("cboRda1846SPwrOutput", j, K::Combo, 0xE900 + j, 0, 8, C::Clamp15, 16);
    for (int j = 0; j < 4; ++j) add("cboTimeTone", j, K::Combo, 0xE92B + j, 0, 8, C::Bits, 256);
    for (int r = 1; r <= 99; ++r) add("vsfgGridMenu", r, K::MenuCell, 0xEA7F + r, 0, 8, C::MenuRow, 256);
    return t;
}

}  // namespace

std::span<const AdjField> AdjMoreFields() {
    // Built on first use and not changed afterwards, so pointers from FindAdjField stay valid.
    static const std::vector<AdjField> fields = BuildFields();
    return fields;
}

const AdjField* FindAdjField(const char* name, int index) {
    for (const AdjField& f : AdjMoreFields())
        if (f.index == index && std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

bool StoreAdjField(const AdjField& f, int value, const ImageView& img, const AdjSibling& sibling) {
    if (f.codec == C::MenuRow) {
        // "无" (0) or no pick clears the row; entry n stands for menu number n - 1.
        if (value >= f.count) return false;
        return img.setU8(f.addr, value <= 0 ? 0xFF : static_cast<uint8_t>(value - 1));
    }
    // Bounds the value before the casts below narrow it.
    if (value < 0 || value >= f.count) return false;
    switch (f.codec) {
        case C::Bits:
            return img.setBits(f.addr, f.lo, f.width, static_cast<unsigned>(value));
        case C::Offset80:
            return img.setU8(f.addr, static_cast<uint8_t>(0x80 + value));
        case C::Clamp15:
            return img.setU8(f.addr, static_cast<uint8_t>(value));
        case C::PgaSplit:
            // Checked up front so that a pair of bytes at the image's edge is not half written.
            if (!img.contains(f.addr, 2)) return false;
            // Value 21 sets bit 7 and puts 5 in the upper four bits of the next byte.
            img.setBits(f.addr, 7, 1, value >= 16 ? 1u : 0u);
            return img.setBits(f.addr + 1, 4, 4, static_cast<unsigned>(value & 0x0F));
        case C::ThresholdOdd:
            if (!img.contains(f.addr, 2)) return false;
            // Value 77 stores 38 here and its low bit, 1, in bit 7 of addr.
            img.setU8(f.addr + 1, static_cast<uint8_t>(value / 2));
            return img.setBits(f.addr, 7, 1, static_cast<unsigned>(value & 1));
        case C::Reg5A: {
            unsigned word = 0;
            // Packs from index 4 down so that index 0 ends in bits 0-2: 2 at index 4, 1 at index 0
            // and 0 between give 2 * 4096 + 1 = 0x2001. A missing callback counts as a sibling
            // without a selection, which ends the store before anything is written.
            for (int i = 4; i >= 0; --i) {
                const int v = i == f.index ? value : (sibling ? sibling(i) : -1);
                if (v < 0 || v > 7) return false;
                word = word * 8 + static_cast<unsigned>(v);
            }
            return img.setU16le(f.addr, static_cast<uint16_t>(word));
        }
        case C::DigGain:
            if (!img.contains(f.addr, 2)) return false;
            // Value 19 splits into 3 for bits 5-7 and 2 for the next byte.
            img.setBits(f.addr, 5, 3, static_cast<unsigned>(value % 8));
            return img.setBits(f.addr + 1, 0, 2, static_cast<unsigned>(value / 8));
        case C::EnableBit: {
            unsigned byte = 0;
            for (int i = 0; i < 8; ++i) {
                const int v = i == f.index ? value : (sibling ? sibling(i) : -1);
                // A box of unknown state keeps its bit.
                const unsigned bit = v < 0 ? img.bits(f.addr, i, 1) : (v ? 1u : 0u);
                byte |= bit << i;
            }
            return img.setU8(f.addr, static_cast<uint8_t>(byte));
        }
        case C::MindBaseCry:
            return img.setU16le(f.addr, value ? 0x0000 : 0x2A28);
        case C::AfcOff:
            return img.setU16le(f.addr, value ? 0x7320 : 0x5320);
        case C::MenuRow:
            break;
    }
    return false;
}

// Reads a field back with the inverse of its store. Offset80 and Clamp15 also write the image when
// they meet a byte out of range, so loading can change it.
int LoadAdjField(const AdjField& f, const ImageView& img, int menuNames) {
    const uint8_t b = img.u8(f.addr);
    switch (f.codec) {
        case C::Bits:
            return img.bits(f.addr, f.lo, f.width);
        case C::Offset80:
            if (b < 0x80) {
                img.setU8(f.addr, 0x8E);
                return 0x0E;
            }
            return b - 0x80;
        case C::Clamp15:
            if (b > 15) {
                img.setU8(f.addr, 15);
                return 15;
            }
            return b;
        case C::PgaSplit:
            return (img.u8(f.addr + 1) >> 4) + ((b & 0x80) ? 16 : 0);
        case C::ThresholdOdd:
            // Ignores bits 6-7 of the high byte; 38 there and a set bit 7 in addr give 77 again.
            return ((img.u8(f.addr + 1) << 1) & 0x7F) + (b >> 7);
        case C::Reg5A:
            return (img.u16le(f.addr) >> (3 * f.index)) & 7;
        case C::DigGain:
            return (img.u8(f.addr + 1) & 3) * 8 + (b >> 5);
        case C::EnableBit:
            return img.bits(f.addr, f.lo, 1);
        case C::MindBaseCry:
            // Both bytes must match; any other pair shows as unticked.
            return b == 0 && img.u8(f.addr + 1) == 0 ? 1 : 0;
        case C::AfcOff:
            return b == 0x20 && img.u8(f.addr + 1) == 0x73 ? 1 : 0;
        case C::MenuRow:
            // A byte without a name shows an empty cell and stays: only a user's edit writes it.
            return b < menuNames ? b + 1 : -1;
    }
    return 0;
}

// Low byte first, this puts 0x86 at 0xE841 and 0x29 at 0xE842, so cboReg34_Agc_Thd loads as 6 and
// cboReg34_Dig_Gain as 1 * 8 + 4 = 12.
void StoreReg34Default(const ImageView& img) {
    img.setU16le(0xE841, 0x2986);
}

// The high bytes put 0x24 at 0xE848 and 0xE84A, so the four cboReg65H combos load as 2.
void StoreReg65Default(const ImageView& img) {
    img.setU16le(0xE847, 0x248A);
    img.setU16le(0xE849, 0x2494);
}

}  // namespace k6
