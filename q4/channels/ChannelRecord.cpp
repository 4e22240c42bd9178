/*
 * Turns a channel number into the places its name, record and signalling ID occupy in the radio
 * image, and converts the frequencies and names stored there. Callers get spans or go through the
 * image view, so a write lands in the image at once with no separate save step. Frequencies pass
 * through a BCD pair in which 0 stands for none and is stored as FF bytes. Channel numbers count
 * from 1.
 */
#include "q4/channels/ChannelRecord.h"

#include <algorithm>

#include "q4/core/RadioImage.h"

namespace q4 {

// The address functions do not check n; the range test is left to their callers. Channel 256 gives
// 0x0010 + 7 * 255 = 0x0709.
int ChannelNameAddress(int n) {
    return kChannelNameBase + kChannelNameSize * (n - 1);
}
int ChannelRecordAddress(int n) {
    return kChannelRecordBase + kChannelRecordSize * (n - 1);
}
int SignalIdAddress(int n) {
    return kSignalIdBase + kSignalIdSize * (n - 1);
}

namespace {

// A channel's block of N bytes at address through the checked view. A channel number outside
// 1-256 gets a detached erased block instead, so that, as with the view itself, a read there
// sees 0xFF and a write changes nothing in the image.
template <std::size_t N>
std::span<uint8_t, N> ChannelBlock(int n, int address) {
    if (n >= 1 && n <= kChannelCount)
        if (const auto bytes = RadioView().range(static_cast<std::size_t>(address), N))
            return std::span<uint8_t, N>(bytes->data(), N);
    // Both callers use N = 16 and so share this one buffer: refilling it drops earlier stray
    // writes, but also resets a detached span still held from a previous call.
    static std::array<uint8_t, N> outside;
    outside.fill(ImageView::kErased);
    return outside;
}

}  // namespace

std::span<uint8_t, kChannelRecordSize> ChannelRecordBytes(int n) {
    return ChannelBlock<kChannelRecordSize>(n, ChannelRecordAddress(n));
}

std::span<uint8_t, kSignalIdSize> SignalIdBytes(int n) {
    return ChannelBlock<kSignalIdSize>(n, SignalIdAddress(n));
}

Frequency10Hz ReadFrequencyBcd(std::span<const uint8_t, 4> bytes) {
    uint32_t value = 0;
    for (uint8_t b : bytes) {
        for (int nibble : {b >> 4, b & 0x0F}) {
            // An erased field stops at its first nibble with value 0, which is none.
            if (nibble > 9) return {value};
            value = value * 10 + static_cast<uint32_t>(nibble);
        }
    }
    return {value};
}

void WriteFrequencyBcd(std::span<uint8_t, 4> bytes, Frequency10Hz f) {
    // A value of more than 8 digits is stored as none, not truncated.
    if (f.isNone() || f.value > kMaxBcdFrequency) {
        std::fill(bytes.begin(), bytes.end(), 0xFF);
        return;
    }
    uint32_t v = f.value;
    // Fills from the last byte backwards, two digits a step: 14552500 becomes 14 55 25 00.
    for (int i = 3; i >= 0; --i) {
        const uint32_t low = v % 10;
        v /= 10;
        const uint32_t high = v % 10;
        v /= 10;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
}

QString FormatFrequency(Frequency10Hz f) {
    // The fraction is padded to five digits, so 14500500 reads 145.00500 and not 145.500.
    return QStringLiteral("%1.%2").arg(f.value / kUnitsPerMHz).arg(f.value % kUnitsPerMHz, 5, 10, QChar('0'));
}

QString ChannelLabel(int n) {
    return n <= 128 ? QStringLiteral("A%1").arg(n) : QStringLiteral("B%1").arg(n - 128);
}

bool IsChannelNameText(const QString& text) {
    return text.size() <= kChannelNameSize && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() >= kNameCharMin && c.unicode() <= kNameCharMax;
           });
}

QString GetChannelName(int n) {
    if (n < 1 || n > kChannelCount) return QString(kChannelNameSize, QLatin1Char(' '));
    const ImageView image = RadioView();
    const int slot = ChannelNameAddress(n);
    QString name;
    for (int i = 0; i < kChannelNameSize; ++i) {
        // Reading an erased slot therefore changes the image: its FF bytes become spaces.
        if (image.u8(slot + i) < kNameCharMin || image.u8(slot + i) > kNameCharMax)
            image.setU8(slot + i, ' ');
        name += QChar(image.u8(slot + i));
    }
    return name;
}

bool SetChannelName(int n, const QString& text) {
    // Checked before the first byte is written, so a refused text leaves the old name whole; an
    // empty text passes and blanks it.
    if (!IsChannelNameText(text) || n < 1 || n > kChannelCount) return false;
    const ImageView image = RadioView();
    for (int i = 0; i < kChannelNameSize; ++i)
        image.setU8(ChannelNameAddress(n) + i,
                    i < text.size() ? static_cast<uint8_t>(text[i].unicode()) : uint8_t{' '});
    return true;
}

// The name slot and signalling ID keep their contents.
void EraseChannelRecord(int n) {
    auto rec = ChannelRecordBytes(n);
    std::fill(rec.begin(), rec.end(), 0xFF);
}

}  // namespace q4
