/*
 * Opens one shared, reusable window for the user's read or write and drives the transfer from the
 * click of its button. ShowCommun fetches or builds the window, sets it up for the mode and shows
 * it modally; the click enters run(), which calls ReadFlow or WriteFlow and does not return until
 * the flow and its clean-up are over. Meanwhile the link's notifier signals bring status texts and
 * the Stop box, and a tick of that box goes back as ExitTryCom in the link state. Flows().ComBusy
 * spans the whole run: it keeps out a second run and blocks closing.
 */
#include "k6/shell/frmCommun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "k6/channels/ChGrid.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/ReportError.h"
#include "k6/platform/Clock.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/Twips.h"
#include "k6/service/FlashSoft.h"
#include "k6/state/ExitOrder.h"
#include "k6/state/OneWindow.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Returns the pointer by reference, so callers here can set and clear it. As a QPointer it turns
// null when the window is destroyed, for instance along with its owner, and FrmCommun() then
// builds a new one.
QPointer<frmCommun>& instance() {
    return State().part<OneWindow<frmCommun>>().window;
}

// Texts of the interface table.
constexpr int kTextReadButton = 100;
constexpr int kTextWriteButton = 101;
constexpr int kTextCaption = 102;  // "Communicate"
constexpr int kTextFrame = 156;    // "Communication"

constexpr int kLightMs = 100;
constexpr int kFinalTextMs = 250;     // the run's last status text stays on view twice this long
constexpr int kAfterFailureMs = 750;  // the same after a run that broke off
constexpr int kSettleMs = 10;
constexpr int kClosingMs = 50;

// Places and sizes in twips.
constexpr int kWindowWidth = 5865;
constexpr int kWindowHeight = 1980;
constexpr int kFrameLeft = 90;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 5715;
constexpr int kFrameHeight = 1935;  // the window cuts off the frame's lower edge
constexpr int kFrameBorder = 30;
constexpr int kAutoUpdateLeft = 5670;
constexpr int kAutoUpdateTop = 1830;
constexpr int kAutoUpdateWidth = 255;
constexpr int kAutoUpdateHeight = 240;
constexpr double kBaseFontPoints = 9.75;
constexpr double kWriteFontPoints = 12;

// At its design place the auto-update box would lie all but a few pixels outside the part of
// the frame the window shows, where nobody could see or tick it; it moves in just far enough
// to be whole.
QRect AutoUpdateBoxPlace() {
    // In twips: right = 5715 - 30 = 5685, so left = min(5670, 5685 - 255) = 5430. The visible
    // frame height is min(1935, 1980 - 120) = 1860, so bottom = 1830 and top = min(1830, 1830 -
    // 240) = 1590.
    const int right = kFrameWidth - kFrameBorder;
    const int bottom = std::min(kFrameHeight, kWindowHeight - kFrameTop) - kFrameBorder;
    return TwipsRect(std::min(kAutoUpdateLeft, right - kAutoUpdateWidth),
                     std::min(kAutoUpdateTop, bottom - kAutoUpdateHeight), kAutoUpdateWidth,
                     kAutoUpdateHeight);
}

// The stop box's caption is wider than its design place in common fonts ("Stop Communication"
// needs about 140 px of 119): the box grows to the left, below the buttons, keeping its right
// edge, but never over the status text.
constexpr int kStatusRight = 480 + 1815;
// At 15 twips to the pixel the box starts at 252 and is 119 wide. A needed width of 140 moves its
// left edge to 371 - 140 = 231; the limit is 2355 twips, or 157, so a caption needing more than
// 214 px is cut off. The + 1 is there because QRect::right() is left + width - 1.
QRect StopBoxPlace(int neededWidth) {
    QRect place = TwipsRect(3780, 1500, 1785, 390);
    if (neededWidth > place.width())
        place.setLeft(std::max(Twips(kStatusRight + 60), place.right() + 1 - neededWidth));
    return place;
}

// The status label: red text that wraps at blanks and after the texts' joining marks, and
// inside a word only where one word alone is wider than the label. text() stays the text set.
class StatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The break marks go only into the string being drawn. failureText() compares text() with the
    // table's texts, and marks stored in the label would make those comparisons fail.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QColor(Qt::red));
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.drawText(QRectF(contentsRect()), StatusLineBreaks(text()), option);
    }
};

const QString kUpdateKey = QStringLiteral("Update");

}  // namespace

