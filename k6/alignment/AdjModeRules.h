#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "k6/link/ImageView.h"

namespace k6 {

// The power table in page 62: one byte per power combo, then a check word.
//
//   0xF800         fine tune
//   0xF801-0xF832  power levels (see kPwrBands)
//   0xF833-0xF834  check word, low byte first: 0x5A5A + the 51 bytes, modulo 0x10000
constexpr int kPwrAdjAddr = 0xF800;
constexpr int kPwrAdjCount = 51;
constexpr int kPwrCheckAddr = kPwrAdjAddr + kPwrAdjCount;  // 0xF833
constexpr int kPwrAdjLastAddr = kPwrCheckAddr + 1;         // 0xF834
constexpr uint16_t kPwrCheckSeed = 0x5A5A;
constexpr int kPwrFineTune = 0;  // combo 0; 1-50 are power levels

// One band frame of the power table: a column per frequency, the high row above the low.
struct PwrBand {
    const char* title;
    int firstMHz;
    int columns;
    int lowFirst;   // combo of the first column's low power
    int highFirst;  // combo of the first column's high power
};
constexpr std::array<PwrBand, 3> kPwrBands{{
    {"400--520MHz", 400, 13, 1, 14},
    {"134--174MHz", 134, 5, 27, 32},
    {"200--260MHz", 200, 7, 37, 44},
}};

// The check word over the current bytes.
uint16_t PwrCheckWord(const ImageView& image);
// Stores combo i's value and the check word.
void StorePwrAdj(const ImageView& image, int i, uint8_t value);

// The option bytes of the alignment window.
constexpr int kCryFreAddr = 0xECA2;  // bits 7-6 crystal, bit 1 broadcast receiver crystal
constexpr int kCryFreLo = 6;
constexpr int kRadioFreBit = 1;
constexpr int kBpsHlParaAddr = 0xE890;
constexpr uint8_t kBpsHlParaTicked = 0;
constexpr uint8_t kBpsHlParaClear = 150;
constexpr int kFreBandAddr = 0xE95D;  // three bytes, 134-174, 200-260, 400-520 MHz
constexpr int kFreBandCount = 3;
constexpr uint8_t kBandByteA = 150;
constexpr uint8_t kBandByteB = 255;
constexpr int kCompanyAddr = 0xEA0A;
constexpr int kCompanyCount = 251;

// Band byte for a list position (0 "VHF段", 1 "UHF段"): entry 0 is the inverse of 1 and 2.
uint8_t FreBandByte(int band, int position);
// List position the band byte shows: only 150 is told apart.
int FreBandPosition(int band, uint8_t byte);

// The production files of a model: the dialog's folder below the production root (nullopt:
// the dialog keeps its folder) and the extension.
struct ProductionPlace {
    std::optional<QString> series;  // folder below the production root
    QString extension;
};
// Series folders below the root, made in this order.
extern const std::array<const char*, 3> kSeriesFolders;
// m is the model's list position, -1 when none is chosen.
ProductionPlace ProductionPlaceFor(int m);
// The dialog's filter for an extension: "Dat5i1(*.Dat5i1)".
QString ProductionFilter(const QString& extension);

// Models [Config] "0".."255" up to the first empty one, blanks around each removed.
QStringList ReadModelList();
// The model position [Config] LastSel names, or -1 when it names none of `count`.
int ReadLastSel(int count);
// 251 company names, [CompanyName] k or the text k itself.
QStringList ReadCompanyList();

// What a double click leaves in the interval box.
QString IntervalAfterDoubleClick(const QString& text);

// Marquee: the next position and timer interval for a text of `length` characters.
struct MarqueeStep {
    int position;
    int intervalMs;
};
constexpr int kMarqueeStepMs = 150;
constexpr int kMarqueeHoldMs = 4000;
MarqueeStep NextMarquee(int position, int length);

// Window heights in twips: collapsed shows only the read and write area.
constexpr int kAdjModeStartTwips = 6885;
constexpr int kAdjModeCollapseFrom = 6000;
constexpr int kAdjModeCollapsedTwips = 3315;
constexpr int kAdjModeExpandedTwips = 7395;
constexpr int CollapseToggle(int heightTwips) {
    return heightTwips >= kAdjModeCollapseFrom ? kAdjModeCollapsedTwips : kAdjModeExpandedTwips;
}

}  // namespace k6
