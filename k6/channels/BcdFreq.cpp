/*
 * Converts between packed BCD frequencies in the image and integers, two digits per byte.
 */
#include "k6/channels/BcdFreq.h"

namespace k6 {

std::optional<qint32> ReadBcdFreq(ImageView m, std::size_t addr) {
    if (!m.contains(addr, kBcdFreqSize)) return std::nullopt;
    qint32 value = 0;
    // From the top byte down: 00 25 65 14 builds up 14, 1465, 146525, 14652500.
    for (int k = static_cast<int>(kBcdFreqSize) - 1; k >= 0; --k) {
        const std::optional<int> pair = m.bcd8(addr + static_cast<std::size_t>(k));
        if (!pair) return std::nullopt;
        value = value * 100 + *pair;
    }
    return value;
}

bool WriteBcdFreq(ImageView m, std::size_t addr, qint32 value) {
    if (!m.contains(addr, kBcdFreqSize)) return false;
    // Settled before the loop, which divides value away.
    const bool storable = value >= 0 && value <= kBcdFreqMax;
    for (std::size_t k = 0; k < kBcdFreqSize; ++k) {
        if (storable)
            m.setBcd8(addr + k, value % 100);
        else
            m.setU8(addr + k, ImageView::kErased);
        value /= 100;
    }
    return true;
}

}  // namespace k6