QString StatusLineBreaks(const QString& text) {
    static const QChar kBreak(0x200B);  // zero-width space: a break opportunity, drawn as nothing
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        const bool joins = text[i] == QLatin1Char(',') || text[i] == QLatin1Char('!');
        // "Communicating,wait" gets a mark after the comma; "Done, wait" gets none, since the
        // blank already allows a break, and a mark at the very end would serve nothing.
        if (joins && i + 1 < text.size() && !text[i + 1].isSpace()) out += kBreak;
    }
    return out;
}

frmCommun::frmCommun(QWidget* owner) : QDialog(owner) {
    JoinExitOrder(*this, ExitRank::frmCommun);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsSize(kWindowWidth, kWindowHeight));

    fraOne = new QGroupBox(this);
    fraOne->setGeometry(TwipsRect(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight));
    // The frame is a plain QGroupBox without a double-click signal, so eventFilter() picks the
    // event up and calls fraOne_DblClick().
    fraOne->installEventFilter(this);
    prgCommunicate = new QProgressBar(fraOne);
    prgCommunicate->setGeometry(TwipsRect(90, 360, 5535, 345));
    prgCommunicate->setRange(0, 100);
    prgCommunicate->setTextVisible(false);
    lblComStatus = new StatusLabel(fraOne);
    lblComStatus->setGeometry(TwipsRect(480, 750, 1815, 1065));
    lblComStatus->setWordWrap(true);
    lblComStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgGreen = new QLabel(fraOne);
    imgGreen->setGeometry(TwipsRect(180, 780, 240, 240));
    // 240 twips are 16 px, so a radius of 8 px turns the square label into a round light.
    imgGreen->setStyleSheet(QStringLiteral("background-color: #00c000; border-radius: 8px;"));
    cmdRead = new QPushButton(fraOne);
    cmdRead->setGeometry(TwipsRect(2490, 990, 1125, 495));
    cmdWrite = new QPushButton(fraOne);
    // This place overlaps the Read button's (2400 to 3525 against 2490 to 3615 twips), so
    // PrepareFor() must leave only one of them visible.
    cmdWrite->setGeometry(TwipsRect(2400, 990, 1125, 495));
    cmdWrite->setDefault(true);
    chkStopCom = new QCheckBox(fraOne);
    QFont stopFont(QStringLiteral("MS Serif"));
    stopFont.setPointSizeF(8.25);
    chkStopCom->setFont(stopFont);
    chkStopCom->hide();
    chkAutoUpdate = new QCheckBox(fraOne);
    chkAutoUpdate->setGeometry(AutoUpdateBoxPlace());
    tmrLigGrint = new QTimer(this);

    connect(cmdRead, &QPushButton::clicked, this, &frmCommun::cmdRead_Click);
    connect(cmdWrite, &QPushButton::clicked, this, &frmCommun::cmdWrite_Click);
    // clicked, unlike toggled, is not emitted by setChecked(). The code can therefore untick the
    // Stop box, or load the auto-update box, without sending a stop request or writing the
    // settings file.
    connect(chkStopCom, &QCheckBox::clicked, this, &frmCommun::chkStopCom_Click);
    connect(chkAutoUpdate, &QCheckBox::clicked, this, &frmCommun::chkAutoUpdate_Click);
    connect(tmrLigGrint, &QTimer::timeout, this, &frmCommun::tmrLigGrint_Timer);

    // Qt drops both connections when the window goes.
    connect(&CommunSignals(), &CommunNotifier::comStatusChanged, this, &frmCommun::comStatusChanged);
    connect(&CommunSignals(), &CommunNotifier::stopBoxWanted, this, &frmCommun::showStopBox);
    // Comes last because it fills in the widgets created above.
    Form_Load();
}

frmCommun::~frmCommun() {
    // Clears the pointer only if it still means this window; after a close it may already hold a
    // newer one.
    if (instance() == this) instance() = nullptr;
}

