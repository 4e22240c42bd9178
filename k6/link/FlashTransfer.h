#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace k6 {

// The page scrambler's tables T1, T2 (the inverse of T1) and T3.
struct PageScrTables {
    std::array<uint8_t, 256> t1{}, t2{}, t3{};
};
const PageScrTables& PageScr();
// Builds the tables from the protocol's constants; called by the memory editor's load step.
void BuildPageScrTables();

// A page as it goes out under key k, and a page as it comes in under key k. The two
// directions use different position offsets, so one is not the inverse of the other.
void ScramblePageOut(std::span<const uint8_t> plain, uint8_t key, std::span<uint8_t> out);
void UnscramblePageIn(std::span<const uint8_t> scrambled, uint8_t key, std::span<uint8_t> out);

// Pages of the controller's boot area: never written.
constexpr int kBootPageLast = 5;
// Page commands: 0x39/0x3A for the data pages 50-62, 0x33/0x34 for the others.
constexpr int kDataPageFirst = 50;
constexpr int kDataPageLast = 62;
// Pages whose presence in a write makes it a software write (closing sub-code 0x00).
constexpr int kSoftPageFirst = 7;
constexpr int kSoftPageLast = 49;

// Writes the ticked pages of FlashImage; outcome in Link().ComErr.
void ComWriteFlash();
// Reads the ticked pages into FlashImage; outcome in Link().ComErr.
void ComReadFlash();

// Progress of done steps out of total, rounded half to even, never above 100.
int ProgressPercent(int done, int total);

}  // namespace k6
