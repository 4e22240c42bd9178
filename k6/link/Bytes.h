#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace k6 {

// Small accessors for byte and bit work on the memory images. Callers pass addresses that
// lie inside the span; the helpers do not check (the images have fixed, known sizes).
inline uint8_t u8(std::span<const uint8_t> m, std::size_t a) {
    return m[a];
}
inline void setU8(std::span<uint8_t> m, std::size_t a, uint8_t v) {
    m[a] = v;
}

inline uint16_t u16le(std::span<const uint8_t> m, std::size_t a) {
    return static_cast<uint16_t>(m[a] | (m[a + 1] << 8));
}
inline void setU16le(std::span<uint8_t> m, std::size_t a, uint16_t v) {
    m[a] = static_cast<uint8_t>(v & 0xFF);
    m[a + 1] = static_cast<uint8_t>(v >> 8);
}

// Bits [lo, lo + width) of a byte.
constexpr uint8_t bits(uint8_t byte, int lo, int width) {
    return static_cast<uint8_t>((byte >> lo) & ((1u << width) - 1u));
}
constexpr uint8_t withBits(uint8_t byte, int lo, int width, unsigned value) {
    const unsigned mask = ((1u << width) - 1u) << lo;
    return static_cast<uint8_t>((byte & ~mask) | ((value << lo) & mask));
}
constexpr bool bit(uint8_t byte, int n) {
    return (byte >> n) & 1u;
}
constexpr uint8_t withBit(uint8_t byte, int n, bool on) {
    return withBits(byte, n, 1, on ? 1u : 0u);
}

// Two BCD digits in one byte; nullopt-free: returns -1 when a nibble is not a decimal digit.
constexpr int bcd8(uint8_t byte) {
    const int hi = byte >> 4, lo = byte & 0x0F;
    return (hi > 9 || lo > 9) ? -1 : hi * 10 + lo;
}
constexpr uint8_t toBcd8(int value) {
    return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10));
}

}  // namespace k6
