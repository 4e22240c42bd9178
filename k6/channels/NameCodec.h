#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "k6/link/ImageView.h"

namespace k6 {

// The radio's one-byte name alphabet: the index is the character code. 0-9 digits, 10-35
// A-Z, 36-61 a-z, 62 space, 63-81 punctuation, 82-88 brackets and signs (83 a second
// space), 89 right arrow, 90 left arrow. 0xFF marks an empty position.
constexpr int kValidCharCount = 91;
constexpr uint8_t kEmptyCode = 0xFF;
constexpr int kSpaceCode = 62;

// Builds the alphabet (once at start-up); ValidCharTbl() builds it on first use as well.
void GetValidCharTbl();
const QStringList& ValidCharTbl();

// Text fields of the FLASH image that these codecs serve.
constexpr std::size_t kPhoneBookNumberBase = 0xE150;  // 25 × 16 bytes, key-pad ASCII
constexpr std::size_t kPhoneBookNumberSize = 16;
constexpr std::size_t kPhoneBookNameBase = 0xE2F0;  // 25 × 8 bytes, 7 used, alphabet codes
constexpr std::size_t kPhoneBookNameSize = 8;
constexpr int kPhoneBookEntries = 25;
constexpr std::size_t kPowerOnMsg1Addr = 0xE6D0;    // 7 bytes, alphabet codes
constexpr std::size_t kPowerOnMsg2Addr = 0xE6D7;    // 7 bytes, alphabet codes
constexpr std::size_t kPowerOnCodeAddr = 0xE6E0;    // 7 bytes, digit values
constexpr std::size_t kFullResetCodeAddr = 0xE717;  // 7 bytes, digit values
constexpr int kTextFieldPlaces = 7;
constexpr int kNameCodeBufferSize = 31;
constexpr int kAsciiBufSize = 16;

constexpr std::size_t PhoneBookNumberAddr(int entry) {
    return kPhoneBookNumberBase + kPhoneBookNumberSize * static_cast<std::size_t>(entry - 1);
}
constexpr std::size_t PhoneBookNameAddr(int entry) {
    return kPhoneBookNameBase + kPhoneBookNameSize * static_cast<std::size_t>(entry - 1);
}

using NameCodeBuffer = std::array<int16_t, kNameCodeBufferSize>;

// Name encoding of `places` positions (at most 31) into buf: the codes of the recognised
// characters among the first `places` characters (the text padded with spaces), in order,
// then one 255 for each dropped character; an empty text gives all 255. Positions from
// `places` on keep their contents.
void EncodeName(const QString& text, int places, NameCodeBuffer& buf);
// Name decoding: a code 0-90 gives its symbol, any other byte a space; no code 0-90 at all
// gives the empty text.
QString DecodeName(std::span<const uint8_t> codes);

// Digit-code fields (power-on code, full-reset code): digits of the first 7 characters, in
// order, as values 0-9; the rest 0xFF.
std::array<uint8_t, kTextFieldPlaces> EncodeDigitCode(const QString& text);
QString DecodePowerOnCode(std::span<const uint8_t> bytes);    // skips non-digits
QString DecodeFullResetCode(std::span<const uint8_t> bytes);  // stops at the first non-digit

// Key-pad ASCII (0-9, A-F, *, #, space) of 16 positions; 255 empty.
using AsciiBuffer = std::array<int16_t, kAsciiBufSize>;
AsciiBuffer KeypadTextToAscii(const QString& text);
QString KeypadAsciiToText(const AsciiBuffer& buf);
// The key-pad filter: digits and space pass, a-d become A-D, e/E/* give *, f/F/# give #,
// anything else is dropped.
QString DelInvalidChar(const QString& text);

// ---- The channel memory's buffers and the procedures over them.
NameCodeBuffer& ChNameCode();
NameCodeBuffer& PhoneBookNameCode();
AsciiBuffer& AsciiBuf();
QString& AsciiBufText();

void ChNameCharSol(const QString& text, int places);        // → ChNameCode
void PhoneBookCharToSave(const QString& text, int places);  // → PhoneBookNameCode
void TextToAscii(const QString& text);                      // → AsciiBuf
void AsciiToTxt();                                          // AsciiBuf → AsciiBufText

// The settings pages bind these to their boxes and grid cells.
QString PhoneBookCallIdShow(ImageView flash, int entry);  // entry 1..25
QString PhoneBookNameShow(ImageView flash, int entry);
void PowerOnMsgToSave(ImageView flash, const QString& msg1, const QString& msg2);
std::pair<QString, QString> ShowPowerOnMsg(ImageView flash);  // trailing spaces removed
void PowerOnCodeToSave(ImageView flash, const QString& text);
QString ShowPowerOnCode(ImageView flash);
void FullResetCodeToSave(ImageView flash, const QString& text);
QString ShowFullResetCode(ImageView flash);

}  // namespace k6
