#pragma once

#include <Qt>

namespace q4 {

// The main keyboard's Return and the keypad's Enter do the same everywhere.
constexpr bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace q4
