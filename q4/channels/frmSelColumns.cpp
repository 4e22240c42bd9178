/*
 * Builds a fixed-size dialog with a check box for each grid column, placed and labelled from a
 * table. The constructor loads the boxes from the shared gridColumnVisible. Select All and Inverse
 * change only the boxes, and OK alone copies them back, so Cancel leaves the shared state as it
 * was. Columns that cannot be chosen still get a box, hidden, so that ColumnSel can be indexed by
 * grid column.
 */
#include "q4/channels/frmSelColumns.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

// The columns the user may hide.
constexpr int kFirstChoice = kColTxFreq;
constexpr int kLastChoice = kColScrambler;
constexpr int kTextVisibleColumns = 1716;
constexpr int kTextSelectAll = 1066;
constexpr int kTextInverse = 1067;
constexpr int kTextOk = 1102;
constexpr int kTextCancel = 1103;

// Position in twips and label of one box. A non-null fixedText wins; otherwise textId is looked up
// in the current language.
struct BoxSpec {
    int left;
    int top;
    int textId;  // 0: the fixed text
    const char* fixedText;
};
// By grid column; columns 0, 1 and 14 have boxes that stay hidden.
constexpr BoxSpec kBoxes[kGridColumnCount] = {
    {0, 0, 0, "CH"},
    {0, 0, txt::kRxFreq, nullptr},
    {360, 120, txt::kTxFreq, nullptr},
    {360, 480, txt::kDecode, nullptr},
    {360, 840, txt::kEncode, nullptr},
    {360, 1200, txt::kTxPower, nullptr},
    {360, 1560, txt::kScanAdd, nullptr},
    {360, 1920, txt::kWN, nullptr},
    {2040, 120, txt::kChName, nullptr},
    {2040, 480, txt::kBcl, nullptr},
    {2040, 840, 0, "PTT ID"},
    {2040, 1200, txt::kVox, nullptr},
    {2040, 1560, txt::kOption, nullptr},
    {2040, 1920, txt::kScrambler, nullptr},
    {0, 0, txt::kMore, nullptr},
};

}  // namespace

frmSelColumns::frmSelColumns(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setFixedSize(TwipsSize(5580, 2385));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSize(9);
    setFont(font);
    setWindowTitle(Text(kTextVisibleColumns));
    const auto& visible = ChannelState().gridColumnVisible;
    for (int i = 0; i < kGridColumnCount; ++i) {
        const BoxSpec& entry = kBoxes[i];
        ColumnSel[i] =
            new QCheckBox(entry.fixedText ? QString::fromLatin1(entry.fixedText) : Text(entry.textId), this);
        // The scrambler box is wider than the others, 1740 twips against 1500.
        ColumnSel[i]->setGeometry(TwipsRect(entry.left, entry.top, i == kColScrambler ? 1740 : 1500, 255));
        ColumnSel[i]->setHidden(i < kFirstChoice || i > kLastChoice);
        // Box 0 stays unchecked; its entry in the shared state is not read.
        if (i >= 1) ColumnSel[i]->setChecked(visible[i]);
        // Lets eventFilter see a key before the box handles it.
        ColumnSel[i]->installEventFilter(this);
    }
    QFont buttonFont(QStringLiteral("Microsoft Sans Serif"));
    buttonFont.setPointSizeF(8.25);
    auto button = [&](int top, int textId) {
        auto* b = new QPushButton(Text(textId), this);
        b->setGeometry(TwipsRect(4200, top, 975, 375));
        b->setFont(buttonFont);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one the user did not pick.
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button(240, kTextSelectAll);
    Command2 = button(720, kTextInverse);
    CmdOk = button(1320, kTextOk);
    CmdCancel = button(1800, kTextCancel);
    connect(Command1, &QPushButton::clicked, this, &frmSelColumns::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSelColumns::Command2_Click);
    connect(CmdOk, &QPushButton::clicked, this, &frmSelColumns::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmSelColumns::CmdCancel_Click);
}

void frmSelColumns::Command1_Click() {
    for (int i = kFirstChoice; i <= kLastChoice; ++i) ColumnSel[i]->setChecked(true);
}

void frmSelColumns::Command2_Click() {
    for (int i = kFirstChoice; i <= kLastChoice; ++i) ColumnSel[i]->setChecked(!ColumnSel[i]->isChecked());
}

void frmSelColumns::CmdOk_Click() {
    auto& visible = ChannelState().gridColumnVisible;
    // Only the choosable range is written, so the entries of the hidden boxes keep their values
    // whatever those boxes show.
    for (int i = kFirstChoice; i <= kLastChoice; ++i) visible[i] = ColumnSel[i]->isChecked();
    accept();
}

void frmSelColumns::CmdCancel_Click() {
    reject();
}

bool frmSelColumns::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in a box moves on as Tab does.
        if (IsEnter(key) && qobject_cast<QCheckBox*>(watched)) {
            // Returning true after the move ends the event here, so neither the box nor QDialog's
            // own Enter handling sees the key.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace q4
