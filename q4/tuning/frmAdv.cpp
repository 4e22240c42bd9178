/*
 * Builds the tuning window and steers it: a tree picks the page, the page's buttons read, write or
 * apply, and a splitter divides the two sides. AdvPage names the page shown and AdvModified tells
 * whether it holds edits not yet applied; each way off a page or into a write passes
 * ConfirmAdvApply, which settles those edits first. A transfer runs in its own frmAdvClone, and
 * transferRunning_ blocks buttons, tree and closing until it has finished. Open cell editors must
 * be committed before the edits are judged.
 */
#include "q4/tuning/frmAdv.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Twips.h"
#include "q4/tuning/frmAdvClone.h"

namespace q4 {
namespace {

constexpr int kTxtCaption = 1703;
constexpr int kTxtRead = 1031;
constexpr int kTxtWrite = 1032;
constexpr int kTxtApply = 1045;
constexpr int kTxtClose = 1046;
constexpr int kTxtRoot = 1055;
constexpr int kTxtFreqSet = 1702;
constexpr int kTxtTuning = 1691;
constexpr int kTxtBand = 1682;
constexpr int kTxtSaveQuestion = 1707;
constexpr int kTxtReading = 1652;
constexpr int kTxtWriting = 1653;

// Places in twips.
constexpr int kWindowWidth = 11745;
constexpr int kWindowHeight = 7140;
constexpr int kPanelHeight = 6255;
constexpr int kTreeWidth = 2055;
constexpr int kSplitLeft = 2040;
constexpr int kSplitWidth = 120;
constexpr int kPanelGap = 60;  // panels stand this far right of the splitter
constexpr int kButtonWidth = 1575;
constexpr int kButtonHeight = 375;
constexpr int kStatusPadding = 12;  // pixels the status label keeps beside its text

// BuildButtons uses the first three values as indexes into kButtonColumn, so their order must
// match it. Close has no column and may stand only at the window bottom.
enum class Action { Read, Write, Apply, Close };
struct ButtonRole {
    Action action;
    int page;  // Frame1 index, -1 band-limit page, -2 window bottom
};
// CmdAdv index -> role.
constexpr ButtonRole kButtons[19] = {
    {Action::Read, -2}, {Action::Write, -2}, {Action::Close, -2}, {Action::Apply, -2}, {Action::Read, 0},
    {Action::Write, 0}, {Action::Read, 2},   {Action::Write, 2},  {Action::Read, 1},   {Action::Write, 1},
    {Action::Read, -1}, {Action::Write, -1}, {Action::Read, 3},   {Action::Write, 3},  {Action::Apply, -1},
    {Action::Apply, 3}, {Action::Apply, 0},  {Action::Apply, 2},  {Action::Apply, 1},
};
// Page -> tree key. "C" and "B3" have no node; a call with them still shows their page.
struct PageKeyRow {
    frmAdv::Page page;
    const char* key;
};
constexpr PageKeyRow kPageKeys[] = {
    {frmAdv::Page::FreqSet, "A"}, {frmAdv::Page::Analogue, "C"}, {frmAdv::Page::Band0, "B0"},
    {frmAdv::Page::Band1, "B1"},  {frmAdv::Page::Band2, "B2"},   {frmAdv::Page::Band3, "B3"},
};

constexpr int kButtonColumn[3] = {2520, 4320, 6120};  // Read, Write, Apply
constexpr int kButtonTop = 5640;

int ActionText(Action a) {
    switch (a) {
        case Action::Read:
            return kTxtRead;
        case Action::Write:
            return kTxtWrite;
        case Action::Apply:
            return kTxtApply;
        case Action::Close:
            return kTxtClose;
    }
    return kTxtClose;
}

}  // namespace

frmAdv::frmAdv(TuningWindowHost* host, QWidget* owner) : QDialog(owner), host_(host) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setWindowTitle(Text(kTxtCaption));
    setFixedSize(TwipsSize(kWindowWidth, kWindowHeight));

