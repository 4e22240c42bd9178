#include "k6/alignment/frmVitualKey.h"

namespace k6 {

void ShowVirtualKeypad(QWidget* /*owner*/) {
    // The window follows in the next change.
}

}  // namespace k6
