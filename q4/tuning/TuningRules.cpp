/*
 * Turns typed text and stored bytes of the tuning window into allowed values, and grid cells into
 * image addresses, without touching controls or the image. Typed numbers go through RoundedValue,
 * then through the limits of their field. The address functions look up kBandTables and give -1
 * for a cell the band does not have.
 */
#include "q4/tuning/TuningRules.h"

#include <algorithm>
#include <cmath>

namespace q4 {
namespace {

constexpr int kSplitterMargin = 2060;  // twips

// VB's Val of a digit text, rounded half to even as its integer conversion does.
int RoundedValue(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return 0;
    // Limiting the value first keeps the conversion to int in range; 2.5 becomes 2 and 3.5 becomes
    // 4.
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// Row rules of the band-limit grid: {below, raisedTo, above, cutTo}.
struct FreqRowRule {
    int below, raisedTo, above, cutTo;
};
constexpr FreqRowRule kFreqRowRules[4] = {
    {220, 400, 520, 520},  // RX UHF
    {220, 400, 490, 490},  // TX UHF
    {136, 136, 260, 174},  // RX VHF: an entry above 260 falls back to 174
    {136, 136, 260, 174},  // TX VHF
};

// Per band: power base, squelch base, voice-swing base, QT base, DQT base, slice columns.
struct BandTables {
    int power, squelch, voiceSwing, qt, dqt, columns;
};
constexpr BandTables kBandTables[kTuningBandCount] = {
    {0xFDC, 0xFEE, 0xFF7, 0xF00, 0xF5A, 9},
    {0xFE2, 0xFF1, 0xFF9, 0xF63, 0xFD1, 5},
    {0xFE8, 0xFF4, 0xFFB, 0xFA9, 0xFD8, 4},
};

bool ValidBand(int band) {
    return band >= 0 && band < kTuningBandCount;
}

}  // namespace

// The lower bound is applied last and so wins in a window too narrow for both. At width 11745 the
// result lies between 2060 and 9685.
int ClampSplitter(int left, int windowWidth) {
    if (left >= windowWidth - kSplitterMargin) left = windowWidth - kSplitterMargin;
    if (left < kSplitterMargin) left = kSplitterMargin;
    return left;
}

FreqSetEntry ValidateFreqSetEntry(int row, int col, const QString& typed, const QString& oldText,
                                  const QString& otherCell) {
    if (typed == oldText || typed.isEmpty() || row < 1 || row > 4) return {oldText, false};
    const FreqRowRule& rule = kFreqRowRules[row - 1];
    int v = RoundedValue(typed);
    if (v < rule.below)
        v = rule.raisedTo;
    else if (v > rule.above)
        v = rule.cutTo;
    // An empty or unreadable other cell counts as 0, so a MIN is refused against it and a MAX
    // accepted. In row 1 a typed 100 becomes 400, which is refused as MIN if MAX is 400.
    const int other = RoundedValue(otherCell);
    const bool ordered = col == kFreqSetMinCol ? v < other : other < v;
    if (!ordered) return {oldText, false};
    return {QString::number(v), true};
}

int GainFineValue(int i, uint8_t hi, uint8_t lo) {
    if (i == kToneTxLevel) return hi >= 0x08 ? 0x700 + lo : hi * 256 + lo;
    // Only the high byte is capped; the low one is kept, so 0x45 0x12 shows 0x3F12.
    return hi >= 0x40 ? 0x3F00 + lo : hi * 256 + lo;
}

int GainFineLimited(int i, const QString& text) {
    return std::clamp(RoundedValue(text), 0, GainFineMax(i));
}

int GainFineStep(int i, int value, bool up) {
    const int max = GainFineMax(i);
    value = std::clamp(value, 0, max);
    if (up) return value >= max ? 0 : value + 1;
    return value <= 0 ? max : value - 1;
}

QStringList GainInputItems() {
    QStringList items{QStringLiteral("0db")};
    for (int k = 1; k < kGainStepCount; ++k) items << QString::number(3.2 * k, 'f', 1) + QStringLiteral("db");
    return items;
}

QStringList GainOutputItems() {
    // Eight items, like the inputs: Mute, -19.2db to -3.2db in steps of 3.2, then 0db.
    QStringList items{QStringLiteral("Mute")};
    for (int k = 1; k < kGainStepCount - 1; ++k)
        items << QString::number(3.2 * k - 22.4, 'f', 1) + QStringLiteral("db");
    items << QStringLiteral("0db");
    return items;
}

int TunCellAddress(int band, int row, int col) {
    if (!ValidBand(band) || row < 1 || row > 3 || col < 1 || col > 3) return -1;
    const BandTables& t = kBandTables[band];
    if (row == 3) return t.squelch + col - 1;
    return t.power + 3 * (row - 1) + col - 1;
}

int VoiceSwingAddress(int band, bool narrow) {
    if (!ValidBand(band)) return -1;
    return kBandTables[band].voiceSwing + (narrow ? 1 : 0);
}

int DevColumnCount(int band) {
    return ValidBand(band) ? kBandTables[band].columns : 0;
}

int QtDevAddress(int band, int col, int row) {
    // DevColumnCount is 0 for an unknown band, so every column fails here before the table is
    // indexed. Band 0, column 9, row 10 gives 0xF00 + 80 + 9 = 0xF59.
    if (col < 1 || col > DevColumnCount(band) || row < 1 || row > kQtRows) return -1;
    return kBandTables[band].qt + kQtRows * (col - 1) + row - 1;
}

int DqtAddress(int band, int col) {
    if (col < 1 || col > DevColumnCount(band)) return -1;
    return kBandTables[band].dqt + col - 1;
}

QStringList DevColumnHeaders(int lower, int upper, int maxColumns) {
    QStringList headers;
    // Limits 136 and 174 start at 130, giving 136-139, 140-149 and so on to 170-173; the upper
    // limit itself is excluded.
    const int base = lower / 10 * 10;
    const int last = upper - 1;
    for (int j = 1; j <= maxColumns; ++j) {
        int lo = base + 10 * (j - 1);
        int hi = lo + 9;
        if (lo < lower) lo = lower;
        if (hi >= last) {
            headers << QStringLiteral("%1-%2").arg(lo).arg(last);
            break;
        }
        // Out of columns: the last one takes the rest of the band.
        if (j == maxColumns) hi = last;
        headers << QStringLiteral("%1-%2").arg(lo).arg(hi);
    }
    return headers;
}

int TunEntryValue(const QString& text) {
    return std::clamp(RoundedValue(text), 0, 255);
}

}  // namespace q4
