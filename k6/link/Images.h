#pragma once

#include <array>
#include <cstdint>

#include "k6/link/ImageView.h"

namespace k6 {

// The radio controller's memories as the program holds them.
constexpr int kPageSize = 1024;
constexpr int kPageCount = 64;
constexpr int kFlashSize = kPageSize * kPageCount;  // 0x0000-0xFFFF
constexpr int kInRamSize = 256;                     // transferable 0x30-0xFF
constexpr int kExtRamSize = 2816;                   // 0x000-0xAFF

using FlashBytes = std::array<uint8_t, kFlashSize>;
using InRamBytes = std::array<uint8_t, kInRamSize>;
using ExtRamBytes = std::array<uint8_t, kExtRamSize>;

FlashBytes& FlashImage();
InRamBytes& InRamImage();
ExtRamBytes& ExtRamImage();

// Checked views of the three images; code that takes an address goes through these.
inline ImageView FlashView() {
    return ImageView(FlashImage());
}
inline ImageView InRamView() {
    return ImageView(InRamImage());
}
inline ImageView ExtRamView() {
    return ImageView(ExtRamImage());
}

// FlashImage as it was when last made new, opened, saved, read or written; the language switch
// and the exit ask to save only when the image differs from it.
void SaveFlashSnapshot();
bool FlashChangedSinceSnapshot();

// Back to the state at start (all bytes 0); for tests.
void ResetImages();

}  // namespace k6
