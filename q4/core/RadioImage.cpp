/*
 * Works on the radio's memory image held in State(): band limits to and from BCD, the default
 * image, and the test for unsaved changes. The working limits live apart from the image in
 * BandMin() and BandMax(); LoadBandLimits fills them from the image, and StoreBandLimits writes
 * them back and rebuilds the VFO records. SaveImageSnapshot sets the copy that IsImageModified
 * compares against.
 */
#include "q4/core/RadioImage.h"

#include "q4/core/ProgramState.h"

#include <algorithm>
#include <initializer_list>

namespace q4 {
namespace {

constexpr int kPlausibleLowest = 50;
constexpr int kPlausibleHighest = 530;

void WriteBytes(int address, std::initializer_list<uint8_t> bytes) {
    RadioView().write(address, std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

// A VFO record: RX = TX = the band's lower limit, no tones, high power, scan add,
// scrambler group 6 (the option bytes a new channel gets).
void WriteVfoRecord(int record, int limitField) {
    const uint8_t hi = RadioView().u8(limitField);
    const uint8_t lo = RadioView().u8(limitField + 1);
    WriteBytes(record,
               {hi, lo, 0x00, 0x00, hi, lo, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00});
}

}  // namespace

ImageBytes& RadioImage() {
    return State().radioImage;
}

ImageBytes& SavedImage() {
    return State().savedImage;
}

uint8_t& ModelCode() {
    return State().modelCode;
}

BandLimits& BandMin() {
    return State().bandMin;
}

BandLimits& BandMax() {
    return State().bandMax;
}

std::array<uint8_t, 2> EncodeBandLimit(int mhz) {
    const int v = std::clamp(mhz, 0, 999);
    // 136 becomes 0x13 0x60, three BCD digits with the last nibble zero; DecodeBandLimit gets back
    // 13 * 10 + 60 / 10 = 136.
    return {static_cast<uint8_t>((v / 100) * 16 + (v / 10) % 10), static_cast<uint8_t>((v % 10) * 16)};
}

int BcdByteValue(uint8_t b) {
    const int high = b >> 4;
    const int low = b & 0x0F;
    // A blank 0xFF byte counts as 0, so limits left blank decode to 0 and fail
    // BandLimitsPlausible.
    if (high > 9) return 0;
    if (low > 9) return high;
    return high * 10 + low;
}

int DecodeBandLimit(uint8_t b0, uint8_t b1) {
    return BcdByteValue(b0) * 10 + BcdByteValue(b1) / 10;
}

bool BandLimitsPlausible(int min, int max) {
    return min >= kPlausibleLowest && min < max && max <= kPlausibleHighest;
}

void SetDefaultBandLimits() {
    BandMin() = kDefaultBandMin;
    BandMax() = kDefaultBandMax;
}

void StoreBandLimits() {
    for (int band = 0; band < kBandCount; ++band) {
        const int field = kBandLimitRecord + band * 4;
        const auto min = EncodeBandLimit(BandMin()[band]);
        const auto max = EncodeBandLimit(BandMax()[band]);
        WriteBytes(field, {min[0], min[1], max[0], max[1]});
    }
    // Comes after the loop because the VFO records copy their frequency from the limit bytes just
    // written.
    ResetVfoRecords();
}

void LoadBandLimits() {
    for (int band = 0; band < kBandCount; ++band) {
        const int field = kBandLimitRecord + band * 4;
        const ImageView image = RadioView();
        BandMin()[band] = static_cast<int16_t>(DecodeBandLimit(image.u8(field), image.u8(field + 1)));
        BandMax()[band] = static_cast<int16_t>(DecodeBandLimit(image.u8(field + 2), image.u8(field + 3)));
    }
    // One implausible band replaces the limits of every band with the defaults; the image bytes
    // stay as they are.
    for (int band = 0; band < kBandCount; ++band) {
        if (!BandLimitsPlausible(BandMin()[band], BandMax()[band])) {
            SetDefaultBandLimits();
            return;
        }
    }
}

void ResetVfoRecords() {
    WriteVfoRecord(kVfoRecordA, kBandLimitRecord + kRxUhf * 4);
    WriteVfoRecord(kVfoRecordB, kBandLimitRecord + kRxVhf * 4);
}

void LoadDefaultImage() {
    // The fill comes first because it covers the whole image and would wipe the records written
    // below.
    RadioView().fill(0, kImageSize, 0xFF);
    ModelCode() = kModelSimple;
    WriteBytes(kMainSetRecord, {0x00, 0x17, 0x81, 0x38, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0xFF, 0x04, 0x05,
                                0x12, 0x50, 0x00});
    WriteBytes(kPowerOnDefaults, {0x04, 0x05, 0x12, 0x50, 0x00});
    WriteBytes(kGainTable, {0x00, 0x07, 0x00, 0x04, 0x00, 0x07, 0x00, 0x03, 0x00, 0x07, 0x00, 0x07, 0x00,
                            0x06, 0x00, 0x06});
    // Seven big-endian words: 0, 0, 0, 11000, 0, 210, 3000.
    WriteBytes(kGainTable + 16,
               {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2A, 0xF8, 0x00, 0x00, 0x00, 0xD2, 0x0B, 0xB8});
    WriteBytes(kOptionSignalRecord, {0x0A, 0x1E, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02});
    // Writes the limits currently in BandMin() and BandMax(), which this function does not reset,
    // and then the VFO records.
    StoreBandLimits();
    WriteBytes(kFmPresetExtra, {0x08, 0x75, 0x00, 0x00});  // 87.5 MHz
    // Tone period in ms and 0xAE for each 5-tone standard.
    WriteBytes(kFiveToneTimingTable,
               {100, 0xAE, 70, 0xAE, 70, 0xAE, 40, 0xAE, 33, 0xAE, 70, 0xAE, 70, 0xAE, 70, 0xAE});
}

void SaveImageSnapshot() {
    SavedImage() = RadioImage();
}

bool IsImageModified() {
    // Compares image bytes only, so an edit that is changed back counts as unmodified, and
    // ModelCode() takes no part.
    return RadioImage() != SavedImage();
}

}  // namespace q4
