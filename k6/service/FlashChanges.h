#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace k6 {

// The marking of changed FLASH bytes, once a second while the alignment window refreshes.

// Addresses whose image byte differs from the shadow, ascending; the shadow takes those bytes.
std::vector<std::size_t> TakeFlashChanges(std::span<uint8_t> shadow, std::span<const uint8_t> image);

// The addresses repainted around a change at a: 65 of them, held inside 0..last.
std::pair<std::size_t, std::size_t> ChangeWindow(std::size_t a, std::size_t last);

// The windows of all changes merged into as few ranges as cover the same addresses, so painting
// them equals painting every window in turn.
std::vector<std::pair<std::size_t, std::size_t>> MergedChangeWindows(const std::vector<std::size_t>& changes,
                                                                     std::size_t last);

}  // namespace k6
