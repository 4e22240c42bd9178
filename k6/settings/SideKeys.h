#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

namespace k6 {

// The four side-key lists: what each of the radio's two side keys does on a short and on a long
// press. A list's byte is the index of its one checked entry; the long presses offer two
// functions more than the short ones.
struct SideKeyList {
    const char* name;  // the list's name, as the rest of the program knows it
    uint16_t addr;
    int entries;  // 16 or 18, the texts from kSideKeyFirstText on
};

constexpr int kSideKeyFirstText = 811;
constexpr int kSideKeyShortEntries = 16;
constexpr int kSideKeyLongEntries = 18;

// In load order.
std::span<const SideKeyList> SideKeyLists();

// The entry a load checks, and the byte it writes first when the stored one names no entry.
struct SideKeyLoad {
    int entry;
    std::optional<uint8_t> write;
};
SideKeyLoad DecodeSideKey(const SideKeyList& list, uint8_t byte);

// The byte a click stores for the list's current entry; nullopt when there is none.
std::optional<uint8_t> EncodeSideKey(const SideKeyList& list, int currentEntry);

// The entry texts of the current language.
QStringList SideKeyEntries(const SideKeyList& list);

}  // namespace k6
