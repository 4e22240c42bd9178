#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <span>

namespace q4 {

// Channel n (1-256) owns three pieces of the image:
//   name slot        0x0010 + 7 * (n - 1), 7 ANSI bytes padded with spaces, no terminator
//   ChannelRecord    0x1000 + 16 * (n - 1)
//   SignalIdRecord   0x2000 + 16 * (n - 1)
//
// ChannelRecord:
//   0-3   RX frequency, FrequencyBcd           8-9   decode ToneCode (low, high)
//   4-7   TX frequency, FrequencyBcd           10-11 encode ToneCode (low, high)
//   12    7-6 unused | 5-4 PTT ID | 3 unused | 2 power | 1-0 option
//   13    7-4 signalling type | 3 narrow | 2 VOX | 1-0 busy lockout
//   14    7 auto response | 6 scan add | 5-3 signalling decode entry | 2-0 scrambler group
//   15    unused
constexpr int kChannelCount = 256;
constexpr int kChannelNameBase = 0x0010;
constexpr int kChannelNameSize = 7;
constexpr int kChannelRecordBase = 0x1000;
constexpr int kChannelRecordSize = 16;
constexpr int kSignalIdBase = 0x2000;
constexpr int kSignalIdSize = 16;

constexpr int kRecRxFreq = 0;
constexpr int kRecTxFreq = 4;
constexpr int kRecDecodeTone = 8;
constexpr int kRecEncodeTone = 10;
constexpr int kRecOptionsA = 12;  // option, power, PTT ID
constexpr int kRecOptionsB = 13;  // busy lockout, VOX, bandwidth, signalling type
constexpr int kRecOptionsC = 14;  // scrambler group, decode entry, scan, auto response
constexpr int kRecSpare = 15;

// Bytes 12-15 of a channel the editor creates: high power, wide, scan add, scrambler group 7.
constexpr uint8_t kNewChannelOptions[4] = {0x04, 0x00, 0x46, 0x00};

// Names hold the characters space to 'z'.
constexpr int kNameCharMin = 32;
constexpr int kNameCharMax = 122;

// A frequency in units of 10 Hz; 0 means none.
struct Frequency10Hz {
    uint32_t value = 0;
    bool isNone() const { return value == 0; }
    auto operator<=>(const Frequency10Hz&) const = default;
};

constexpr uint32_t kUnitsPerMHz = 100000;
constexpr uint32_t kMaxBcdFrequency = 99999999;

int ChannelNameAddress(int n);
int ChannelRecordAddress(int n);
int SignalIdAddress(int n);

// The 16 record bytes of channel n inside RadioImage.
std::span<uint8_t, kChannelRecordSize> ChannelRecordBytes(int n);
std::span<uint8_t, kSignalIdSize> SignalIdBytes(int n);

// FrequencyBcd: 8 BCD digits, most significant first; the digits up to the first nibble above 9
// form the value.
Frequency10Hz ReadFrequencyBcd(std::span<const uint8_t, 4> bytes);
// Writes the value's 8 digits (leading zeros included), or FF FF FF FF for none.
void WriteFrequencyBcd(std::span<uint8_t, 4> bytes, Frequency10Hz f);
// "0.00000" in MHz.
QString FormatFrequency(Frequency10Hz f);

// "A1".."A128", "B1".."B128".
QString ChannelLabel(int n);

bool IsChannelNameText(const QString& text);
// Returns the 7 characters of the slot; bytes outside space..'z' become spaces, in the image too.
QString GetChannelName(int n);
// Writes text padded with spaces; refuses (writing nothing) a text longer than 7 characters or
// with a character outside space..'z'.
bool SetChannelName(int n, const QString& text);

// Every byte of the record 0xFF: the form of an empty channel.
void EraseChannelRecord(int n);

}  // namespace q4
