#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace k6 {

// A bounds-checked window on one memory image. Every access by address goes through here:
// a read outside the image gives nullopt (or the erased value 0xFF through the plain
// accessors), a write outside it changes nothing and returns false. Addresses typed by users
// or read from files must be checked with contains() before anything is staged.
class ImageView {
public:
    static constexpr uint8_t kErased = 0xFF;

    // From the image's own bytes; codecs take a view, so an image array passes as it is.
    ImageView(std::span<uint8_t> bytes) : m_(bytes) {}
    template <std::size_t N>
    ImageView(std::array<uint8_t, N>& bytes) : m_(bytes) {}

    std::size_t size() const { return m_.size(); }
    bool contains(std::size_t addr, std::size_t len = 1) const {
        return len <= m_.size() && addr <= m_.size() - len;
    }
    // The bytes [addr, addr + len), or nullopt when any of them lies outside.
    std::optional<std::span<uint8_t>> range(std::size_t addr, std::size_t len) const {
        if (!contains(addr, len)) return std::nullopt;
        return m_.subspan(addr, len);
    }

    std::optional<uint8_t> tryU8(std::size_t a) const {
        if (!contains(a)) return std::nullopt;
        return m_[a];
    }
    uint8_t u8(std::size_t a) const { return contains(a) ? m_[a] : kErased; }
    bool setU8(std::size_t a, uint8_t v) const {
        if (!contains(a)) return false;
        m_[a] = v;
        return true;
    }

    std::optional<uint16_t> tryU16le(std::size_t a) const {
        if (!contains(a, 2)) return std::nullopt;
        return static_cast<uint16_t>(m_[a] | (m_[a + 1] << 8));
    }
    uint16_t u16le(std::size_t a) const { return tryU16le(a).value_or(0xFFFF); }
    bool setU16le(std::size_t a, uint16_t v) const {
        if (!contains(a, 2)) return false;
        m_[a] = static_cast<uint8_t>(v & 0xFF);
        m_[a + 1] = static_cast<uint8_t>(v >> 8);
        return true;
    }
    std::optional<uint16_t> tryU16be(std::size_t a) const {
        if (!contains(a, 2)) return std::nullopt;
        return static_cast<uint16_t>((m_[a] << 8) | m_[a + 1]);
    }
    uint16_t u16be(std::size_t a) const { return tryU16be(a).value_or(0xFFFF); }
    bool setU16be(std::size_t a, uint16_t v) const {
        if (!contains(a, 2)) return false;
        m_[a] = static_cast<uint8_t>(v >> 8);
        m_[a + 1] = static_cast<uint8_t>(v & 0xFF);
        return true;
    }

    // Bits [lo, lo + width) of the byte at a.
    std::optional<uint8_t> tryBits(std::size_t a, int lo, int width) const {
        if (!contains(a) || lo < 0 || width < 1 || lo + width > 8) return std::nullopt;
        return static_cast<uint8_t>((m_[a] >> lo) & ((1u << width) - 1u));
    }
    uint8_t bits(std::size_t a, int lo, int width) const { return tryBits(a, lo, width).value_or(0); }
    // Read-modify-write: the byte's other bits stay.
    bool setBits(std::size_t a, int lo, int width, unsigned value) const {
        if (!contains(a) || lo < 0 || width < 1 || lo + width > 8) return false;
        const unsigned mask = ((1u << width) - 1u) << lo;
        m_[a] = static_cast<uint8_t>((m_[a] & ~mask) | ((value << lo) & mask));
        return true;
    }
    bool bit(std::size_t a, int n) const { return bits(a, n, 1) != 0; }
    bool setBit(std::size_t a, int n, bool on) const { return setBits(a, n, 1, on ? 1u : 0u); }

    // Two BCD digits in one byte; nullopt outside the image or when a nibble is above 9.
    std::optional<int> bcd8(std::size_t a) const {
        if (!contains(a)) return std::nullopt;
        const int hi = m_[a] >> 4, lo = m_[a] & 0x0F;
        if (hi > 9 || lo > 9) return std::nullopt;
        return hi * 10 + lo;
    }
    bool setBcd8(std::size_t a, int value) const {
        if (!contains(a) || value < 0 || value > 99) return false;
        m_[a] = static_cast<uint8_t>((value / 10) << 4 | (value % 10));
        return true;
    }

    // Copies len bytes out of / into the image; nothing happens unless the whole range fits.
    bool read(std::size_t a, std::span<uint8_t> out) const {
        if (!contains(a, out.size())) return false;
        std::copy(m_.begin() + a, m_.begin() + a + out.size(), out.begin());
        return true;
    }
    bool write(std::size_t a, std::span<const uint8_t> in) const {
        if (!contains(a, in.size())) return false;
        std::copy(in.begin(), in.end(), m_.begin() + a);
        return true;
    }
    bool fill(std::size_t a, std::size_t len, uint8_t v) const {
        if (!contains(a, len)) return false;
        std::fill(m_.begin() + a, m_.begin() + a + len, v);
        return true;
    }

private:
    std::span<uint8_t> m_;
};

}  // namespace k6
