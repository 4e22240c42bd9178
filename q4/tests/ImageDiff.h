#pragma once

#include <initializer_list>
#include <map>
#include <utility>

#include "q4/core/RadioImage.h"

namespace q4::test {

// What an edit did to the image: address -> (value before, value after), changed bytes only.
using Diff = std::map<int, std::pair<int, int>>;

inline Diff Changes(const ImageBytes& before, const ImageBytes& after) {
    Diff d;
    for (int a = 0; a < kImageSize; ++a)
        if (before[a] != after[a]) d[a] = {before[a], after[a]};
    return d;
}

// The bytes from addr on, each from its value before to its value after (unchanged ones left out).
inline Diff Writes(int addr, std::initializer_list<int> before, std::initializer_list<int> after) {
    Diff d;
    auto b = before.begin();
    for (int v : after) {
        if (*b != v) d[addr] = {*b, v};
        ++addr;
        ++b;
    }
    return d;
}

}  // namespace q4::test
