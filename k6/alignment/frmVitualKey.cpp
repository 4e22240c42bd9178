#include "k6/alignment/frmVitualKey.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "k6/link/ComDriver.h"
#include "k6/link/RadioConstants.h"
#include "k6/platform/Twips.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

// Where each keypad key sits in the frame: row and column of the digit block, the arrows above
// it and the function column at its right.
struct KeyPlace {
    int index;
    int row;
    int column;
};
constexpr std::array<KeyPlace, kKeypadCaptions.size()> kKeypadPlaces{{
    {10, 0, 0},
    {11, 0, 1},  // ▲ ▼
    {1, 1, 0},
    {2, 1, 1},
    {3, 1, 2},
    {13, 1, 3},  // 1 2 3 V/M
    {4, 2, 0},
    {5, 2, 1},
    {6, 2, 2},
    {15, 2, 3},  // 4 5 6 AB
    {7, 3, 0},
    {8, 3, 1},
    {9, 3, 2},
    {12, 3, 3},  // 7 8 9 Menu
    {17, 4, 0},
    {0, 4, 1},
    {16, 4, 2},
    {14, 4, 3},  // * 0 # Exit
}};

// The open window; closing it deletes it, which clears the pointer.
struct VirtualKeypadPart {
    QPointer<frmVitualKey> window;
    void reset() {
        delete window.data();
        window = nullptr;
    }
};
VirtualKeypadPart& keypadPart() {
    return State().part<VirtualKeypadPart>();
}

QToolButton* keyButton(const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

}  // namespace

frmVitualKey::frmVitualKey(QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    JoinExitOrder(*this, ExitRank::frmVitualKey);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("键盘"));
    setMinimumSize(TwipsSize(2805, 1710));

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* left = new QVBoxLayout;
    for (std::size_t i = 0; i < kSideKeys.size(); ++i) {
        auto* row = new QHBoxLayout;
        chkKeyPf[i] = new QCheckBox(this);
        cmdKeyPf[i] = keyButton(QString::fromUtf8(kSideKeys[i].caption), this);
        row->addWidget(chkKeyPf[i]);
        row->addWidget(cmdKeyPf[i], 1);
        left->addLayout(row);
        connect(cmdKeyPf[i], &QToolButton::clicked, this, [this, i] { cmdKeyPf_Click(static_cast<int>(i)); });
    }
    chkKeyUp = new QCheckBox(QStringLiteral("KeyUp"), this);
    chkKeyDown = new QCheckBox(QStringLiteral("KeyDown"), this);
    left->addWidget(chkKeyUp);
    left->addWidget(chkKeyDown);
    left->addStretch(1);
    layout->addLayout(left);

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(2);
    for (const KeyPlace& p : kKeypadPlaces) {
        const int i = p.index;
        cmdKeyMa[i] = keyButton(QString::fromUtf8(kKeypadCaptions[i]), frame);
        grid->addWidget(cmdKeyMa[i], p.row, p.column);
        connect(cmdKeyMa[i], &QToolButton::clicked, this, [this, i] { cmdKeyMa_Click(i); });
    }
    layout->addWidget(frame, 1);
}

void frmVitualKey::cmdKeyPf_Click(int index) {
    const SideKey& key = kSideKeys[index];
    sendKey(true, chkKeyPf[index]->isChecked() ? key.ticked : key.clear);
}

void frmVitualKey::cmdKeyMa_Click(int index) {
    sendKey(false, static_cast<uint8_t>(index + kKeypadKeyBase));
}

// The runner lets window messages run while it waits, so the window stays disabled until the
// key has been sent or given up; the runner's status lines sit on hidden windows, so a key given
// up is said here.
void frmVitualKey::sendKey(bool side, uint8_t value) {
    setEnabled(false);
    const bool sent = ComSendKey(side ? RadioKey::Side : RadioKey::Keypad, value);
    setEnabled(true);
    if (sent) SayIfGivenUp();
}

void ShowVirtualKeypad(QWidget* owner) {
    QPointer<frmVitualKey>& window = keypadPart().window;
    if (!window) window = new frmVitualKey(owner);
    window->show();
    window->raise();
    window->activateWindow();
}

frmVitualKey* VirtualKeypadWindow() {
    return keypadPart().window.data();
}

}  // namespace k6
