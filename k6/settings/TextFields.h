#pragma once

#include <QString>

#include <cstdint>
#include <span>

#include "k6/link/ImageView.h"

namespace k6 {

// The free-text settings as one table: which box edits which bytes, in which stored form.
// The rules here are pure (no widgets); the window side (TextBoxes.h) walks the table.
//
//   0xE000 + 16n  autodial entry n (n = 0..15)    16 key-pad bytes, 0xFF after the text
//   0xE100 / 0xE110  PTT ID at the start / end    16 key-pad bytes
//   0xE120 / 0xE130  ID code / stun code          10 key-pad bytes (the 6 after them are not ours)
//   0xE610 / 0xE630  information messages 1 / 2   16 character codes, 2 bytes each, low byte first
//   0xE6D0 / 0xE6D7  power-on messages A / B      7 alphabet codes, 0xFF after the text
//   0xE6E0           power-on code                7 digit values, 0xFF after the digits
//   0xE717           full-reset code              7 digit values
//   0xE780           read/write code              6 character codes; blank: 14 bytes 0xFF
//   NewRdWrCode      new read/write code          6 character codes; blank: all 16 bytes 0xFF

enum class TextCodec {
    RadioText,      // 16-bit character codes; a position after the text holds code 0 (a space)
    Keypad,         // one key-pad ASCII byte per character
    PowerOnMsg,     // one alphabet code per character, spaces up to 7 characters
    PowerOnCode,    // one digit value per byte; the display skips every other byte
    FullResetCode,  // one digit value per byte; the display stops at the first other byte
};

enum class TextBoxKind { Pc, AutoMem, RdWrCode, NewRdWrCode };

// Which load step fills a box: the key-pad codes, the autodial list, or the messages and
// codes at the end of the load. The new read/write code is never loaded.
enum class TextLoadStep { KeypadCodes, Autodial, MessagesAndCodes, None };

// Where the bytes are: the FLASH image, or the staged new read/write code in program memory.
enum class TextTarget { Flash, NewRdWrCode };

struct TextField {
    TextBoxKind kind;
    int index;  // txtPc(index) or txtAutoMem(index); 0 for the two code boxes
    TextTarget target;
    uint16_t addr;
    int bytes;  // bytes of the field that a store writes
    TextCodec codec;
    TextLoadStep step;
    int blankBytes = 0;  // a blank text sets this many bytes from addr to 0xFF instead
    int partner = -1;    // txtPc(partner) is stored with this box (the two power-on messages)
};

// Every text field, in load order within each load step.
std::span<const TextField> TextFieldTable();
// The row of a box; nullptr when the box has no field (txtPc(0), txtPc(1)).
const TextField* FindTextField(TextBoxKind kind, int index);

// The most characters the box takes.
int TextCapacity(const TextField& f);

// What a box shows after the user's edit: every character its field cannot hold removed,
// inner and trailing spaces kept, at most TextCapacity characters. Key-pad boxes are filtered
// as the radio's key-pad allows (a-d become A-D, e/E give *, f/F give #).
QString StorableText(const TextField& f, const QString& typed);

// Writes the stored form of a text that StorableText has passed into the field.
void StoreTextField(const TextField& f, const QString& shown, ImageView target);

// What a load shows for the field's bytes; never fails, whatever the bytes.
QString LoadTextField(const TextField& f, ImageView source);

// The view of a field's bytes.
ImageView TextTargetView(TextTarget target);

// The stun type is offered only with a stun code of 3 characters or more, spaces included.
bool StunTypeEnabled(const QString& stunCode);

}  // namespace k6
