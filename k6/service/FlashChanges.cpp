/*
 * Finds the FLASH bytes that differ from a shadow copy and turns their addresses into ranges to
 * repaint. MergedChangeWindows compares each window with the last range only, so it relies on the
 * ascending order TakeFlashChanges delivers.
 */
#include "k6/service/FlashChanges.h"

#include <algorithm>

namespace k6 {

namespace {
constexpr std::size_t kHalfWindow = 32;
}

std::vector<std::size_t> TakeFlashChanges(std::span<uint8_t> shadow, std::span<const uint8_t> image) {
    std::vector<std::size_t> changes;
    const std::size_t n = std::min(shadow.size(), image.size());
    for (std::size_t a = 0; a < n; ++a) {
        if (shadow[a] == image[a]) continue;
        shadow[a] = image[a];
        changes.push_back(a);
    }
    return changes;
}

std::pair<std::size_t, std::size_t> ChangeWindow(std::size_t a, std::size_t last) {
    if (a <= kHalfWindow) return {0, std::min(a + kHalfWindow, last)};
    // Near the end the window shifts back instead of shrinking: with last = 1023, a = 1000 gives
    // 959..1023.
    if (a + kHalfWindow >= last) return {last >= 2 * kHalfWindow ? last - 2 * kHalfWindow : 0, last};
    return {a - kHalfWindow, a + kHalfWindow};
}

std::vector<std::pair<std::size_t, std::size_t>> MergedChangeWindows(const std::vector<std::size_t>& changes,
                                                                     std::size_t last) {
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (std::size_t a : changes) {
        const auto w = ChangeWindow(a, last);
        // The + 1 also joins windows that only touch: changes at 100 and 165 give 68..132 and
        // 133..197, merged to 68..197.
        if (!merged.empty() && w.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, w.second);
        else
            merged.push_back(w);
    }
    return merged;
}

}  // namespace k6