    PicTree = new QWidget(this);
    PicTree->setGeometry(TwipsRect(0, 0, kTreeWidth, kPanelHeight));
    TreeAdv = new QTreeWidget(PicTree);
    TreeAdv->setHeaderHidden(true);
    TreeAdv->setIndentation(Twips(180));
    TreeAdv->setGeometry(PicTree->rect());
    ImgSplit = new QWidget(this);
    ImgSplit->setGeometry(TwipsRect(kSplitLeft, 0, kSplitWidth, kPanelHeight));
    ImgSplit->setCursor(Qt::SizeHorCursor);
    ImgSplit->setMouseTracking(true);
    ImgSplit->installEventFilter(this);
    PicSet = new QWidget(this);
    PicSet->setGeometry(TwipsRect(2100, -120, 9615, 6375));
    PicDev = new QWidget(this);
    PicDev->setGeometry(TwipsRect(2160, 0, 9495, 6255));
    fraFreq = new QGroupBox(PicSet);
    fraFreq->setGeometry(TwipsRect(120, 120, 9375, 6135));
    fraFreq->installEventFilter(this);
    fraAnalogue = new QGroupBox(PicSet);
    fraAnalogue->setGeometry(TwipsRect(120, 120, 9375, 6135));
    for (std::size_t b = 0; b < Frame1.size(); ++b) {
        Frame1[b] = new QGroupBox(PicDev);
        Frame1[b]->setGeometry(TwipsRect(120, 0, 9375, 6135));
        Frame1[b]->installEventFilter(this);
    }
    Label2 = new QLabel(this);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setAutoFillBackground(true);
    Label2->setStyleSheet(QStringLiteral("color: red; background: white;"));
    QFont big = Label2->font();
    big.setPointSize(18);
    Label2->setFont(big);
    // Measures with the label's font, so the large size has to be set before.
    FitStatusLabel();
    Label2->hide();

    // The frames must exist by now: the buttons become their children and BuildTree writes their
    // titles.
    BuildButtons();
    BuildTree();
    SetupFreqSet();
    SetupAnalogSet();
    SetupDevPages();

    // The tree's signal is connected only further down, so the first page has to be opened by
    // hand.
    SelectNode(QStringLiteral("A"));
    TreeAdv_NodeClick(QStringLiteral("A"));
    RefreshAdvAll();
    connect(TreeAdv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (nodeGuard_ || !item) return;
        TreeAdv_NodeClick(item->data(0, Qt::UserRole).toString());
    });
}

frmAdv::~frmAdv() {
    // The controls go after this destructor; the focused box losing the focus then (a gain or
    // voice-swing box) must not run this window's handlers.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void frmAdv::FitStatusLabel() {
    // The designed place, grown about its centre where a status text of this language needs more.
    const QRect designed = TwipsRect(5520, 6480, 2295, 375);
    const QFontMetrics fm(Label2->font());
    // Both status texts are measured, so the label need not be resized when CmdAdv_Click switches
    // between them.
    const int textWidth =
        std::max(fm.horizontalAdvance(Text(kTxtReading)), fm.horizontalAdvance(Text(kTxtWriting)));
    QRect place(0, 0, std::max(designed.width(), textWidth + kStatusPadding),
                std::max(designed.height(), fm.height()));
    place.moveCenter(designed.center());
    Label2->setGeometry(place);
}

void frmAdv::BuildButtons() {
    for (int i = 0; i < 19; ++i) {
        const ButtonRole role = kButtons[i];
        QWidget* parent = this;
        if (role.page == -1) parent = fraFreq;
        if (role.page >= 0) parent = Frame1[role.page];
        auto* button = new QPushButton(Text(ActionText(role.action)), parent);
        // Qt makes buttons in a dialog auto-default, and Enter in an editor could then press one.
        button->setAutoDefault(false);
        CmdAdv[i] = button;
        if (role.page == -2) {
            button->setGeometry(TwipsRect(9960, 6600, kButtonWidth, kButtonHeight));
            // The four bottom buttons share one place, and only Close is shown there.
            button->setVisible(role.action == Action::Close);
        } else {
            button->setGeometry(TwipsRect(kButtonColumn[static_cast<int>(role.action)], kButtonTop,
                                          kButtonWidth, kButtonHeight));
        }
        connect(button, &QPushButton::clicked, this, [this, i] { CmdAdv_Click(i); });
    }
}

// Takes a page number as kButtons has it: 2 gives CmdAdv[17], and -1 the band-limit page's
// CmdAdv[14]. Null when no entry matches.
QPushButton* frmAdv::ApplyButton(int band) const {
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].action == Action::Apply && kButtons[i].page == band) return CmdAdv[i];
    return nullptr;
}

// Each node carries its key in UserRole, and all lookups go by that key, never by the translated
// text. Band 0 becomes node "B0" under "B", and its caption 400-490 is also the title of
// Frame1[0].
void frmAdv::BuildTree() {
    auto add = [this](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeAdv);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, key);
        return item;
    };
    QTreeWidgetItem* root = add(nullptr, QStringLiteral("Root"), Text(kTxtRoot));
    add(root, QStringLiteral("A"), Text(kTxtFreqSet));
    QTreeWidgetItem* tuning = add(root, QStringLiteral("B"), Text(kTxtTuning));
    for (int b = 0; b < kTuningBandCount; ++b) {
        const QString caption = QStringLiteral("%1-%2").arg(kTuningBands[b].lower).arg(kTuningBands[b].upper);
        Frame1[b]->setTitle(caption);
        add(tuning, QStringLiteral("B%1").arg(b), Text(kTxtBand) + caption);
    }
    TreeAdv->expandAll();
}

