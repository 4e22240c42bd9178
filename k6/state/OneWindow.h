#pragma once

#include <QPointer>

namespace k6 {

// A window the program keeps at most one of, as a part of the state object: the reset closes it.
// The pointer clears itself when the window goes another way (closed, or deleted with its owner).
template <class W>
struct OneWindow {
    QPointer<W> window;
    void reset() { delete window.data(); }
};

}  // namespace k6
