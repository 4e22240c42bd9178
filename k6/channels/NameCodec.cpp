/*
 * Translates between text and the codes stored in the flash image for names, power-on messages,
 * digit codes and phone-book entries. Names go through an alphabet table whose index is the stored
 * code, digit codes store the values 0-9, and key-pad texts store ASCII. The converters work on
 * their arguments alone, apart from the shared alphabet; a second group runs them over buffers
 * kept in the program state, and the Show and Save functions tie them to fixed image addresses.
 */
#include "k6/channels/NameCodec.h"

#include "k6/state/ProgramState.h"

#include <algorithm>

namespace k6 {
namespace {

// Names are padded with this many spaces before encoding, so short names end in spaces.
constexpr int kNamePadding = 13;
// Narrowing this to a byte gives kEmptyCode, and it lies outside both the alphabet codes 0-90 and
// the key-pad characters.
constexpr int16_t kEmpty16 = 0xFF;

struct TextCodecState {
    QStringList validChars;
    NameCodeBuffer chNameCode{};
    NameCodeBuffer phoneBookNameCode{};
    AsciiBuffer asciiBuf{};
    QString asciiBufText;
};

TextCodecState& state() {
    return State().part<TextCodecState>();
}

QStringList buildAlphabet() {
    QStringList t;
    for (char c = '0'; c <= '9'; ++c) t << QString(QChar(c));
    for (char c = 'A'; c <= 'Z'; ++c) t << QString(QChar(c));
    for (char c = 'a'; c <= 'z'; ++c) t << QString(QChar(c));
    // The order is the storage format: 10 digits and 52 letters put this space at 62. Moving or
    // inserting an entry would change the meaning of names already stored.
    t << QStringLiteral(" ");
    // The second space holds code 83 so that the signs after it keep theirs. Encoding searches
    // from the front and therefore writes 62 for a space; 83 matters when decoding.
    for (const char* s : {"!", "#", "$", "%", "&", "(", ")", "*", "+", ",", "-", ".", "/",
                          ":", ";", "<", "=", ">", "?", "[", " ", "]", "_", "{", "|", "}"})
        t << QString::fromLatin1(s);
    t << QString(QChar(0x2192)) << QString(QChar(0x2190));
    return t;
}

int keypadCode(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode();
    const QChar up = c.toUpper();
    if (up >= u'A' && up <= u'F' && c.unicode() < 0x80) return up.unicode();
    if (c == u'*' || c == u'#' || c == u' ') return c.unicode();
    return kEmpty16;
}

}  // namespace

void GetValidCharTbl() {
    state().validChars = buildAlphabet();
}

const QStringList& ValidCharTbl() {
    if (state().validChars.isEmpty()) GetValidCharTbl();
    return state().validChars;
}

// p reads the text while j writes the codes, so recognised characters close up over dropped ones.
// As j never passes p, presetting position p to empty cannot erase a code already written. "A~B"
// in 4 places gives 10, 11, 62, 255: the ~ is dropped and one padding space follows.
void EncodeName(const QString& text, int places, NameCodeBuffer& buf) {
    const int n = std::clamp(places, 0, kNameCodeBufferSize);
    if (text.isEmpty()) {
        std::fill_n(buf.begin(), n, kEmpty16);
        return;
    }
    const QString padded = text + QString(kNamePadding, u' ');
    const QStringList& table = ValidCharTbl();
    int j = 0;
    for (int p = 0; p < n; ++p) {
        buf[static_cast<std::size_t>(p)] = kEmpty16;
        if (p >= padded.size()) continue;
        const int code = static_cast<int>(table.indexOf(QString(padded[p])));
        if (code < 0) continue;  // not in the alphabet: dropped
        buf[static_cast<std::size_t>(j++)] = static_cast<int16_t>(code);
    }
}

QString DecodeName(std::span<const uint8_t> codes) {
    const QStringList& table = ValidCharTbl();
    QString out;
    bool any = false;
    for (uint8_t b : codes) {
        if (b < kValidCharCount) {
            out += table[b];
            any = true;
        } else {
            out += u' ';
        }
    }
    // Without this, a field of seven 0xFF bytes would read as seven spaces instead of as no name.
    return any ? out : QString();
}

std::array<uint8_t, kTextFieldPlaces> EncodeDigitCode(const QString& text) {
    std::array<uint8_t, kTextFieldPlaces> out;
    out.fill(kEmptyCode);
    if (text.isEmpty()) return out;
    // Digits close up as well: "1a2" stores 1, 2 and then five 0xFF.
    std::size_t next = 0;
    for (QChar c : text.left(kTextFieldPlaces))
        if (c >= u'0' && c <= u'9') out[next++] = static_cast<uint8_t>(c.unicode() - u'0');
    return out;
}

// The bytes 1, 0xFF, 2 read as "12" here, but as "1" in DecodeFullResetCode.
QString DecodePowerOnCode(std::span<const uint8_t> bytes) {
    QString out;
    for (uint8_t b : bytes)
        if (b <= 9) out += QChar(u'0' + b);
    return out;
}

QString DecodeFullResetCode(std::span<const uint8_t> bytes) {
    QString out;
    for (uint8_t b : bytes) {
        if (b > 9) break;
        out += QChar(u'0' + b);
    }
    return out;
}

AsciiBuffer KeypadTextToAscii(const QString& text) {
    AsciiBuffer buf;
    buf.fill(kEmpty16);
    for (int i = 0; i < std::min<int>(text.size(), kAsciiBufSize); ++i)
        buf[static_cast<std::size_t>(i)] = static_cast<int16_t>(keypadCode(text[i]));
    return buf;
}

// Empty positions are skipped rather than shown as spaces, so '1', 255, '2' reads as "12".
QString KeypadAsciiToText(const AsciiBuffer& buf) {
    QString out;
    for (int16_t v : buf) {
        const bool digit = v >= '0' && v <= '9';
        const bool hexLetter = v >= 'A' && v <= 'F';
        if (digit || hexLetter || v == '*' || v == '#' || v == ' ') out += QChar(static_cast<char16_t>(v));
    }
    return out;
}

// Unlike keypadCode, which keeps E and F as letters, this turns them into key signs: "1b e"
// becomes "1B *".
QString DelInvalidChar(const QString& text) {
    QString out;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u' ') {
            out += c;
        } else if (c.unicode() < 0x80 && c.toUpper() >= u'A' && c.toUpper() <= u'D') {
            out += c.toUpper();
        } else if (c == u'*' || c == u'e' || c == u'E') {
            out += u'*';
        } else if (c == u'#' || c == u'f' || c == u'F') {
            out += u'#';
        }
    }
    return out;
}