QTreeWidgetItem* frmAdv::Node(const QString& key) const {
    for (QTreeWidgetItemIterator it(TreeAdv); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

// Moves the selection without changing the page. setCurrentItem emits currentItemChanged before it
// returns, and without the guard that would run TreeAdv_NodeClick again. A key with no node leaves
// the selection as it is.
void frmAdv::SelectNode(const QString& key) {
    QTreeWidgetItem* node = Node(key);
    if (!node) return;
    nodeGuard_ = true;
    TreeAdv->setCurrentItem(node);
    nodeGuard_ = false;
}

QString frmAdv::PageKey(Page page) const {
    for (const auto& row : kPageKeys)
        if (row.page == page) return QString::fromLatin1(row.key);
    return QStringLiteral("A");
}

bool frmAdv::BandPageShown() const {
    return AdvPage != Page::FreqSet && AdvPage != Page::Analogue;
}

// Selects the node that stands for the page, then settles pending edits, then shows the page. The
// question must come before ShowPage, because ConfirmAdvApply applies or restores the page AdvPage
// still names.
void frmAdv::TreeAdv_NodeClick(const QString& key) {
    // The tuning node "B" opens its middle band; the root and unknown keys the band limits.
    Page page = key == QLatin1String("B") ? Page::Band1 : Page::FreqSet;
    for (const auto& row : kPageKeys)
        if (key == QLatin1String(row.key)) page = row.page;
    if (key == QLatin1String("B")) SelectNode(QStringLiteral("B1"));
    if (page == Page::FreqSet && key != QLatin1String("A")) SelectNode(QStringLiteral("A"));
    // Cancel keeps the page shown, and with it the node that leads there.
    if (!ConfirmAdvApply()) {
        SelectNode(PageKey(AdvPage));
        return;
    }
    ShowPage(page);
}

void frmAdv::ShowPage(Page page) {
    AdvPage = page;
    const bool set = page == Page::FreqSet || page == Page::Analogue;
    PicSet->setVisible(set);
    PicDev->setVisible(!set);
    fraFreq->setVisible(page == Page::FreqSet);
    fraAnalogue->setVisible(page == Page::Analogue);
    // The distance from Band0 is the frame's index, so the band pages must keep consecutive enum
    // values in frame order.
    for (std::size_t b = 0; b < Frame1.size(); ++b)
        Frame1[b]->setVisible(static_cast<int>(page) - static_cast<int>(Page::Band0) == static_cast<int>(b));
}

bool frmAdv::ConfirmAdvApply() {
    if (!AdvModified) return true;
    // Lowered before the box opens, so a nested call while it is up returns at once instead of
    // asking twice. Cancel raises it again below.
    AdvModified = false;
    const MsgResult answer = MsgBox(Text(kTxtSaveQuestion), MsgButtons::YesNoCancel, MsgIcon::Question,
                                    QStringLiteral("Q4"), this);
    if (answer == MsgResult::Yes) {
        switch (AdvPage) {
            case Page::FreqSet:
                // The one page whose apply can refuse; false then keeps the caller from leaving
                // the page or starting the write.
                return ApplyFreqSet();
            case Page::Analogue:
                ApplyAnalogSet();
                return true;
            default:
                ApplyDevDatas();
                return true;
        }
    }
    if (answer == MsgResult::No) {
        switch (AdvPage) {
            case Page::FreqSet:
                RefreshFreqSet();
                fraFreq->raise();
                break;
            case Page::Analogue:
                RefreshAnalogSet();
                break;
            default:
                RefreshDevDatas();
                break;
        }
        return true;
    }
    AdvModified = true;
    return false;
}

void frmAdv::RefreshAdvAll() {
    RefreshFreqSet();
    RefreshAnalogSet();
    RefreshDevDatas();
    // Comes last, so that nothing the three refreshes put into the controls counts as an edit.
    AdvModified = false;
}

// Closes the editors of every page, not just the one shown. Text in an open editor has not reached
// its cell yet, so this has to run before ConfirmAdvApply decides whether there is anything to
// save.
void frmAdv::CommitAdvEditors() {
    if (TxtFreqSet->IsOpen()) TxtFreqSet->Commit();
    for (FloatingCellEditor* e : TxtTun)
        if (e->IsOpen()) e->Commit();
    for (FloatingCellEditor* e : TxtTun2)
        if (e->IsOpen()) e->Commit();
}

void frmAdv::CmdAdv_Click(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kButtons)) || transferRunning_) return;
    // The page shown picks the job, not the button's own page. From a band page the whole tuning
    // area is moved, not just that band's cells.
    const bool limits = AdvPage == Page::FreqSet;
    switch (kButtons[index].action) {
        case Action::Read:
            Label2->setText(Text(kTxtReading));
            CloneTunStatus = limits ? kJobReadBandLimits : kJobReadTuning;
            StartAdvTransfer();
            break;
        case Action::Write:
            CommitAdvEditors();
            // The machine sends the image, not the controls, so edits are settled first. Yes and
            // No both go on, No with the image as it was; Cancel or a refused apply ends the click
            // here.
            if (!ConfirmAdvApply()) return;
            Label2->setText(Text(kTxtWriting));
            CloneTunStatus = limits ? kJobWriteBandLimits : kJobWriteTuning;
            StartAdvTransfer();
            break;
        case Action::Apply:
            CommitAdvEditors();
            // The result is of no use here, as the page stays open either way.
            ConfirmAdvApply();
            break;
        case Action::Close:
            close();
            break;
    }
}

