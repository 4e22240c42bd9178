#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "k6/channels/ChRecordCodec.h"

namespace k6 {

// The channel grid's definition, section [ChInfo] of the settings file, one per language.
// Keys count from a base b (1000 simplified Chinese, 3000 traditional, 5000 English):
//   b row count, b+1 row height (twips), b+2 column count N, b+3 format string (captions),
//   b+100+i width of column i (twips), b+150+50×i+k descriptor row k of column i.
// Descriptor rows: 0 the column key (or an option's drop-down list), 1 choice count,
// 2 default value, 3+v the text of value v; a column's rows end at ItemEndMarker.
constexpr const char* kChInfoSection = "ChInfo";
constexpr const char* kItemEndMarker = "*EndOfThisItem*";
constexpr int kChInfoDescRows = 50;
constexpr int kChInfoWidthSlots = 51;
constexpr int kChInfoDescRowChoices = 1;
constexpr int kChInfoDescRowDefault = 2;
constexpr int kChInfoDescRowFirstText = 3;

// Keys in descriptor row 0 that give a column its fixed role.
inline const QString kKeyRxFre = QStringLiteral("RxFre");
inline const QString kKeyTxFre = QStringLiteral("TxFre");
inline const QString kKeyToneDec = QStringLiteral("CtcssDcsDec");
inline const QString kKeyToneEnc = QStringLiteral("CtcssDcsEnc");
inline const QString kKeyName = QStringLiteral("CHNAME");
inline const QString kKeyOffset = QStringLiteral("OFFSET");
bool IsFixedColumnKey(const QString& key);

struct ChInfoDefinition {
    int rowCount = 16;    // ChInfoRowCount, 0..256
    int rowHeight = 240;  // ChInfoRowHeight, twips
    int colCount = 9;     // ChInfoColCount, 0..20
    QString format = QStringLiteral("0|0|0|0|0|0|0|0|0|0");
    std::array<int, kChInfoWidthSlots> colWidths;                         // ChInfoColWidths, twips
    std::array<std::array<QString, kChInfoDescRows>, kChTableCols> cols;  // ChInfoCols [col][row]

    ChInfoDefinition() { colWidths.fill(1000); }
    // Descriptor row `row` of column `col`; "" outside 1..20 × 0..49.
    QString descriptor(int col, int row) const;
    QString key(int col) const { return descriptor(col, 0); }
    // Row 2 as an integer; nullopt when it is none.
    std::optional<int> defaultValue(int col) const;
    // Row 1 as an integer; nullopt when it is none.
    std::optional<int> choiceCount(int col) const;
    // Header captions of columns 0..N from the format string ("|" between columns, an
    // optional leading alignment sign "<", "^" or ">", row headings after ";" ignored).
    QStringList captions() const;
    // Option defaults for invalid channels: row 2 of columns 5..N, 0 where it is no integer.
    std::array<qint32, kChTableCols> optionDefaults() const;
};

// Base key of a language; a language outside 1..3 counts as 3.
int ChInfoBase(int language);
// Reads the definition of a language from a settings file. Counts are clamped so that no
// row reaches past the 256 channel records and no column past the channel table.
ChInfoDefinition ReadChInfoFrom(const QString& file, int language);

// The definition in use, and ReadChInfo: mends CurrentLanguage() and reads the definition of
// that language from SettingsFilePath().
ChInfoDefinition& ChInfo();
void ReadChInfo();

}  // namespace k6
