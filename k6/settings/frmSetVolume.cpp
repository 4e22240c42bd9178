/*
 * Builds the volume-level dialog, fills it from the flash image and writes each user action
 * straight back into that image. The mode box decides how a stored byte maps to a list entry, both
 * when the lists are filled and when a choice is stored, so it has to be set before the lists are
 * loaded. The handlers hang on signals that only user actions raise, so filling the controls from
 * code does not write anything back. After a change to the image the handlers call
 * ShowSettingsBytes.
 */
#include "k6/settings/frmSetVolume.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/Twips.h"
#include "k6/settings/OptionTables.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/VolumeLevels.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kTextCaption = 879;
constexpr int kTextVolume = 880;
constexpr int kTextLevel = 881;
constexpr int kTextDefault = 882;
constexpr int kTextInUse = 883;
constexpr int kTextOk = 884;
constexpr int kTextMode2 = 885;

// Row tops of levels 1-10, in twips.
constexpr std::array<int, kVolumeLevels> kLabelTops{240, 576, 912, 1248, 1584, 1920, 2256, 2592, 2928, 3270};
// The lists advance by 333 twips and the labels by 336, except for the last row (336 and 342), so
// the tops are tabled rather than computed from one step.
constexpr std::array<int, kVolumeLevels> kListTops{180, 513, 846, 1179, 1512, 1845, 2178, 2511, 2844, 3180};

constexpr int kDialogPointSize = 8;
constexpr double kListPointSize = 8.25;

}  // namespace