void frmAdv::SetTransferRunning(bool running) {
    transferRunning_ = running;
    Label2->setVisible(running);
    TreeAdv->setEnabled(!running);
    for (QPushButton* b : CmdAdv) b->setEnabled(!running);
}

void frmAdv::StartAdvTransfer() {
    // A read arrives here with its editors still open; for a write this finds nothing more to do.
    CommitAdvEditors();
    SetTransferRunning(true);
    auto* window = new frmAdvClone(this);
    transfer_ = window;
    // The machine consults the job throughout the run, so it must be set before Start().
    window->machine.CloneTunStatus = CloneTunStatus;
    // Emitted once the blocks are in the image, and only for a successful read. Only the pages
    // that show the job's data are refreshed: the grid for band limits, the gain and band pages
    // for tuning data.
    connect(&window->machine, &AdvCloneMachine::readCommitted, this, [this](uint8_t job) {
        if (job == kJobReadBandLimits) {
            RefreshFreqSet();
        } else {
            RefreshAnalogSet();
            RefreshDevDatas();
        }
    });
    // Connected before Start(), so that even a run ending inside it would be noticed.
    connect(&window->machine, &AdvCloneMachine::finished, this, &frmAdv::TransferEnded);
    window->Start();
}

// Hangs on finished rather than readCommitted, which a write or a failed read does not emit; the
// controls would otherwise stay disabled.
void frmAdv::TransferEnded() {
    SetTransferRunning(false);
}

// Takes twips. The tree gets exactly the splitter's left edge as its width, and both panels start
// 60 twips right of that edge: at the smallest value, 2060, they start at 2120. The panels are
// moved, not resized, and keep their own top.
void frmAdv::MoveSplitter(int left) {
    const int x = ClampSplitter(left, kWindowWidth);
    ImgSplit->move(Twips(x), ImgSplit->y());
    PicTree->resize(Twips(x), PicTree->height());
    TreeAdv->setGeometry(PicTree->rect());
    PicDev->move(Twips(x + kPanelGap), PicDev->y());
    PicSet->move(Twips(x + kPanelGap), PicSet->y());
}

bool frmAdv::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ImgSplit) {
        if (type == QEvent::MouseButtonPress) splitDragging_ = true;
        if (type == QEvent::MouseButtonRelease) splitDragging_ = false;
        // Mouse tracking delivers moves with no button held as well, so only the drag flag tells a
        // real drag.
        if (type == QEvent::MouseMove && splitDragging_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is relative to the splitter, which itself moves; adding its x gives the
            // place in the window, in pixels, before the change to twips.
            MoveSplitter((ImgSplit->x() + static_cast<int>(mouse->position().x())) * kTwipsPerPixel);
        }
        return false;
    }
    // The page handlers see the event first, and what they consume never reaches the commit below.
    if (PageEvent(watched, event)) return true;
    if (type == QEvent::MouseButtonPress) {
        if (watched == fraFreq) CommitAdvEditors();
        // A press on a band's frame commits that band's two editors only, whereas one on fraFreq
        // commits all.
        for (int b = 0; b < kTuningBandCount; ++b) {
            if (watched != Frame1[b]) continue;
            for (FloatingCellEditor* e : {TxtTun[b], TxtTun2[b]})
                if (e->IsOpen()) e->Commit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached by presses on the bare window and by those its child widgets leave unhandled.
void frmAdv::mousePressEvent(QMouseEvent* event) {
    CommitAdvEditors();
    QDialog::mousePressEvent(event);
}

void frmAdv::keyPressEvent(QKeyEvent* event) {
    // Esc belongs to the editors; the window itself closes only through Close.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void frmAdv::closeEvent(QCloseEvent* event) {
    // The run owns the port and will refresh these pages; the window waits for its end.
    if (transferRunning_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The same test as in closeEvent, for callers that reach reject() directly.
void frmAdv::reject() {
    if (transferRunning_) return;
    QDialog::reject();
}

}  // namespace q4
