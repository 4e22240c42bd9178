#pragma once

#include <functional>

class QWidget;

namespace k6 {

// Windows of the link that the main window hands its commands to, installed by their owners:
// the start-up probe of the configured port, the progress window (shown modally for a read or a
// write) and the port dialog. A service that is not installed does nothing.
struct ShellServices {
    std::function<void()> probeConfiguredPort;
    std::function<void(QWidget* owner, bool write)> showProgressWindow;
    std::function<void(QWidget* owner)> showPortDialog;
};
ShellServices& Services();

}  // namespace k6
