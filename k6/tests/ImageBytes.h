#pragma once

#include <QByteArray>
#include <cstddef>

#include "k6/link/Images.h"
#include "k6/tests/TestRandom.h"

namespace k6::test {

inline QByteArray RandomBytes(int n) {
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(Random().bounded(256));
    return b;
}

// A copy of length bytes of the FLASH image from address on, to compare against what a radio
// or a file holds.
inline QByteArray ImageBytes(std::size_t address, int length) {
    return QByteArray(reinterpret_cast<const char*>(FlashImage().data()) + address, length);
}

// FLASH page p (1024 bytes).
inline QByteArray ImagePage(int p) {
    return ImageBytes(static_cast<std::size_t>(p) * 1024, 1024);
}

}  // namespace k6::test
