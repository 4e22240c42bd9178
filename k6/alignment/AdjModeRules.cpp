/*
 * Computes the values behind the alignment window without touching a widget. Power bytes go into
 * the image together with a check word summed over them, band bytes and list positions convert
 * both ways, and a model position yields its production folder and extension. The models and the
 * last selection come from the settings file through config(), the company names from a section of
 * their own.
 */
#include "k6/alignment/AdjModeRules.h"

#include <climits>

#include "k6/link/Profile.h"
#include "k6/link/WriteRules.h"

namespace k6 {

const std::array<const char*, 3> kSeriesFolders{"1846S系列", "1846系列", "1845系列"};

namespace {
constexpr int kModelKeys = 256;
constexpr int kNameBufSize = 100;  // 99 characters
constexpr int kLastSelBufSize = 9;
constexpr int kIntervalFloor = 10;
const QString kIntervalFallback = QStringLiteral("2500");

QString series(int i) {
    return QString::fromUtf8(kSeriesFolders[i]);
}

QString config(const QString& key, const QString& fallback, int size) {
    return ReadProfileString(QStringLiteral("Config"), key, fallback, size, SettingsFilePath());
}
}  // namespace

uint16_t PwrCheckWord(const ImageView& image) {
    // With 51 bytes of 0xFF the sum is 0x5A5A + 0x32CD = 0x8D27.
    unsigned sum = kPwrCheckSeed;
    for (int i = 0; i < kPwrAdjCount; ++i) sum += image.u8(kPwrAdjAddr + i);
    return static_cast<uint16_t>(sum & 0xFFFF);
}

void StorePwrAdj(const ImageView& image, int i, uint8_t value) {
    // Index 51 would land on the check word itself.
    if (i < 0 || i >= kPwrAdjCount) return;
    // The byte goes in first because PwrCheckWord sums what the image holds.
    image.setU8(kPwrAdjAddr + i, value);
    image.setU16le(kPwrCheckAddr, PwrCheckWord(image));
}

uint8_t FreBandByte(int band, int position) {
    const bool first = position == 0;
    // Position 0 gives 255 for band 0 and 150 for bands 1 and 2; position 1 gives the opposite.
    return (band == 0) == first ? kBandByteB : kBandByteA;
}

int FreBandPosition(int band, uint8_t byte) {
    const bool isA = byte == kBandByteA;
    return band == 0 ? (isA ? 1 : 0) : (isA ? 0 : 1);
}

namespace {
// Model positions to the series folder (-1: the dialog keeps its folder) and extension stem.
struct PlaceRow {
    int first, last;
    int series;
    const char* stem;
};
constexpr PlaceRow kPlaces[] = {
    {-1, 17, 2, "Dat5i"}, {18, 18, 1, "Dat6i"}, {19, 21, 2, "Dat5i"},   {22, 30, 1, "Dat6i"},
    {31, 31, 2, "Dat5i"}, {32, 99, 1, "Dat6i"}, {100, 149, 0, "Dat6s"}, {150, INT_MAX, -1, nullptr},
};
}  // namespace

ProductionPlace ProductionPlaceFor(int m) {
    // Position 18 matches the row 18 to 18 and yields series 1 with "Dat6i19", the extension being
    // the position plus 1.
    for (const PlaceRow& row : kPlaces) {
        if (m < row.first || m > row.last) continue;
        if (row.series < 0) return {std::nullopt, QString()};
        return {series(row.series), QString::fromLatin1(row.stem) + QString::number(m + 1)};
    }
    return {std::nullopt, QString()};
}

QString ProductionFilter(const QString& extension) {
    return QStringLiteral("%1(*.%1)").arg(extension);
}

QStringList ReadModelList() {
    QStringList models;
    for (int k = 0; k < kModelKeys; ++k) {
        const QString name = config(QString::number(k), QString(), kNameBufSize);
        // Stopping at the first gap keeps list position and key equal.
        if (name.isEmpty()) break;
        models << name;
    }
    return models;
}

int ReadLastSel(int count) {
    bool ok = false;
    const int m = config(QStringLiteral("LastSel"), QStringLiteral("0"), kLastSelBufSize).toInt(&ok);
    return ok && m >= 0 && m < count ? m : -1;
}

QStringList ReadCompanyList() {
    QStringList names;
    for (int k = 0; k < kCompanyCount; ++k)
        names << ReadProfileString(QStringLiteral("CompanyName"), QString::number(k), QString::number(k),
                                   kNameBufSize, SettingsFilePath());
    return names;
}

QString IntervalAfterDoubleClick(const QString& text) {
    // Text that reads as 9 ms becomes 2500; 10 ms or more stays as typed.
    const std::optional<int> ms = AutoWriteInterval(text);
    return ms && *ms >= kIntervalFloor ? text : kIntervalFallback;
}

MarqueeStep NextMarquee(int position, int length) {
    int next = position + 1;
    int interval = kMarqueeStepMs;
    // For length 5, position 4 steps to 5 and holds for 4000 ms, then 5 wraps to 1.
    if (next > length) next = 1;
    if (next == length) interval = kMarqueeHoldMs;
    return {next, interval};
}

}  // namespace k6
