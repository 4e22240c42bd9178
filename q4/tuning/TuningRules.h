#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace q4 {

// ---- Tuning window --------------------------------------------------------------------------

// The window's three fixed bands in MHz, independent of the radio's band limits.
struct TuningBand {
    int16_t lower;
    int16_t upper;
};
constexpr std::array<TuningBand, 3> kTuningBands{{{400, 490}, {136, 174}, {220, 260}}};
constexpr int kTuningBandCount = 3;

// The splitter's left edge, in twips, kept at least 2060 from either side of the window.
int ClampSplitter(int left, int windowWidth);

// ---- Band-limit page ------------------------------------------------------------------------

// GridFreqSet rows 1-4 hold the bands RX UHF, TX UHF, RX VHF, TX VHF; column 1 MIN, 2 MAX.
constexpr int kFreqSetMinCol = 1;
constexpr int kFreqSetMaxCol = 2;

struct FreqSetEntry {
    QString text;   // what the cell shows afterwards
    bool modified;  // the entry counts as an edit
};
// An entry typed into the MIN or MAX cell of `row`: empty or unchanged text keeps the old text;
// else the value is rounded and brought into the row's range, and kept only when the row's MIN
// stays below its MAX (`otherCell` is the row's other limit).
FreqSetEntry ValidateFreqSetEntry(int row, int col, const QString& typed, const QString& oldText,
                                  const QString& otherCell);

// ---- Gain page ------------------------------------------------------------------------------

// GainTable: step bytes 0xEE0 + 2m (input) and 0xEE1 + 2m (output), m = 0-7; fine values as
// big-endian words at 0xEF0 + 2i, i = 0-6.
constexpr int kGainStepBase = 0x0EE0;
constexpr int kGainFineBase = 0x0EF0;
constexpr int kGainStepLists = 8;
constexpr int kGainFineCount = 7;
constexpr int kToneTxLevel = 5;  // the fine value kept to 11 bits
constexpr int kGainStepCount = 8;

constexpr int GainInputAddress(int m) {
    return kGainStepBase + 2 * m;
}
constexpr int GainOutputAddress(int m) {
    return kGainStepBase + 2 * m + 1;
}
constexpr int GainFineAddress(int i) {
    return kGainFineBase + 2 * i;
}
// A stored step outside the lists shows their first item.
constexpr int GainStepIndex(uint8_t stored) {
    return stored < kGainStepCount ? stored : 0;
}
constexpr int GainFineMax(int i) {
    return i == kToneTxLevel ? 2047 : 16383;
}
// The value a fine box shows for its two bytes.
int GainFineValue(int i, uint8_t hi, uint8_t lo);
// A box's text on leaving it: rounded, cut to the box's largest value.
int GainFineLimited(int i, const QString& text);
// The up-down step, wrapping at both ends.
int GainFineStep(int i, int value, bool up);
QStringList GainInputItems();
QStringList GainOutputItems();

// ---- Band pages -----------------------------------------------------------------------------

// TunGrid b: row 1 low power, row 2 high power, row 3 squelch; columns 1-3 Low, Mid, High.
int TunCellAddress(int band, int row, int col);
int VoiceSwingAddress(int band, bool narrow);
// QTDevGrid b: one column per 10-MHz slice; rows 1-10 QT tone groups, row 11 DQT.
constexpr int kQtRows = 10;
constexpr int kDqtRow = 11;
int DevColumnCount(int band);
int QtDevAddress(int band, int col, int row);
int DqtAddress(int band, int col);
// The slice column headers ("400-409", ...) of a band from its limits.
QStringList DevColumnHeaders(int lower, int upper, int maxColumns);

// An entry of a band page's cells or voice-swing boxes as the byte it stores: rounded, above 255
// becomes 255, empty or no number becomes 0.
int TunEntryValue(const QString& text);

}  // namespace q4
