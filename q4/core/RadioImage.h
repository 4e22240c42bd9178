#pragma once

#include <array>
#include <cstdint>

#include "q4/core/ImageView.h"

namespace q4 {

// The radio's 16 KiB memory: 1024 records of 16 bytes; radio address = record * 16 + byte.
constexpr int kRecordSize = 16;
constexpr int kRecordCount = 1024;
constexpr int kImageSize = kRecordSize * kRecordCount;

using ImageBytes = std::array<uint8_t, kImageSize>;

ImageBytes& RadioImage();
// Copy of the image when it was last saved, opened or created; only the modified test reads it.
ImageBytes& SavedImage();
// Checked view of RadioImage; every access by address goes through it.
inline ImageView RadioView() {
    return ImageView(RadioImage());
}

// Areas of the image that the defaults and the band limits write.
constexpr int kVfoRecordA = 0x0810;       // record 129, channel-record layout
constexpr int kVfoRecordB = 0x0820;       // record 130
constexpr int kMainSetRecord = 0x0830;    // record 131, function settings
constexpr int kPowerOnDefaults = 0x084B;  // 0x084B-0x084F
constexpr int kFmPresetExtra = 0x08B4;    // a 26th FM frequency, 4 BCD bytes
constexpr int kBandLimitRecordNumber = 208;
constexpr int kBandLimitRecord = 0x0D00;  // record 208: 8 fields of 2 BCD bytes
constexpr int kBandLimitRecordSize = 16;
constexpr int kOptionSignalRecord = 0x0D20;
constexpr int kFiveToneTimingTable = 0x0E90;
constexpr int kGainTable = 0x0EE0;

// Radio model character: '0' Simple, '1' DTMF, '2' 2-Tone/5-Tone. Not part of the image.
constexpr uint8_t kModelSimple = '0';
constexpr uint8_t kModelDtmf = '1';
constexpr uint8_t kModelTwoFiveTone = '2';
uint8_t& ModelCode();

// Band limits in whole MHz. BandLimitRecord holds, per band, BandMin then BandMax.
enum Band { kRxUhf = 0, kTxUhf = 1, kRxVhf = 2, kTxVhf = 3 };
constexpr int kBandCount = 4;
using BandLimits = std::array<int16_t, kBandCount>;
BandLimits& BandMin();
BandLimits& BandMax();
constexpr BandLimits kDefaultBandMin{400, 400, 136, 136};
constexpr BandLimits kDefaultBandMax{490, 490, 174, 174};

// One limit as a record field: hundreds|tens, units|tenths (tenths always 0). Values outside
// 0-999 have no three-digit form and are written as the nearest of 0 and 999.
std::array<uint8_t, 2> EncodeBandLimit(int mhz);
// A record field back to whole MHz; the tenths digit is dropped, a nibble above 9 reads as
// described in BcdByteValue.
int DecodeBandLimit(uint8_t b0, uint8_t b1);
// A byte's two nibbles as decimal digits; the high nibble alone when the low one is above 9;
// 0 when the high nibble is above 9.
int BcdByteValue(uint8_t b);
// The radio's limits are believable when 50 <= min < max <= 530.
bool BandLimitsPlausible(int min, int max);

void SetDefaultBandLimits();
// BandMin/BandMax -> BandLimitRecord, then ResetVfoRecords. Nothing else changes.
void StoreBandLimits();
// BandLimitRecord -> BandMin/BandMax; all defaults when any pair is implausible. Never writes
// the image.
void LoadBandLimits();
// BandLimitRecord -> the two VFO records.
void ResetVfoRecords();
// A new image from the current BandMin/BandMax; ModelCode '0'.
void LoadDefaultImage();

void SaveImageSnapshot();
bool IsImageModified();

}  // namespace q4
