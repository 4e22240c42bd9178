#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QToolButton;

namespace k6 {

// The keys of the virtual keypad and what each sends.
struct SideKey {
    const char* caption;
    uint8_t clear;   // sent with the key's box clear
    uint8_t ticked;  // sent with the box ticked
};
constexpr std::array<SideKey, 3> kSideKeys{{
    {"PTT", 0x01, 0x02},
    {"SK1", 0x04, 0x08},
    {"SK2", 0x10, 0x20},
}};
// Keypad key i sends i + kKeypadKeyBase.
constexpr std::array<const char*, 18> kKeypadCaptions{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "▲", "▼", "Menu", "V/M", "Exit", "AB", "#", "*",
};

// Presses the radio's keys over the cable: each button sends its key in a session of its own.
// The window is disabled while a key is on its way.
class frmVitualKey : public QDialog {
    Q_OBJECT
public:
    explicit frmVitualKey(QWidget* owner = nullptr);

    void cmdKeyPf_Click(int index);
    void cmdKeyMa_Click(int index);

    std::array<QToolButton*, kSideKeys.size()> cmdKeyPf{};
    std::array<QCheckBox*, kSideKeys.size()> chkKeyPf{};
    std::array<QToolButton*, kKeypadCaptions.size()> cmdKeyMa{};
    QCheckBox* chkKeyUp = nullptr;
    QCheckBox* chkKeyDown = nullptr;

private:
    void sendKey(bool side, uint8_t value);
};

// Shows the virtual keypad beside the owner, modeless; a keypad already open comes forward.
void ShowVirtualKeypad(QWidget* owner);
// The open keypad, or nullptr.
frmVitualKey* VirtualKeypadWindow();

}  // namespace k6
