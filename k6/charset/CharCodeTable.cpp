#include "k6/charset/CharCodeTable.h"
#include "k6/state/ProgramState.h"

#include <algorithm>
#include <array>
#include <vector>

namespace k6 {
namespace {

constexpr int kAsciiLast = 127;
constexpr int kUtf16Units = 0x10000;

// A range of codes that one fill step stores, in ascending order.
struct FillRange {
    int first;
    int last;
};

// The fill steps in their fixed order. The first step stores the ASCII block and the first
// ideographs (the first two ranges); each later step stores the next 2500 codes, the
// last one up to the highest code. Codes 128..999 belong to no step and stay empty.
constexpr FillRange kFillSteps[] = {
    {0, kAsciiLast}, {1000, 3371},   {3372, 5871},   {5872, 8371},   {8372, 10871},
    {10872, 13371},  {13372, 15871}, {15872, 18371}, {18372, 20871}, {20872, kCharCodeLast},
};

// Every entry is one UTF-16 unit and no entry is NUL, so one fixed array of units holds the table
// (0 for an empty entry) and decoded entries point into it instead of each owning a copy. It lives
// as long as the program; the state says whether it has been built since the last reset.
std::array<QChar, kCharCodeCount>& Units() {
    static std::array<QChar, kCharCodeCount> units{};
    return units;
}

struct CharCodes {
    bool built = false;
    // Lowest code per UTF-16 unit, built with the table so an encode needs no search.
    std::vector<RadioCharCode> codeOfUnit = std::vector<RadioCharCode>(kUtf16Units, kNoCharCode);
};

CharCodes& Codes() {
    return State().part<CharCodes>();
}

// The radio shows a space for the control codes, for 34 (the double quote has no code of its own)
// and for 127.
QChar EntryOf(int code) {
    if (code <= kAsciiLast) {
        if (code < 0x20 || code == '"' || code == kAsciiLast) return QChar(u' ');
        return QChar(static_cast<char16_t>(code));
    }
    return QChar(static_cast<char16_t>(kFirstIdeograph + (code - kFirstIdeographCode)));
}

void RebuildCodeIndex() {
    auto& codes = Codes().codeOfUnit;
    std::fill(codes.begin(), codes.end(), kNoCharCode);
    const auto& units = Units();
    // Downwards, so that the lowest code of an entry that repeats (the space) is the one kept.
    for (int code = kCharCodeLast; code >= 0; --code) {
        const QChar unit = units[static_cast<size_t>(code)];
        if (!unit.isNull()) codes[unit.unicode()] = static_cast<RadioCharCode>(code);
    }
}

}  // namespace

CharCodeEntries CharCodeTable() {
    CharCodeEntries entries;
    for (int code = 0; code <= kCharCodeLast; ++code)
        entries[static_cast<size_t>(code)] = DecodeRadioChar(static_cast<RadioCharCode>(code));
    return entries;
}

void BuildCharCodeTable() {
    // One unit per entry rather than one string: at start-up, touching the memory of 21,902
    // strings cost more than everything else the table does.
    auto& units = Units();
    for (const FillRange& step : kFillSteps)
        for (int code = step.first; code <= step.last; ++code)
            units[static_cast<size_t>(code)] = EntryOf(code);
    Codes().built = true;
    RebuildCodeIndex();
}

QString DecodeRadioChar(RadioCharCode code) {
    if (code > kCharCodeLast || !Codes().built) return {};
    const QChar& unit = Units()[code];
    return unit.isNull() ? QString() : QString::fromRawData(&unit, 1);
}

RadioCharCode EncodeRadioChar(QChar ch) {
    return Codes().codeOfUnit[ch.unicode()];
}

QString DecodeRadioText(std::span<const uint8_t> field) {
    QString text;
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
        text += DecodeRadioChar(static_cast<RadioCharCode>(field[i + 1] << 8 | field[i]));
    }
    return text;
}

void EncodeRadioText(const QString& text, std::span<uint8_t> field) {
    const size_t positions = field.size() / 2;
    for (size_t i = 0; i < positions; ++i) {
        const RadioCharCode code = i < static_cast<size_t>(text.size())
                                       ? EncodeRadioChar(text.at(static_cast<qsizetype>(i)))
                                       : EncodeRadioChar(QChar(u' '));
        field[2 * i] = static_cast<uint8_t>(code & 0xFF);
        field[2 * i + 1] = static_cast<uint8_t>(code >> 8);
    }
}

}  // namespace k6
