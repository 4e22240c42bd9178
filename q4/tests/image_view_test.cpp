/*
 * Checks that a view over a byte array refuses accesses reaching past its end and leaves the bytes
 * unchanged, and that accesses inside it get byte order, bit positions and packed decimal digits
 * right.
 */
#include "q4/core/ImageView.h"

#include <gtest/gtest.h>

#include <array>

namespace q4 {
namespace {

TEST(ImageView, RefusesEveryAccessOutsideTheImage) {
    std::array<uint8_t, 16> bytes{};
    // Nonzero filler, so a refused write of zeros that still stored something shows in the final
    // loop.
    bytes.fill(0x11);
    const ImageView v(bytes);
    EXPECT_FALSE(v.tryU8(16));
    EXPECT_EQ(v.u8(16), ImageView::kErased);
    EXPECT_FALSE(v.setU8(16, 0));
    EXPECT_FALSE(v.setU16le(15, 0));
    EXPECT_FALSE(v.setU16be(15, 0));
    EXPECT_FALSE(v.tryU16le(15));
    EXPECT_FALSE(v.setBits(16, 0, 1, 1));
    EXPECT_FALSE(v.setBits(0, 6, 3, 1));  // bit field wider than the byte
    EXPECT_FALSE(v.setBcd8(99, 12));
    EXPECT_FALSE(v.range(8, 9));
    EXPECT_FALSE(v.fill(static_cast<std::size_t>(-1), 2, 0));  // wrap-around length
    std::array<uint8_t, 4> out{};
    // Four bytes from 13 would need index 16, one past the last.
    EXPECT_FALSE(v.read(13, out));
    EXPECT_FALSE(v.write(13, out));
    for (uint8_t b : bytes) EXPECT_EQ(b, 0x11);
}

TEST(ImageView, AccessorsInsideTheImage) {
    std::array<uint8_t, 8> bytes{};
    const ImageView v(bytes);
    EXPECT_TRUE(v.setU16le(0, 0x1234));
    EXPECT_TRUE(v.setU16be(2, 0x1234));
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<uint8_t, 4>{0x34, 0x12, 0x12, 0x34}));
    EXPECT_EQ(v.u16le(0), 0x1234);
    EXPECT_EQ(v.u16be(2), 0x1234);
    bytes[4] = 0xFF;
    // Three bits from bit 2 make the mask 0x1C, and 0xFF without it is 0xE3.
    EXPECT_TRUE(v.setBits(4, 2, 3, 0));
    EXPECT_EQ(bytes[4], 0xE3);  // only bits 2-4 cleared
    EXPECT_EQ(v.bits(4, 5, 3), 7);
    EXPECT_TRUE(v.setBcd8(5, 47));
    EXPECT_EQ(bytes[5], 0x47);
    EXPECT_EQ(v.bcd8(5), 47);
    bytes[6] = 0x4A;
    // The low nibble 0xA is no decimal digit, so the read yields no value.
    EXPECT_FALSE(v.bcd8(6));
    EXPECT_TRUE(v.fill(6, 2, 0xAA));
    EXPECT_EQ(v.u8(7), 0xAA);
}

}  // namespace
}  // namespace q4