frmSetVolume::frmSetVolume(QWidget* parent) : QDialog(parent) {
    JoinExitOrder(*this, ExitRank::frmSetVolume);
    setObjectName(QStringLiteral("frmSetVolume"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(TwipsSize(3090, 4725));
    // The places and sizes are made for a dialog font of 8 points.
    QFont dialogFont = font();
    dialogFont.setPointSize(kDialogPointSize);
    setFont(dialogFont);

    fraMain = new QGroupBox(this);
    // The group ends at 4275 twips (-60 + 4335), which leaves the OK button at 4350 clear below
    // it.
    fraMain->setGeometry(TwipsRect(0, -60, 3045, 4335));
    QFont listFont(QStringLiteral("Times New Roman"));
    listFont.setPointSizeF(kListPointSize);
    // The handlers work with the position of an entry and not its text, so position n has to be
    // the entry for number n.
    const QStringList numbers = NumberEntries256();
    for (int i = 1; i <= kVolumeLevels; ++i) {
        // The widget arrays are indexed by level and their slot 0 stays null, while the tables of
        // tops start at 0, hence the n - 1.
        const auto n = static_cast<std::size_t>(i);
        auto* label = new QLabel(fraMain);
        label->setGeometry(TwipsRect(120, kLabelTops[n - 1], 1425, 255));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblVolumeLevel[n] = label;
        auto* list = new QComboBox(fraMain);
        list->setObjectName(QStringLiteral("cboVolumeDat%1").arg(i));
        list->setGeometry(TwipsRect(1590, kListTops[n - 1], 1365, 330));
        list->setFont(listFont);
        list->addItems(numbers);
        cboVolumeDat[n] = list;
        // The activated signal comes only from a choice by the user; currentIndexChanged would
        // also fire while the lists are loaded and store bytes nobody chose.
        connect(list, &QComboBox::activated, this, [this, i](int) { cboVolumeDat_Click(i); });
    }
    cmdDefault = new QPushButton(fraMain);
    cmdDefault->setGeometry(TwipsRect(60, 3630, 915, 285));
    chkVolumeIic = new QCheckBox(fraMain);
    chkVolumeIic->setGeometry(TwipsRect(1260, 3630, 1665, 315));
    chkVolMode = new QCheckBox(fraMain);
    chkVolMode->setGeometry(TwipsRect(1260, 3960, 1665, 315));
    cmdOk = new QPushButton(this);
    cmdOk->setGeometry(TwipsRect(1110, 4350, 765, 345));
    cmdOk->setDefault(true);
    connect(cmdDefault, &QPushButton::clicked, this, &frmSetVolume::cmdDefault_Click);
    connect(chkVolumeIic, &QCheckBox::clicked, this, &frmSetVolume::chkVolumeIic_Click);
    connect(chkVolMode, &QCheckBox::clicked, this, &frmSetVolume::chkVolMode_Click);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // The load: a mode the settings file should not hold acts as mode 1 for the rest of the
    // run, while the file keeps its text until the mode box is clicked.
    int& current = SettingsData().CurrentVolumeMode;
    current = VolumeModeOf(current);
    // This has to precede SeqVolumeDatToSeq, because mode() reads the box and not
    // CurrentVolumeMode.
    chkVolMode->setChecked(current == kVolumeMode2);
    InitFace();
    SeqVolumeDatToSeq();
    chkVolumeIic->setChecked(VolumeTableInUse(FlashView().u8(kVolumeInUseAddr)));
}

void frmSetVolume::InitFace() {
    setWindowTitle(SoftFaceText(kTextCaption));
    for (int i = 1; i <= kVolumeLevels; ++i)
        lblVolumeLevel[static_cast<std::size_t>(i)]->setText(
            VolumeLevelCaption(SoftFaceText(kTextVolume), i, SoftFaceText(kTextLevel)));
    cmdDefault->setText(SoftFaceText(kTextDefault));
    chkVolumeIic->setText(SoftFaceText(kTextInUse));
    cmdOk->setText(SoftFaceText(kTextOk));
    chkVolMode->setText(SoftFaceText(kTextMode2));
}

int frmSetVolume::mode() const {
    return chkVolMode->isChecked() ? kVolumeMode2 : kVolumeMode1;
}

// In mode 1 the default code 69 of level 1 selects entry 63, the step that holds it; in mode 2 the
// same byte selects entry 69.
void frmSetVolume::SeqVolumeDatToSeq() {
    const ImageView flash = FlashView();
    for (int i = 1; i <= kVolumeLevels; ++i)
        cboVolumeDat[static_cast<std::size_t>(i)]->setCurrentIndex(
            VolumeLevelEntry(mode(), flash.u8(kVolumeLevelBase + i)));
}

void frmSetVolume::cboVolumeDat_Click(int level) {
    // Slot 0 of the list array is null, and a level of 11 would land on the in-use flag at 0xE73B,
    // just past level 10 at 0xE73A.
    if (level < 1 || level > kVolumeLevels) return;
    const auto code = VolumeLevelCode(mode(), cboVolumeDat[static_cast<std::size_t>(level)]->currentIndex());
    // With nothing selected there is no code, and the stored byte stays untouched.
    if (!code) return;
    FlashView().setU8(kVolumeLevelBase + level, *code);
    ShowSettingsBytes();
}

void frmSetVolume::chkVolumeIic_Click() {
    FlashView().setU8(kVolumeInUseAddr, VolumeInUseFlag(chkVolumeIic->isChecked()));
    ShowSettingsBytes();
}

// The lists show the stored codes again in the new mode; the image stays as it is.
void frmSetVolume::chkVolMode_Click() {
    // The clicked signal arrives after the box has toggled, so this is already the new mode.
    const int m = mode();
    SettingsData().CurrentVolumeMode = m;
    WriteProfileString(QStringLiteral("Setting"), QStringLiteral("VolumeMode"), QString::number(m),
                       SettingsFilePath());
    SeqVolumeDatToSeq();
}

void frmSetVolume::cmdDefault_Click() {
    const ImageView flash = FlashView();
    // The table follows the mode on show: level 1 gets code 68 in mode 2, shown as 68, but code 69
    // in mode 1, shown as step 63.
    const auto& defaults = VolumeLevelDefaults(mode());
    for (int i = 0; i <= kVolumeLevels; ++i)
        flash.setU8(kVolumeLevelBase + i, defaults[static_cast<std::size_t>(i)]);
    SeqVolumeDatToSeq();
    chkVolumeIic->setChecked(true);
    // Setting the tick from code does not raise clicked, so chkVolumeIic_Click does not run and
    // the flag has to be written here.
    flash.setU8(kVolumeInUseAddr, kVolumeInUse);
    ShowSettingsBytes();
}

void ShowSetVolume(QWidget* owner) {
    frmSetVolume dialog(owner);
    ShowModal(dialog);
}

}  // namespace k6