void frmCommun::InitFace() {
    const QString& ui = Shell().UiFontName;
    const QString family = ui.isEmpty() ? QStringLiteral("MS Sans Serif") : ui;
    QFont base(family);
    base.setPointSizeF(kBaseFontPoints);
    setFont(base);
    fraOne->setFont(base);
    cmdRead->setFont(base);
    QFont bold = base;
    bold.setBold(true);
    bold.setPointSizeF(kWriteFontPoints);
    cmdWrite->setFont(bold);

    setWindowTitle(SoftFaceText(kTextCaption));
    fraOne->setTitle(SoftFaceText(kTextFrame));
    cmdRead->setText(SoftFaceText(kTextReadButton));
    cmdWrite->setText(SoftFaceText(kTextWriteButton));
    const int lang = CurrentLanguage();
    const bool chinese = lang == kLangSimplifiedChinese || lang == kLangTraditionalChinese;
    chkStopCom->setText(chinese ? QStringLiteral("停止通信") : QStringLiteral("Stop Communication"));
    // Needs the caption and font in place first, as sizeHint() measures them.
    chkStopCom->setGeometry(StopBoxPlace(chkStopCom->sizeHint().width()));
}

void frmCommun::Form_Load() {
    InitFace();
    lblComStatus->clear();
    prgCommunicate->setValue(0);
    imgGreen->hide();
    chkAutoUpdate->show();
    const qint32 update =
        ReadProfileNumber(kSoftSection, kUpdateKey, QStringLiteral("1"), 5, SettingsFilePath());
    // Only 1 counts as ticked. The main window's SoftInit writes 0 under this same key at
    // start-up, so a tick saved here normally lasts until the next start of the program.
    Flows().AutoUpdateSoft = update == 1 ? kTrue : kFalse;
    chkAutoUpdate->setChecked(update == 1);
}

void frmCommun::PrepareFor(CommunMode mode) {
    const bool read = mode == CommunMode::Read;
    cmdRead->setVisible(read);
    cmdWrite->setVisible(!read);
    chkAutoUpdate->setVisible(!read);
    prgCommunicate->setValue(0);
    chkStopCom->setChecked(false);
    // Cleared directly, since unticking the box from code does not reach chkStopCom_Click().
    Link().ExitTryCom = kFalse;
}

void frmCommun::setStatus(const QString& text) {
    lblComStatus->setText(text);
    // The bar takes the link's percentage only when a status text is set, so it does not advance
    // between texts. A value outside the range is held at its end: 130 shows as 100.
    prgCommunicate->setValue(std::clamp<int>(Link().ComPercent, 0, 100));
}

void frmCommun::comStatusChanged(const QString& text) {
    setStatus(text);
}

void frmCommun::showStopBox() {
    chkStopCom->show();
}

void frmCommun::cmdRead_Click() {
    run(CommunMode::Read);
}

void frmCommun::cmdWrite_Click() {
    run(CommunMode::Write);
}

void frmCommun::chkStopCom_Click() {
    // Passes on the state either way, so unticking the box during a run withdraws the request.
    SetExitTryCom(chkStopCom->isChecked());
}

void frmCommun::chkAutoUpdate_Click() {
    const bool ticked = chkAutoUpdate->isChecked();
    Flows().AutoUpdateSoft = ticked ? kTrue : kFalse;
    WriteProfileString(kSoftSection, kUpdateKey, ticked ? QStringLiteral("1") : QStringLiteral("0"),
                       SettingsFilePath());
}

void frmCommun::fraOne_DblClick() {
    // Also brings the box back in read mode, where PrepareFor() has hidden it; it stays until the
    // next set-up for a read.
    chkAutoUpdate->show();
}

void frmCommun::tmrLigGrint_Timer() {
    // The tick only ever turns the light on, so it burns steadily through a run instead of
    // blinking; run() turns it off.
    if (imgGreen->isHidden()) imgGreen->show();
}

// Picks the text of the failure box from what the run left behind; an empty result means the user
// has already been told. It reads the status label, so run() must call it before clearing that
// label.
QString frmCommun::failureText(CommunMode mode) const {
    const QString shown = lblComStatus->text();
    if (shown == SoftFaceText(kTextRefused)) return {};  // the refusal had its own message box
    if (Flows().failureToldOwn) return {};
    // A port that would not open has said why; a second box would only repeat the failure.
    if (Link().ComOpenFailed == kTrue && Link().ComOpenFailureTold) return {};
    if (shown == SoftFaceText(kTextComFailed)) return shown;
    return SoftFaceText(mode == CommunMode::Read ? kTextReadFail : kTextWriteFail);
}

