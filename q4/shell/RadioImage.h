#pragma once

#include <array>
#include <cstdint>

namespace q4 {

// The radio's 16 KiB memory: 1024 records of 16 bytes; radio address = record * 16 + byte.
constexpr int kRecordSize = 16;
constexpr int kRecordCount = 1024;
constexpr int kImageSize = kRecordSize * kRecordCount;

using ImageBytes = std::array<uint8_t, kImageSize>;

ImageBytes& RadioImage();

inline uint8_t& ImageByte(int record, int byte) { return RadioImage()[record * kRecordSize + byte]; }

}  // namespace q4
