#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "k6/link/ImageView.h"

namespace k6 {

// How a parameter-page control's value sits in the image.
enum class AdjCodec {
    Bits,          // bits [lo, lo + width) of addr; other bits stay
    Offset80,      // whole byte = 0x80 + value; a byte below 0x80 loads as 0x8E
    Clamp15,       // whole byte = output level; a byte above 15 loads as 15
    PgaSplit,      // value bit 4 in bit 7 of addr, bits 0-3 in bits 4-7 of addr + 1
    ThresholdOdd,  // bits 7-13 of the word at addr; a write clears bits 14-15
    Reg5A,         // 3-bit field `index` of the word at addr; a write packs all five
    DigGain,       // bits 5-7 of addr (value mod 8) and bits 0-1 of addr + 1 (value div 8)
    EnableBit,     // bit `index` of addr; a write packs all eight boxes
    MindBaseCry,   // ticked: 00 00, else 28 2A at addr, addr + 1
    AfcOff,        // addr = 0x20; addr + 1 = 0x73 ticked, 0x53 unticked
    MenuRow,       // menu entry number, 0xFF for none
};

enum class AdjControl { Combo, Check, Scroll, MenuCell };

// One control of the parameter page. `count` is the number of values the control offers
// (list entries, scroll maximum + 1, 2 for a check box).
struct AdjField {
    const char* name;
    int index;
    AdjControl control;
    uint16_t addr;
    uint8_t lo, width;
    AdjCodec codec;
    int count;
};

// Every control of the page, in the order the loader fills them.
std::span<const AdjField> AdjMoreFields();
const AdjField* FindAdjField(const char* name, int index);

// Reads the value of a control's sibling of the same array (for the packed fields); -1 when
// the sibling has no selection.
using AdjSibling = std::function<int(int index)>;

// Writes `value` into the field's bits. Returns false and writes nothing when a packed field
// has a sibling without a selection or the value does not fit.
bool StoreAdjField(const AdjField& f, int value, const ImageView& img, const AdjSibling& sibling = {});

// The value the control shows for the image, normalising the bytes that have a fixed
// replacement. A menu row whose byte names no entry of a list of `menuNames` names loads
// as -1 (empty cell) and stays as it is.
int LoadAdjField(const AdjField& f, const ImageView& img, int menuNames = 0);

// The register defaults of the two "默认" buttons.
void StoreReg34Default(const ImageView& img);
void StoreReg65Default(const ImageView& img);

}  // namespace k6