NameCodeBuffer& ChNameCode() {
    return state().chNameCode;
}
NameCodeBuffer& PhoneBookNameCode() {
    return state().phoneBookNameCode;
}
AsciiBuffer& AsciiBuf() {
    return state().asciiBuf;
}
QString& AsciiBufText() {
    return state().asciiBufText;
}

// The result stays in the shared buffer until the next call, and positions from places on still
// hold what an earlier call left there.
void ChNameCharSol(const QString& text, int places) {
    EncodeName(text, places, ChNameCode());
}
void PhoneBookCharToSave(const QString& text, int places) {
    EncodeName(text, places, PhoneBookNameCode());
}
void TextToAscii(const QString& text) {
    AsciiBuf() = KeypadTextToAscii(text);
}
void AsciiToTxt() {
    AsciiBufText() = KeypadAsciiToText(AsciiBuf());
}

QString PhoneBookCallIdShow(ImageView flash, int entry) {
    if (entry < 1 || entry > kPhoneBookEntries) return {};
    const std::size_t addr = PhoneBookNumberAddr(entry);
    // This goes through the shared buffers, so a call replaces whatever TextToAscii left in
    // AsciiBuf. The 16 bytes of an entry fill that buffer exactly.
    for (std::size_t i = 0; i < kPhoneBookNumberSize; ++i) AsciiBuf()[i] = flash.u8(addr + i);
    AsciiToTxt();
    return AsciiBufText();
}

QString PhoneBookNameShow(ImageView flash, int entry) {
    if (entry < 1 || entry > kPhoneBookEntries) return {};
    // If the range yields nothing, the empty span decodes to the empty text.
    return DecodeName(flash.range(PhoneBookNameAddr(entry), kTextFieldPlaces).value_or(std::span<uint8_t>{}));
}

void PowerOnMsgToSave(ImageView flash, const QString& msg1, const QString& msg2) {
    NameCodeBuffer first{}, second{};
    EncodeName(msg1, kTextFieldPlaces, first);
    EncodeName(msg2, kTextFieldPlaces, second);
    // The two messages lie back to back, 0xE6D0 + 7 being 0xE6D7, so writing more than seven
    // places would run the first into the second.
    for (std::size_t i = 0; i < kTextFieldPlaces; ++i) {
        flash.setU8(kPowerOnMsg1Addr + i, static_cast<uint8_t>(first[i]));
        flash.setU8(kPowerOnMsg2Addr + i, static_cast<uint8_t>(second[i]));
    }
}

std::pair<QString, QString> ShowPowerOnMsg(ImageView flash) {
    // EncodeName stores padding spaces after a short message, so "HI" would come back with five
    // spaces behind it.
    auto trimmedRight = [](QString s) {
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    };
    return {trimmedRight(
                DecodeName(flash.range(kPowerOnMsg1Addr, kTextFieldPlaces).value_or(std::span<uint8_t>{}))),
            trimmedRight(
                DecodeName(flash.range(kPowerOnMsg2Addr, kTextFieldPlaces).value_or(std::span<uint8_t>{})))};
}

// An empty text sets the whole field to 0xFF, which ShowPowerOnCode reads back as empty.
void PowerOnCodeToSave(ImageView flash, const QString& text) {
    flash.write(kPowerOnCodeAddr, EncodeDigitCode(text));
}

QString ShowPowerOnCode(ImageView flash) {
    return DecodePowerOnCode(flash.range(kPowerOnCodeAddr, kTextFieldPlaces).value_or(std::span<uint8_t>{}));
}

void FullResetCodeToSave(ImageView flash, const QString& text) {
    flash.write(kFullResetCodeAddr, EncodeDigitCode(text));
}

QString ShowFullResetCode(ImageView flash) {
    return DecodeFullResetCode(
        flash.range(kFullResetCodeAddr, kTextFieldPlaces).value_or(std::span<uint8_t>{}));
}

}  // namespace k6
