/*
 * Writes one value over an address range of the Flash, In Ram or Ext Ram image and repaints that
 * range in the memory editor's grid. The two address boxes start from EditorLimits() and write
 * back to it, so the range is kept outside the dialog. Picking an image first corrects the
 * remembered range for it and then brings its tab forward. The fill button reads the boxes afresh,
 * leaves the range check to FillRange() and acts on its result. The image index 0 to 2 ties
 * together the radio buttons, the target table, the views and the data tabs.
 */
#include "k6/service/frmPartFill.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkTexts.h"
#include "k6/platform/Dialogs.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/PartFill.h"
#include "k6/service/frmMain.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {

namespace {
// Options in the order of the data tabs: 0 Flash, 1 In Ram, 2 Ext Ram.
constexpr FillTarget kTargets[] = {FillTarget::Flash, FillTarget::InRam, FillTarget::ExtRam};
// Indexed by the position in cboFillData, so the order must match the items H, D, B added in the
// constructor.
constexpr FillFormat kFormats[] = {FillFormat::Hex, FillFormat::Dec, FillFormat::Bin};

void remember(const QString& text, long& address) {
    if (const auto a = FillAddress(text)) address = *a;
}
}  // namespace

frmPartFill::frmPartFill(frmMain* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), owner_(owner) {
    JoinExitOrder(*this, ExitRank::frmPartFill);
    // Closing destroys the dialog, so it must be created with new, and a plain pointer to it is
    // dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("部分填充"));

    txtFillData = new QLineEdit(QStringLiteral("FF"), this);
    cboFillData = new QComboBox(this);
    cboFillData->addItems({QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("B")});
    txtStartAddr = new QLineEdit(this);
    txtEndAddr = new QLineEdit(this);
    cmdFillData = new QPushButton(QStringLiteral("填充"), this);
    cmdFillData->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("填充的数据"), this), 0, 0);
    layout->addWidget(txtFillData, 0, 1);
    layout->addWidget(cboFillData, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("起始地址"), this), 1, 0);
    layout->addWidget(txtStartAddr, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("H"), this), 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("终止地址"), this), 2, 0);
    layout->addWidget(txtEndAddr, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("H"), this), 2, 2);
    auto* options = new QHBoxLayout;
    const char* const names[] = {"Flash", "In Ram", "Ext Ram"};
    for (int i = 0; i < 3; ++i) {
        optGridFlashRam[i] = new QRadioButton(QString::fromLatin1(names[i]), this);
        options->addWidget(optGridFlashRam[i]);
        connect(optGridFlashRam[i], &QRadioButton::clicked, this, [this, i] { optGridFlashRam_Click(i); });
    }
    // setChecked() does not emit clicked, so Flash is ticked here without correcting the range or
    // switching the owner's tab.
    optGridFlashRam[0]->setChecked(true);
    layout->addLayout(options, 3, 0, 1, 3);
    layout->addWidget(cmdFillData, 4, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MemEditorLimits& limits = EditorLimits();
    txtStartAddr->setText(FillAddressText(limits.FillStartAddr));
    txtEndAddr->setText(FillAddressText(limits.FillEndAddr));
    // A box without a hex digit keeps the address it had.
    connect(txtStartAddr, &QLineEdit::textEdited, this,
            [](const QString& t) { remember(t, EditorLimits().FillStartAddr); });
    connect(txtEndAddr, &QLineEdit::textEdited, this,
            [](const QString& t) { remember(t, EditorLimits().FillEndAddr); });
    connect(cmdFillData, &QPushButton::clicked, this, &frmPartFill::cmdFillData_Click);
}

// The buttons share one parent and so exclude each other; the first ticked one gives the index,
// and Flash stands in when none is ticked.
int frmPartFill::target() const {
    for (int i = 0; i < 3; ++i)
        if (optGridFlashRam[i]->isChecked()) return i;
    return 0;
}

void frmPartFill::optGridFlashRam_Click(int index) {
    const MemEditorLimits limits = EditorLimits();
    // Works from the remembered addresses, not the box texts, so a box without a usable address is
    // judged by its last good one. Both ends are judged before either changes; an empty text in
    // the result leaves that box alone.
    const FillCorrection c = TargetCorrection(kTargets[index], limits.FillStartAddr, limits.FillEndAddr);
    // A corrected box is remembered as if typed.
    if (!c.start.isEmpty()) {
        // setText() does not emit textEdited, so the handlers connected in the constructor miss
        // this change and the address has to be stored by hand.
        txtStartAddr->setText(c.start);
        remember(c.start, EditorLimits().FillStartAddr);
    }
    if (!c.end.isEmpty()) {
        txtEndAddr->setText(c.end);
        remember(c.end, EditorLimits().FillEndAddr);
    }
    owner_->showDataTab(index);
}

void frmPartFill::cmdFillData_Click() {
    const int t = target();
    // currentIndex() is -1 when nothing is selected; the clamp turns that into 0, hexadecimal.
    const auto value = FillValue(txtFillData->text(), kFormats[qBound(0, cboFillData->currentIndex(), 2)]);
    if (!value) {
        MsgBox(kFillValueRefused, MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
        return;
    }
    // Taken from the boxes rather than EditorLimits(), so an address that cannot be read reaches
    // FillRange() as missing instead of being replaced by the older remembered one.
    const auto start = FillAddress(txtStartAddr->text());
    const auto end = FillAddress(txtEndAddr->text());
    const ImageView views[] = {FlashView(), InRamView(), ExtRamView()};
    const FillResult result = FillRange(views[t], start, end, *value);
    if (result == FillResult::NoAddress || result == FillResult::OutsideImage) {
        MsgBox(FillRefusalText(result), MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice),
               this);
        return;
    }
    if (result == FillResult::Filled) {
        // The optionals are read only after Filled, which relies on FillRange() giving that result
        // only when both addresses are present.
        const int first = static_cast<int>(*start), last = static_cast<int>(*end);
        if (t == 1)
            MemEditor().ShowInRamBytes(first, last);
        else if (t == 2)
            MemEditor().ShowExtRamBytes(first, last);
        else
            MemEditor().ShowFlashBytes(first, last);
    }
    // Runs for Flash after any result that was not refused above, not just after Filled.
    if (t == 0) RunShowAdjData();
}

}  // namespace k6
