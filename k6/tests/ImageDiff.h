#pragma once

#include <QString>

#include <cstddef>
#include <map>
#include <string>

#include "k6/link/Images.h"

namespace k6::test {

// What an edit did to the image: address -> the byte after it, changed bytes only.
using Diff = std::map<int, int>;

inline Diff diff(const FlashBytes& before, const FlashBytes& after) {
    Diff d;
    for (std::size_t a = 0; a < before.size(); ++a)
        if (before[a] != after[a]) d[static_cast<int>(a)] = after[a];
    return d;
}
// What changed in the program's image since `before`.
inline Diff diff(const FlashBytes& before) {
    return diff(before, FlashImage());
}

// A diff on one line, address and byte in hex ("e72b=05 e72c=ff "), so a failed comparison shows
// every changed byte at once.
inline std::string show(const Diff& d) {
    std::string s;
    for (const auto& [a, v] : d)
        s += QStringLiteral("%1=%2 ").arg(a, 4, 16).arg(v, 2, 16, QLatin1Char('0')).toStdString();
    return s;
}

}  // namespace k6::test
