#pragma once

class QWidget;

namespace k6 {

// Places a top-level window centred on its owner's frame, kept whole within the screen the
// owner stands on; without an owner, centred on that screen. The window's frame counts, so a
// window shown for the first time lands where a shown one would.
void CentreOnOwner(QWidget& window, const QWidget* owner);

// Shrinks a top-level window that is larger than the available area of its screen (taskbar and
// frame allowed for) to fit; a window that fits keeps its size.
void FitIntoScreen(QWidget& window);

}  // namespace k6
