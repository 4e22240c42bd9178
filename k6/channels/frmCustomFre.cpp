/*
 * Shows two text boxes for the frequency limits and, on OK, hands the checked pair to the shared
 * CustomFreRange. The typed texts are kept in program state, not in the window, because the window
 * deletes itself when it closes. InitFace copies those texts into the boxes and fills in the
 * defaults where none are stored yet. OK announces the new file first and only then checks the
 * limits.
 */
#include "k6/channels/frmCustomFre.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "k6/channels/ChGridEdit.h"
#include "k6/platform/Twips.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kTextCaption = 374;
constexpr int kTextFreMin = 375;
constexpr int kTextFreMax = 376;
constexpr int kTextOk = 377;
constexpr int kTextCancel = 378;
// Counts characters, not digits: 470.5 fits, 470.25 does not.
constexpr int kLimitMaxLength = 5;
const QString kDefaultMin = QStringLiteral("120");
const QString kDefaultMax = QStringLiteral("520");

}  // namespace

namespace {
// The range last typed, shown again the next time the dialog opens.
struct CustomFreTexts {
    QString min, max;
};
}  // namespace

// Returns a reference into the program state, so assigning to the result changes what the next
// opening shows.
QString& frmCustomFre::mstrFreMin() {
    return State().part<CustomFreTexts>().min;
}

QString& frmCustomFre::mstrFreMax() {
    return State().part<CustomFreTexts>().max;
}

frmCustomFre::frmCustomFre(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    JoinExitOrder(*this, ExitRank::frmCustomFre);
    setObjectName(QStringLiteral("frmCustomFre"));
    // close() also schedules deletion of the dialog, so a pointer kept by the owner does not
    // outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsSize(4125, 2205));

    fraCustomFre = new QGroupBox(this);
    fraCustomFre->setGeometry(TwipsRect(120, 60, 3855, 1335));
    lblFreMin = new QLabel(fraCustomFre);
    lblFreMin->setGeometry(TwipsRect(240, 240, 1455, 255));
    lblFreMin->setAlignment(Qt::AlignCenter);
    txtFreMin = new QLineEdit(kDefaultMin, fraCustomFre);
    txtFreMin->setGeometry(TwipsRect(240, 600, 1455, 315));
    lblFreMax = new QLabel(fraCustomFre);
    lblFreMax->setGeometry(TwipsRect(2160, 240, 1455, 255));
    lblFreMax->setAlignment(Qt::AlignCenter);
    txtFreMax = new QLineEdit(kDefaultMax, fraCustomFre);
    txtFreMax->setGeometry(TwipsRect(2160, 600, 1455, 315));
    for (QLineEdit* box : {txtFreMin, txtFreMax}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(kLimitMaxLength);
    }
    auto* dash = new QFrame(fraCustomFre);
    dash->setFrameShape(QFrame::HLine);
    dash->setGeometry(TwipsRect(1800, 750, 255, 15));

    cmdOk = new QPushButton(this);
    cmdOk->setGeometry(TwipsRect(840, 1560, 1215, 375));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(TwipsRect(2280, 1560, 1215, 375));
    connect(cmdOk, &QPushButton::clicked, this, &frmCustomFre::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCustomFre::cmdCancel_Click);
    // Has to come last, because InitFace writes to the labels, boxes and buttons created above.
    InitFace();
}

void frmCustomFre::InitFace() {
    setWindowTitle(SoftFaceText(kTextCaption));
    lblFreMin->setText(SoftFaceText(kTextFreMin));
    lblFreMax->setText(SoftFaceText(kTextFreMax));
    cmdOk->setText(SoftFaceText(kTextOk));
    cmdCancel->setText(SoftFaceText(kTextCancel));
    // An empty text means that no limit has been stored yet; the default is written to the state
    // as well as shown.
    if (mstrFreMin().isEmpty()) mstrFreMin() = kDefaultMin;
    txtFreMin->setText(mstrFreMin());
    if (mstrFreMax().isEmpty()) mstrFreMax() = kDefaultMax;
    txtFreMax->setText(mstrFreMax());
}

void frmCustomFre::cmdOk_Click() {
    // OK always starts a new file, even when the limits are then refused.
    ShellState& S = Shell();
    S.MsgBoxAnswer = kMsgYes;
    S.CurrentFilePath = S.DefaultFilePath;
    // A directly connected slot runs before emit returns, and so before the limits below are
    // stored in CustomFreRange.
    emit newFileStarted(S.CurrentFilePath);
    // The check takes both texts and gives one result, so the limits are accepted or refused as a
    // pair.
    if (const auto range = CheckCustomFreRange(txtFreMin->text(), txtFreMax->text())) {
        CustomFreRange() = *range;
        // Keeps the text itself, so the user sees the same spelling again.
        mstrFreMin() = txtFreMin->text();
        mstrFreMax() = txtFreMax->text();
    } else {
        // One bad limit discards both: range and kept texts return to their defaults together, so
        // they cannot disagree.
        CustomFreRange() = kCustomFreDefault;
        txtFreMin->setText(kDefaultMin);
        txtFreMax->setText(kDefaultMax);
        mstrFreMin() = kDefaultMin;
        mstrFreMax() = kDefaultMax;
    }
    close();
}

void frmCustomFre::cmdCancel_Click() {
    // Leaves the range, the kept texts and the current file path as they are.
    close();
}

}  // namespace k6
