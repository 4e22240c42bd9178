#pragma once

#include <array>
#include <cstdint>

namespace k6 {

// The radio keeps several volumes as a one-byte code, while the lists show a step 0-255.
// Entry p is the code stored for step p; every byte value appears exactly once.
extern const std::array<uint8_t, 256> VolumeSeq;

// The step whose code is `value`; 0 for a value that is no byte (-1, 256, ...).
int GetVolumeSeqIndex(int value);

}  // namespace k6
