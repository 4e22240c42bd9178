#include "k6/channels/BcdFreq.h"

#include "k6/link/Bytes.h"

namespace k6 {

std::optional<qint32> ReadBcdFreq(std::span<const uint8_t> m, std::size_t addr) {
    qint32 value = 0;
    for (int k = static_cast<int>(kBcdFreqSize) - 1; k >= 0; --k) {
        const int pair = bcd8(u8(m, addr + static_cast<std::size_t>(k)));
        if (pair < 0) return std::nullopt;
        value = value * 100 + pair;
    }
    return value;
}

void WriteBcdFreq(std::span<uint8_t> m, std::size_t addr, qint32 value) {
    const bool storable = value >= 0 && value <= kBcdFreqMax;
    for (std::size_t k = 0; k < kBcdFreqSize; ++k) {
        setU8(m, addr + k, storable ? toBcd8(value % 100) : 0xFF);
        value /= 100;
    }
}

}  // namespace k6
