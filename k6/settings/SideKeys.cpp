/*
 * Maps between a side key's stored byte and its list entry, both counted from 0, driven by a table
 * of four lists.
 */
#include "k6/settings/SideKeys.h"

#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// clang-format off
constexpr SideKeyList kLists[] = {
    {"listSk1Short", 0xEC24, kSideKeyShortEntries},
    {"listSk1Long",  0xEC25, kSideKeyLongEntries},
    {"listSk2Short", 0xEC26, kSideKeyShortEntries},
    {"listSk2Long",  0xEC27, kSideKeyLongEntries},
};
// clang-format on

}  // namespace

std::span<const SideKeyList> SideKeyLists() {
    return kLists;
}

SideKeyLoad DecodeSideKey(const SideKeyList& list, uint8_t byte) {
    // With 16 entries, byte 15 loads as entry 15 with nothing to write, while 16 or 0xFF selects
    // entry 0 and asks the caller to store 0.
    if (byte >= list.entries) return {0, uint8_t{0}};
    return {byte, std::nullopt};
}

std::optional<uint8_t> EncodeSideKey(const SideKeyList& list, int currentEntry) {
    if (currentEntry < 0 || currentEntry >= list.entries) return std::nullopt;
    return static_cast<uint8_t>(currentEntry);
}

QStringList SideKeyEntries(const SideKeyList& list) {
    QStringList texts;
    for (int i = 0; i < list.entries; ++i) texts << SoftFaceText(kSideKeyFirstText + i);
    return texts;
}

}  // namespace k6
