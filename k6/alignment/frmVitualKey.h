#pragma once

class QWidget;

namespace k6 {

// Shows the virtual keypad beside the owner, modeless; a keypad already open comes forward.
void ShowVirtualKeypad(QWidget* owner);

}  // namespace k6
