/*
 * Describes each text box's field in a table and converts between box text and stored bytes by the
 * field's codec. Text passes through StorableText, which drops what the codec cannot hold and cuts
 * the rest to capacity, before StoreTextField encodes it; LoadTextField is the way back. Both work
 * on the view TextTargetView picks, the flash image or the staged new code. If that view cannot
 * supply the field's range, a store does nothing and a load gives an empty text.
 */
#include "k6/settings/TextFields.h"

#include <algorithm>
#include <vector>

#include "k6/channels/NameCodec.h"
#include "k6/charset/CharCodeTable.h"
#include "k6/link/Images.h"
#include "k6/settings/SettingsState.h"

namespace k6 {
namespace {

constexpr int kAutodialEntries = 16;
constexpr uint16_t kAutodialBase = 0xE000;
constexpr int kKeypadLong = 16;
constexpr int kKeypadShort = 10;
constexpr int kMessageBytes = 32;
constexpr int kRdWrCodeBytes = 12;
// Two more than the code's own 12 bytes: storing a blank code also erases the two bytes behind it.
constexpr int kRdWrCodeBlankBytes = 14;
// The full size of NewRdWrCode, so a blank new code erases the whole staging array.
constexpr int kNewRdWrCodeBlankBytes = 16;
constexpr int kStunTypeMinLength = 3;

std::vector<TextField> buildTable() {
    using K = TextBoxKind;
    using C = TextCodec;
    using S = TextLoadStep;
    constexpr TextTarget F = TextTarget::Flash;
    std::vector<TextField> t = {
        {K::Pc, 4, F, 0xE100, kKeypadLong, C::Keypad, S::KeypadCodes},
        {K::Pc, 5, F, 0xE110, kKeypadLong, C::Keypad, S::KeypadCodes},
        {K::Pc, 6, F, 0xE120, kKeypadShort, C::Keypad, S::KeypadCodes},
        {K::Pc, 7, F, 0xE130, kKeypadShort, C::Keypad, S::KeypadCodes},
    };
    // Entry n starts at 0xE000 + 16 * n; entry 15 takes 0xE0F0 to 0xE0FF and ends right before the
    // field at 0xE100.
    for (int n = 0; n < kAutodialEntries; ++n)
        t.push_back({K::AutoMem, n, F, static_cast<uint16_t>(kAutodialBase + kKeypadLong * n), kKeypadLong,
                     C::Keypad, S::Autodial});
    // The last two values, where given, are the bytes to erase for a blank text and the index of
    // the partner box.
    const std::vector<TextField> rest = {
        {K::Pc, 2, F, 0xE610, kMessageBytes, C::RadioText, S::MessagesAndCodes},
        {K::Pc, 3, F, 0xE630, kMessageBytes, C::RadioText, S::MessagesAndCodes},
        {K::Pc, 8, F, kPowerOnMsg1Addr, kTextFieldPlaces, C::PowerOnMsg, S::MessagesAndCodes, 0, 9},
        {K::Pc, 9, F, kPowerOnMsg2Addr, kTextFieldPlaces, C::PowerOnMsg, S::MessagesAndCodes, 0, 8},
        {K::Pc, 10, F, kPowerOnCodeAddr, kTextFieldPlaces, C::PowerOnCode, S::MessagesAndCodes},
        {K::Pc, 11, F, kFullResetCodeAddr, kTextFieldPlaces, C::FullResetCode, S::MessagesAndCodes},
        {K::RdWrCode, 0, F, 0xE780, kRdWrCodeBytes, C::RadioText, S::MessagesAndCodes, kRdWrCodeBlankBytes},
        {K::NewRdWrCode, 0, TextTarget::NewRdWrCode, 0, kRdWrCodeBytes, C::RadioText, S::None,
         kNewRdWrCodeBlankBytes},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

QString trimmedRight(QString s) {
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

bool onlySpaces(const QString& s) {
    // all_of is true for an empty range, so an empty text counts as blank too.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}

// Keeps the characters that pass, up to `capacity` of them.
template <typename Keep>
QString keepWhere(const QString& text, int capacity, Keep keep) {
    // Only kept characters count towards the capacity: for digits and a capacity of 2, "1x23"
    // gives "12".
    QString out;
    for (QChar c : text) {
        if (out.size() >= capacity) break;
        if (keep(c)) out += c;
    }
    return out;
}

}  // namespace

std::span<const TextField> TextFieldTable() {
    // Built on the first call and kept until the program ends. Edit handlers hold references to
    // its elements, so the vector must not grow or be rebuilt.
    static const std::vector<TextField> table = buildTable();
    return table;
}

const TextField* FindTextField(TextBoxKind kind, int index) {
    for (const TextField& f : TextFieldTable())
        if (f.kind == kind && f.index == index) return &f;
    return nullptr;
}

int TextCapacity(const TextField& f) {
    // Radio text takes two bytes a character, so 32 bytes hold 16 and the 12-byte code holds 6;
    // the other codecs use one byte each.
    return f.codec == TextCodec::RadioText ? f.bytes / 2 : f.bytes;
}

QString StorableText(const TextField& f, const QString& typed) {
    const int capacity = TextCapacity(f);
    switch (f.codec) {
        case TextCodec::RadioText:
            return keepWhere(typed, capacity, [](QChar c) { return EncodeRadioChar(c) != kNoCharCode; });
        case TextCodec::Keypad:
            // Cleaned first and cut afterwards, so removed characters use up no places.
            return DelInvalidChar(typed).left(capacity);
        case TextCodec::PowerOnMsg: {
            const QStringList& alphabet = ValidCharTbl();
            return keepWhere(typed, capacity, [&](QChar c) { return alphabet.contains(QString(c)); });
        }
        case TextCodec::PowerOnCode:
        case TextCodec::FullResetCode:
            // Compares against ASCII digits because QChar::isDigit would also accept the digits of
            // other scripts.
            return keepWhere(typed, capacity, [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    return {};
}

void StoreTextField(const TextField& f, const QString& shown, ImageView target) {
    const auto field = target.range(f.addr, static_cast<std::size_t>(f.bytes));
    if (!field) return;
    switch (f.codec) {
        case TextCodec::RadioText:
            EncodeRadioText(shown, *field);
            // Must follow the encoding, since it overwrites the encoded spaces with the erased
            // value. Fields with blankBytes 0, such as the two messages, keep them.
            if (f.blankBytes > 0 && onlySpaces(shown))
                if (const auto blank = target.range(f.addr, static_cast<std::size_t>(f.blankBytes)))
                    std::fill(blank->begin(), blank->end(), ImageView::kErased);
            break;
        case TextCodec::Keypad: {
            const AsciiBuffer codes = KeypadTextToAscii(shown);
            // The loop runs over the field, not the buffer, so a 10-byte field takes just the
            // first ten codes.
            for (std::size_t i = 0; i < field->size(); ++i) (*field)[i] = static_cast<uint8_t>(codes[i]);
            break;
        }
        case TextCodec::PowerOnMsg: {
            NameCodeBuffer codes{};
            EncodeName(shown, kTextFieldPlaces, codes);
            for (std::size_t i = 0; i < field->size(); ++i) (*field)[i] = static_cast<uint8_t>(codes[i]);
            break;
        }
        case TextCodec::PowerOnCode:
        case TextCodec::FullResetCode: {
            const auto digits = EncodeDigitCode(shown);
            // The length copied is that of the encoded digits, so the field must be at least that
            // long.
            std::copy(digits.begin(), digits.end(), field->begin());
            break;
        }
    }
}

QString LoadTextField(const TextField& f, ImageView source) {
    const auto field = source.range(f.addr, static_cast<std::size_t>(f.bytes));
    if (!field) return {};
    switch (f.codec) {
        case TextCodec::RadioText:
            return trimmedRight(DecodeRadioText(*field));
        case TextCodec::Keypad: {
            AsciiBuffer codes;
            // A 10-byte field covers only the front of the buffer; the fill makes the places
            // behind it read as empty.
            codes.fill(kEmptyCode);
            std::copy(field->begin(), field->end(), codes.begin());
            return KeypadAsciiToText(codes);
        }
        case TextCodec::PowerOnMsg:
            return trimmedRight(DecodeName(*field));
        case TextCodec::PowerOnCode:
            return DecodePowerOnCode(*field);
        case TextCodec::FullResetCode:
            return DecodeFullResetCode(*field);
    }
    return {};
}

ImageView TextTargetView(TextTarget target) {
    // Addresses in the staged code count from the start of its own array, hence address 0 in its
    // table entry.
    return target == TextTarget::Flash ? FlashView() : ImageView(SettingsData().NewRdWrCode);
}

bool StunTypeEnabled(const QString& stunCode) {
    // Two characters leave the stun type disabled; the third enables it.
    return stunCode.size() >= kStunTypeMinLength;
}

}  // namespace k6
