#pragma once

#include <span>

namespace k6 {

// One listed index with its text in the three languages (UTF-8).
struct SoftFaceRow {
    int index;
    const char* zhHans;
    const char* zhHant;
    const char* en;
};

// Every listed index of the interface text table, ascending; unlisted indexes are empty.
std::span<const SoftFaceRow> SoftFaceRows();

}  // namespace k6
