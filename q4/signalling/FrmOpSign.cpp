/*
 * Builds the optional-features dialog and routes its tree, buttons and keys to the pages. The
 * constructor creates one frame per page, lets each page fill its own, loads them all and then
 * selects the first node. A tree click swaps the visible frame, while Save and Reset run over
 * every page, shown or not. All three first pass GateOpen, which lets the shown 5-tone page
 * refuse. One event filter serves both clicks on the frames and the per-control key rules kept in
 * keyRules_.
 */
#include "q4/signalling/FrmOpSign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"
#include "q4/signalling/FiveTonePage.h"
#include "q4/signalling/TwoTonePage.h"

namespace q4 {
namespace {

constexpr int kKeyRole = Qt::UserRole;

// A parent must stand before its children in the table, because the constructor looks it up in
// nodes_ while it is adding the child.
struct TreeNode {
    const char* key;
    const char* parent;  // nullptr: top level
    UiText text;
    char model;  // 0: always; else only for this ModelCode
};
// Model-dependent nodes come last, so the fixed nodes keep their places.
constexpr TreeNode kTree[] = {
    {"B", nullptr, {1679}, 0}, {"B0", "B", {1680}, 0},   {"B1", "B", {1681}, 0},
    {"C", nullptr, {1233}, 0}, {"C0", "C", {1665}, 0},   {"C2", "C", kTextMsk, 0},
    {"C1", "C", {1500}, '1'},  {"C3", "C", {1052}, '2'}, {"C4", "C", {1053}, '2'},
};

struct PageOfKey {
    const char* key;
    int page;
    UiText title;
};
// The group nodes "B" and "C" have no row here; TreeOPS_NodeClick sends them on to a page below
// them.
constexpr PageOfKey kPages[] = {
    {"B0", FrmOpSign::kFunction, {1680}},  {"B1", FrmOpSign::kPttId, {1681}},
    {"C0", FrmOpSign::kCommonSet, {1665}}, {"C1", FrmOpSign::kDtmf, {1500}},
    {"C2", FrmOpSign::kMsk, kTextMsk},     {"C3", FrmOpSign::kTwoTone, {1052}},
    {"C4", FrmOpSign::kFiveTone, {1053}},
};

}  // namespace

FrmOpSign::FrmOpSign(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setWindowTitle(Text(1400));

    auto* picture1 = new QWidget(this);
    TreeOPS = new QTreeWidget(picture1);
    TreeOPS->setHeaderHidden(true);
    TreeOPS->setRootIsDecorated(true);
    (new QVBoxLayout(picture1))->addWidget(TreeOPS);
    picture1->layout()->setContentsMargins(0, 0, 0, 0);
    picture1->setFixedWidth(Twips(2655));

    auto* picture2 = new QWidget(this);
    FraOPS = new QGroupBox(picture2);
    QFont bold = FraOPS->font();
    bold.setBold(true);
    bold.setPointSizeF(10.5);
    FraOPS->setFont(bold);
    QFont plain = font();
    plain.setBold(false);
    plain.setPointSizeF(font().pointSizeF());
    // Frames are added in page order, so a Page value is also the index in this layout.
    // TreeOPS_NodeClick casts FraOPS's layout back to this type.
    auto* stack = new QStackedLayout(FraOPS);
    for (int i = 0; i < kPageCount; ++i) {
        FraOp[i] = new QFrame(FraOPS);
        FraOp[i]->setFrameShape(QFrame::NoFrame);
        // Pages keep the dialog's normal type; only the frame caption is bold.
        FraOp[i]->setFont(plain);
        FraOp[i]->installEventFilter(this);
        stack->addWidget(FraOp[i]);
    }
    (new QVBoxLayout(picture2))->addWidget(FraOPS);
    picture2->layout()->setContentsMargins(Twips(120), 0, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const int captions[] = {1669, 1667, 1046};
    for (int i = 0; i < 3; ++i) {
        CmdOps[i] = new QPushButton(Text(captions[i]), this);
        // Enter belongs to the pages' own rules; no button takes it as the default.
        CmdOps[i]->setAutoDefault(false);
        CmdOps[i]->setMinimumSize(TwipsSize(975, 375));
        buttons->addWidget(CmdOps[i]);
        buttons->addSpacing(Twips(1785));
        connect(CmdOps[i], &QPushButton::clicked, this, [this, i] { CmdOps_Click(i); });
    }
    // Save and Reset stay hidden until TreeOPS_NodeClick has shown a page.
    CmdOps[0]->hide();
    CmdOps[1]->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(picture1);
    top->addWidget(picture2, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addLayout(buttons);

    FraOPS->setTitle(Text(1233));
    FraOPS->hide();

    // The tree, from the model as it is now.
    const char model = static_cast<char>(ModelCode());
    for (const TreeNode& n : kTree) {
        // Only the node is left out for another model. Its page is still built, loaded and saved
        // with the rest.
        if (n.model && n.model != model) continue;
        QTreeWidgetItem* item = n.parent ? new QTreeWidgetItem(nodes_.at(QString::fromLatin1(n.parent)))
                                         : new QTreeWidgetItem(TreeOPS);
        item->setText(0, Resolve(n.text));
        item->setData(0, kKeyRole, QString::fromLatin1(n.key));
        nodes_[QString::fromLatin1(n.key)] = item;
    }
    nodes_.at(QStringLiteral("C"))->setExpanded(true);
    connect(TreeOPS, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeOPS_NodeClick(node); });
    // Activation adds the keyboard route. Merely moving the current item with the arrow keys does
    // not change the page.
    connect(TreeOPS, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* node) { TreeOPS_NodeClick(node); });

    BuildCommonSet(FraOp[kCommonSet]);
    BuildDtmf(FraOp[kDtmf]);
    BuildMsk(FraOp[kMsk]);
    TwoTone = new TwoTonePage(FraOp[kTwoTone]);
    InstallPage(kTwoTone, TwoTone);
    // The Save button must exist by now, since the page sends Enter from its last code box there.
    FiveTone = new FiveTonePage(FraOp[kFiveTone], CmdOps[0]);
    InstallPage(kFiveTone, FiveTone);
    BuildFunctionSet(FraOp[kFunction]);
    // Must follow BuildFunctionSet: both pages share one option table, and the lists of both are
    // filled at the end of this call.
    BuildPttId(FraOp[kPttId]);

    // Loading waits until all pages are built, because LoadFunctionSet also touches controls of
    // the PTT ID page.
    for (int p = 0; p < kPageCount; ++p) LoadOptionPage(p);
    SelectNode(QStringLiteral("B0"));

    // The fixed size grows beyond the usual one when the contents, such as longer captions, need
    // more room.
    const QSize wanted = TwipsSize(9930, 6030).expandedTo(sizeHint());
    setFixedSize(wanted);
}

// Disconnecting from this also removes the lambda connections, because they were made with this as
// their context object.
FrmOpSign::~FrmOpSign() {
    // The controls go after this destructor; the focused box losing the focus then must not
    // run this window's handlers.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// A null handler empties the slot. LoadOptionPage and SaveOptionPage forward to a handler only for
// the 2-tone and 5-tone pages; a handler in another slot would get just this first Load and the
// frame clicks.
void FrmOpSign::InstallPage(int page, OptionPage* handler) {
    if (page < 0 || page >= kPageCount) return;
    installed_[page] = handler;
    if (handler) handler->Load();
}

// The PTT ID page lands in the default branch on purpose: LoadFunctionSet fills its controls
// together with those of Function Setting.
void FrmOpSign::LoadOptionPage(int page) {
    switch (page) {
        case kCommonSet:
            LoadCommonSet();
            break;
        case kDtmf:
            LoadDtmfSet();
            break;
        case kMsk:
            LoadMskSet();
            break;
        case kTwoTone:
        case kFiveTone:
            if (installed_[page]) installed_[page]->Load();
            break;
        case kFunction:
            LoadFunctionSet();
            break;
        default:
            break;
    }
}

// As with loading, SaveFunctionSet also stores the PTT ID page, so that page has no case of its
// own.
void FrmOpSign::SaveOptionPage(int page) {
    switch (page) {
        case kCommonSet:
            SaveCommonSet();
            break;
        case kDtmf:
            SaveDtmfSet();
            break;
        case kMsk:
            SaveMskSet();
            break;
        case kTwoTone:
        case kFiveTone:
            if (installed_[page]) installed_[page]->Save();
            break;
        case kFunction:
            SaveFunctionSet();
            break;
        default:
            break;
    }
}

// Only the 5-tone page is asked, and only while it is shown. During construction ShownPage is -1,
// so the gate is open for the first selection.
bool FrmOpSign::GateOpen() {
    OptionPage* fiveTone = installed_[kFiveTone];
    return !(fiveTone && ShownPage == kFiveTone && !fiveTone->CanLeave());
}

// A key without a node, for example one left out for this model, does nothing. Setting the current
// item does not raise itemClicked, so the handler is called directly.
void FrmOpSign::SelectNode(const QString& key) {
    const auto it = nodes_.find(key);
    if (it == nodes_.end()) return;
    TreeOPS->setCurrentItem(it->second);
    TreeOPS_NodeClick(it->second);
}

// Starts from Common Set as the fallback and overrides it when the key has a page. Clicking "C"
// therefore ends on "C0", while "B" needs its own branch to end on "B0".
void FrmOpSign::TreeOPS_NodeClick(QTreeWidgetItem* node) {
    if (!node || !GateOpen()) return;
    const QString key = node->data(0, kKeyRole).toString();
    int page = kCommonSet;
    QString title = Text(1665);
    QString selected = QStringLiteral("C0");
    bool found = false;
    for (const PageOfKey& p : kPages) {
        if (key == QLatin1String(p.key)) {
            page = p.page;
            title = Resolve(p.title);
            selected = key;
            found = true;
        }
    }
    if (!found && key == QLatin1String("B")) {
        page = kFunction;
        title = Text(1680);
        selected = QStringLiteral("B0");
    }
    if (selected != key) {
        QTreeWidgetItem* target = nodes_.at(selected);
        // The move from a group node to its page's node is made silently, so it is not announced
        // as another selection.
        const QSignalBlocker block(TreeOPS);
        if (target->parent()) target->parent()->setExpanded(true);
        TreeOPS->setCurrentItem(target);
    }
    // GateOpen reads this value, so it may change only after the gate has let the user go.
    ShownPage = page;
    FraOPS->setTitle(title);
    static_cast<QStackedLayout*>(FraOPS->layout())->setCurrentIndex(page);
    for (int i = 0; i < kPageCount; ++i) FraOp[i]->setVisible(i == ShownPage);
    FraOPS->show();
    CmdOps[0]->show();
    CmdOps[1]->show();
}

// Save and Reset cover all pages, so edits made on a page that is now hidden are stored or dropped
// too. Close passes no gate and stores nothing.
void FrmOpSign::CmdOps_Click(int index) {
    switch (index) {
        case 0:
            if (!GateOpen()) return;
            for (int p = 0; p < kPageCount; ++p) SaveOptionPage(p);
            break;
        case 1:
            if (!GateOpen()) return;
            // Reloading from the image brings back what was last stored there, not factory values.
            for (int p = 0; p < kPageCount; ++p) LoadOptionPage(p);
            break;
        case 2:
            reject();
            break;
        default:
            break;
    }
}

void FrmOpSign::FraOp_Click(int) {
    for (OptionPage* page : installed_)
        if (page) page->FrameClicked();
}

// Each widget has one rule, and a later call replaces the earlier one. Installing the same filter
// again only moves it to the front, so events are not handled twice.
void FrmOpSign::SetKeyRule(QWidget* w, KeyRule rule) {
    keyRules_[w] = std::move(rule);
    w->installEventFilter(this);
}

void FrmOpSign::FocusSave() {
    CmdOps[0]->setFocus(Qt::TabFocusReason);
}

bool FrmOpSign::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kPageCount; ++i)
            if (watched == FraOp[i] && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                FraOp_Click(i);
        // The release is only observed; the widget still receives it.
        return false;
    }
    const auto rule = keyRules_.find(watched);
    if (rule == keyRules_.end()) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is consumed even when the rule has no action, so it never reaches the control or
        // the dialog.
        if (IsEnter(key->key())) {
            if (rule->second.enter) rule->second.enter();
            return true;
        }
        if (key->key() == Qt::Key_Escape && rule->second.escape) {
            rule->second.escape();
            return true;
        }
        // Without a step function the arrow keys go on to the control, so a list still changes its
        // choice.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && rule->second.step) {
            rule->second.step(key->key() == Qt::Key_Up);
            return true;
        }
        // Only printable characters are dropped. Tab and other keys without printable text still
        // work.
        if (rule->second.dropTyped && !key->text().isEmpty() && key->text().front().isPrint()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace q4
