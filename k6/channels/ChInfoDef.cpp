/*
 * Loads the channel grid's layout for one language from the settings file and answers questions
 * about it. ReadChInfo settles the language and replaces the shared definition with what
 * ReadChInfoFrom builds. The query methods work on the stored descriptor texts each time they are
 * called, turning them into numbers, so a malformed entry surfaces as nullopt or a default rather
 * than as a failed load.
 */
#include "k6/channels/ChInfoDef.h"

#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

#include <algorithm>

namespace k6 {
namespace {

// Longest values taken, in characters (the profile read's size is one more).
constexpr int kCountLength = 4;
constexpr int kWidthLength = 9;
constexpr int kFormatLength = 199;
constexpr int kDescriptorLength = 99;
constexpr int kMaxTwips = 32767;

constexpr int kKeyRowCount = 0, kKeyRowHeight = 1, kKeyColCount = 2, kKeyFormat = 3;
// Each column owns 50 consecutive keys. In English, row 4 of column 2 is key 5000 + 150 + 50×2 + 4
// = 5254.
constexpr int kKeyWidths = 100, kKeyColumns = 150, kKeysPerColumn = 50;

std::optional<int> toInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

bool IsFixedColumnKey(const QString& key) {
    return key == kKeyRxFre || key == kKeyTxFre || key == kKeyToneDec || key == kKeyToneEnc ||
           key == kKeyName || key == kKeyOffset;
}

QString ChInfoDefinition::descriptor(int col, int row) const {
    // Column 0 has no descriptors. The empty text returned for it, or for any position out of
    // range, becomes nullopt in toInt.
    if (col < 1 || col >= kChTableCols || row < 0 || row >= kChInfoDescRows) return {};
    return cols[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

std::optional<int> ChInfoDefinition::defaultValue(int col) const {
    return toInt(descriptor(col, kChInfoDescRowDefault));
}
std::optional<int> ChInfoDefinition::choiceCount(int col) const {
    return toInt(descriptor(col, kChInfoDescRowChoices));
}

// "<CH|^RX|TX;1|2" gives "CH", "RX", "TX". Only one sign is taken off, so a second one stays part
// of the caption.
QStringList ChInfoDefinition::captions() const {
    const QString heads = format.section(u';', 0, 0);
    QStringList out = heads.split(u'|');
    for (QString& c : out)
        if (!c.isEmpty() && (c[0] == u'<' || c[0] == u'^' || c[0] == u'>')) c.remove(0, 1);
    return out;
}

// Entries below column 5 or above colCount stay 0. The extra bound keeps the index inside the
// array even if colCount was set by hand.
std::array<qint32, kChTableCols> ChInfoDefinition::optionDefaults() const {
    std::array<qint32, kChTableCols> d{};
    for (int i = kColFirstOption; i <= colCount && i < kChTableCols; ++i)
        d[static_cast<std::size_t>(i)] = defaultValue(i).value_or(0);
    return d;
}

int ChInfoBase(int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return 1000;
        case kLangTraditionalChinese:
            return 3000;
        default:
            return 5000;
    }
}

ChInfoDefinition ReadChInfoFrom(const QString& file, int language) {
    const int b = ChInfoBase(language);
    const QString section = QString::fromLatin1(kChInfoSection);
    auto number = [&](int key, const char* fallback, int length) {
        // The reader's size counts one more than the longest text, hence length + 1.
        return ReadProfileNumber(section, QString::number(key), QString::fromLatin1(fallback), length + 1,
                                 file);
    };
    auto text = [&](int key, const QString& fallback, int length) {
        return ReadProfileString(section, QString::number(key), fallback, length + 1, file);
    };

    ChInfoDefinition def;
    // A record past channel 256 would overwrite the name slots, a column past 20 the table.
    def.rowCount = std::clamp(number(b + kKeyRowCount, "16", kCountLength), 0, kChannelCount);
    def.rowHeight = std::clamp(number(b + kKeyRowHeight, "240", kCountLength), 0, kMaxTwips);
    def.colCount = std::clamp(number(b + kKeyColCount, "9", kCountLength), 0, kChTableLastCol);
    def.format = text(b + kKeyFormat, def.format, kFormatLength);
    // Column 0, the label column, has a width too, so this loop starts at 0 while the descriptors
    // start at 1. It relies on colCount being clamped already.
    for (int i = 0; i <= def.colCount; ++i)
        def.colWidths[static_cast<std::size_t>(i)] =
            std::clamp(number(b + kKeyWidths + i, "1000", kWidthLength), 0, kMaxTwips);

    const QString marker = QString::fromLatin1(kItemEndMarker);
    for (int i = 1; i <= def.colCount; ++i) {
        for (int k = 0;; ++k) {
            // A key that is absent falls back to "0", which is not the marker, so gaps do not end
            // a column.
            const QString value =
                text(b + kKeyColumns + kKeysPerColumn * i + k, QStringLiteral("0"), kDescriptorLength);
            // The marker itself is not stored; rows after it stay empty.
            if (value == marker) break;
            // A column without its end marker within 50 rows ends the reading altogether.
            if (k >= kChInfoDescRows) return def;
            // Safe to index because k is below 50 here and i is at most 20.
            def.cols[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = value;
        }
    }
    return def;
}

ChInfoDefinition& ChInfo() {
    return State().part<ChInfoDefinition>();
}

void ReadChInfo() {
    int& language = CurrentLanguage();
    // The reference writes the mended value back, so the rest of the program sees the same
    // language as the grid.
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    // The definition is built afresh and then assigned whole, so no descriptor of the previous
    // language survives.
    ChInfo() = ReadChInfoFrom(SettingsFilePath(), language);
}

}  // namespace k6
