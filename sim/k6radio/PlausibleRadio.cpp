/*
 * Loads an emulator with a made-up but well-formed radio image. The helpers pack frequencies and
 * tones into 16-byte channel records, and the fill function writes these and the identity through
 * the emulator's setters. Whole memories are filled first and the details laid over them, so that
 * order must stay.
 */
#include "sim/k6radio/PlausibleRadio.h"

#include <cstdint>

namespace k6::emu {

namespace {

constexpr int kBandLimitsAddr = 0xE700;
constexpr int kChannelRecordsAddr = 0xC800;
constexpr int kChannelRecordBytes = 16;
constexpr uint16_t kNoTone = 0xFFFF;
constexpr uint16_t kDcsNormal = 0x2800;

// Frequency in 10 Hz units as four packed BCD bytes, least significant pair first.
QByteArray bcdFreq(int units) {
    // Takes two decimal digits per round: 14'652'000 (146.52 MHz) gives the pairs 00, 20, 65 and
    // 14, so the bytes are 00 20 65 14 in hex.
    QByteArray out;
    for (int i = 0; i < 4; ++i) {
        const int pair = units % 100;
        units /= 100;
        out.append(static_cast<char>(((pair / 10) << 4) | (pair % 10)));
    }
    return out;
}

QByteArray tone(uint16_t w) {
    QByteArray out;
    out.append(static_cast<char>(w & 0xFF));
    out.append(static_cast<char>(w >> 8));
    return out;
}

QByteArray channel(int rx, int tx, uint16_t rxTone, uint16_t txTone) {
    QByteArray rec = bcdFreq(rx) + bcdFreq(tx) + tone(rxTone) + tone(txTone);
    // Frequencies and tones take 12 bytes, so four zero bytes complete the record.
    rec.append(QByteArray(kChannelRecordBytes - rec.size(), '\0'));
    return rec;
}

}  // namespace

QByteArray PlausibleRadioId() {
    return QByteArray::fromHex("10360668660000000066");
}

void FillPlausibleRadio(RadioEmulator& radio) {
    radio.setFlash(0, QByteArray(kFlashBytes, static_cast<char>(0xFF)));
    // Must precede the identity, marker and firmware flag, which live in this memory and would be
    // wiped.
    radio.setExtRam(0, QByteArray(kExtRamBytes, '\0'));
    radio.setInRam(0, QByteArray(kInRamBytes, '\0'));
    radio.setRadioId(PlausibleRadioId());
    radio.setMarker(QByteArray(kMarkerBytes, static_cast<char>(0xFF)));
    radio.setFirmFlag(0x00);

    radio.setFlash(kBandLimitsAddr, bcdFreq(13'600'000) + bcdFreq(17'400'000) + bcdFreq(40'000'000) +
                                        bcdFreq(48'000'000) + QByteArray(1, '\0'));
    const QByteArray channels[] = {
        channel(14'652'000, 14'652'000, kNoTone, kNoTone),
        channel(14'550'000, 14'550'000, 885, 885),                          // CTCSS 88.5 Hz
        channel(43'850'000, 43'110'000, kDcsNormal + 19, kDcsNormal + 19),  // D023N: octal 023
        channel(44'600'625, 44'600'625, kNoTone, 1000),                     // CTCSS 100.0 Hz on transmit
    };
    int at = kChannelRecordsAddr;
    for (const QByteArray& rec : channels) {
        radio.setFlash(at, rec);
        at += kChannelRecordBytes;
    }
}

}  // namespace k6::emu