void frmCommun::run(CommunMode mode) {
    // Events are handled while a run waits, so a click can arrive in the middle of one; it must
    // not start a second transfer.
    if (Flows().ComBusy == kTrue) return;
    QPushButton* button = mode == CommunMode::Read ? cmdRead : cmdWrite;
    LinkState& L = Link();
    L.ExitTryCom = kFalse;
    L.UserRdWrMode = kTrue;
    Flows().ComBusy = kTrue;

    bool ok = false;
    try {
        button->setEnabled(false);
        imgGreen->show();
        setStatus(SoftFaceText(kTextBusy));
        DelayNms(kSettleMs);
        tmrLigGrint->start(kLightMs);
        // setStatus() above has just moved the bar to the percentage left by the previous run, so
        // both the stored value and the bar go back to 0 before the flow starts.
        L.ComPercent = 0;
        prgCommunicate->setValue(0);
        if (mode == CommunMode::Read) {
            ok = ReadFlow();
            // The views are refreshed after a failed read too. Only a good read renews the
            // snapshot, against which the main window decides whether there are unsaved changes.
            SoftDisplay();
            // What the views' load rewrites in the read image is no change of the user's.
            if (ok) SaveFlashSnapshot();
        } else {
            // Both calls must precede WriteFlow(), so that the image is complete when the flow
            // starts; SaveAsFile() in the main window likewise calls ChInfoToIicDat() before it
            // writes.
            ChInfoToIicDat();
            ForceUserWriteBytes(FlashView());
            ok = WriteFlow();
        }
        // Also reached when a flow returns false without throwing, so its last status text can be
        // read for 250 + 250 = 500 ms before the failure box.
        DoEventsWait(kFinalTextMs);
        CurrentClock().sleepMs(kFinalTextMs);
    } catch (const std::exception&) {
        ok = false;
        ReportError(mode == CommunMode::Read ? QStringLiteral("frmCommun->cmdRead_Click")
                                             : QStringLiteral("frmCommun->cmdWrite_Click"));
        DoEventsWait(kAfterFailureMs);
        CurrentClock().sleepMs(kAfterFailureMs);
    }
    if (!ok) {
        const QString text = failureText(mode);
        if (!text.isEmpty()) MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, SoftFaceText(kTextNotice), this);
    }

    // From here on the clean-up serves success, failure and a caught exception alike; an early
    // return above would leave the window busy and impossible to close.
    L.UserRdWrMode = kFalse;
    button->setEnabled(true);
    tmrLigGrint->stop();
    imgGreen->hide();
    prgCommunicate->setValue(0);
    lblComStatus->clear();
    DelayNms(kClosingMs);
    chkStopCom->setChecked(false);
    chkStopCom->hide();
    L.ExitTryCom = kFalse;  // the stop request belonged to this run
    // done() hides the window and ends the modal call without going through reject(), which would
    // refuse while ComBusy is set. The flag is cleared only afterwards, so no new run can begin
    // during the clean-up. The window itself is kept for the next ShowCommun().
    done(QDialog::Accepted);
    Flows().ComBusy = kFalse;
}

void frmCommun::closeEvent(QCloseEvent* event) {
    if (Flows().ComBusy == kTrue) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (!event->isAccepted()) return;
    // Forgets the window at once, so that FrmCommun() builds a new one rather than handing out
    // this one while its deletion is pending. deleteLater() is used because the window is still
    // handling its own event.
    if (instance() == this) instance() = nullptr;
    deleteLater();
}

void frmCommun::reject() {
    // Escape arrives here without a close event, so the busy check is needed here as well as in
    // closeEvent().
    if (Flows().ComBusy != kTrue) QDialog::reject();
}

bool frmCommun::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraOne && event->type() == QEvent::MouseButtonDblClick) fraOne_DblClick();
    // The double-click is only observed, not consumed, so the frame still receives it.
    return QDialog::eventFilter(watched, event);
}

frmCommun& FrmCommun() {
    if (!instance()) instance() = new frmCommun;
    return *instance();
}

bool FrmCommunLoaded() {
    return instance() != nullptr;
}

void ResetFrmCommun() {
    frmCommun* old = instance();
    // Cleared before the delete, so the destructor finds nothing left to reset; with no window,
    // deleting null does nothing.
    instance() = nullptr;
    delete old;
}

void ShowCommun(CommunMode mode, QWidget* owner) {
    frmCommun& w = FrmCommun();
    // The flags are passed along because setParent() with a parent alone would drop the window
    // flags and embed the dialog in its owner as a child widget.
    if (w.parentWidget() != owner) w.setParent(owner, w.windowFlags());
    w.PrepareFor(mode);
    ShowModal(w);
}

}  // namespace k6
