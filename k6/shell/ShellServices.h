#pragma once

#include <functional>

class QWidget;

namespace k6 {

// The progress window, which the main window shows modally for a read or a write; installed by
// its owner. When it is not installed the commands do nothing.
struct ShellServices {
    std::function<void(QWidget* owner, bool write)> showProgressWindow;
};
ShellServices& Services();

}  // namespace k6
