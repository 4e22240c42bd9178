#include "k6/settings/SettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

#include <exception>
#include <vector>

#include "k6/channels/ChGrid.h"
#include "k6/channels/ChannelViews.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/Images.h"
#include "k6/link/ReportError.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/OptionBinder.h"
#include "k6/settings/OptionTables.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/SettingsUplinks.h"
#include "k6/settings/SideKeyListBoxes.h"
#include "k6/settings/TextBoxes.h"
#include "k6/settings/frmSetVolume.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Caption texts.
constexpr int kTextVoxLevel = 430;
constexpr int kTextKeySkFirst = 431;
constexpr int kTextLblPcFirst = 450;
constexpr int kTextChkPcFirst = 550;
constexpr int kTextLblPcTxtFirst = 650;
constexpr int kTextFraPcFirst = 680;

constexpr int kCtcssAllCheck = 37;
constexpr int kTxDistanceAlarm = 35;
constexpr int kRxDistanceAlarm = 36;
constexpr int kDigitLastTime = 46;
constexpr int kDigitIntervalTime = 47;
// Bytes that are in range from the moment the lists exist.
constexpr int kClampedAtListBuild[] = {45, 46, 47, 50};
constexpr int kVoxCompareLabel = 56;  // lblPc(56) heads the VOX level row
// The settings buttons that stand on the pages; the channel window makes and captions them.
constexpr int kVoxDefaultsButton = 2;
constexpr int kVolumeButton = 3;

enum class Kind { Combo, Check, Text };

// Not a group frame: the untitled column at the right of the two-tone list, directly on its page.
constexpr int kTwoToneSide = -2;

// Where a control stands: in group frame `frame`, at grid cell (row, col) of that frame, where
// a column is a label and its control; a check box fills both, `span` columns wide. `label`
// is the lblPc that names a combo (its own index unless said otherwise). A control without a
// row stays in the hidden frame.
struct Place {
    Kind kind;
    int index;
    int frame;
    int row;
    int col;
    int span = 1;
    int label = -1;
};

using P = Kind;
// clang-format off
const Place kPlaces[] = {
    // Function Para1: Optional Features
    {P::Combo, 4, 2, 0, 0}, {P::Combo, 5, 2, 1, 0}, {P::Combo, 6, 2, 2, 0}, {P::Combo, 7, 2, 3, 0},
    {P::Combo, 8, 2, 4, 0}, {P::Combo, 9, 2, 5, 0}, {P::Combo, 76, 2, 6, 0},
    {P::Combo, 11, 2, 0, 1}, {P::Combo, 12, 2, 1, 1}, {P::Combo, 13, 2, 2, 1}, {P::Combo, 71, 2, 3, 1},
    {P::Combo, 72, 2, 4, 1}, {P::Combo, 75, 2, 5, 1},
    {P::Check, 2, 2, 0, 2}, {P::Check, 3, 2, 1, 2}, {P::Check, 4, 2, 2, 2}, {P::Check, 5, 2, 3, 2},
    {P::Check, 6, 2, 4, 2, 2}, {P::Check, 7, 2, 5, 2, 2},
    {P::Check, 32, 2, 0, 3}, {P::Check, 33, 2, 1, 3}, {P::Check, 34, 2, 2, 3}, {P::Check, 37, 2, 3, 3},
    // VOX (the compare level row below these is built on its own)
    {P::Combo, 15, 3, 0, 0}, {P::Combo, 16, 3, 0, 1}, {P::Check, 9, 3, 0, 2}, {P::Check, 35, 3, 0, 3},
    // SCAN
    {P::Combo, 20, 4, 0, 0}, {P::Combo, 61, 4, 1, 0}, {P::Combo, 62, 4, 2, 0},
    {P::Combo, 21, 4, 0, 1}, {P::Combo, 22, 4, 1, 1},
    {P::Check, 11, 4, 0, 2}, {P::Check, 12, 4, 1, 2}, {P::Check, 13, 4, 2, 2},
    // Battery
    {P::Combo, 23, 5, 0, 0}, {P::Combo, 24, 5, 1, 0}, {P::Combo, 14, 5, 0, 1}, {P::Combo, 25, 5, 1, 1},
    {P::Check, 18, 5, 0, 2}, {P::Check, 17, 5, 1, 2}, {P::Check, 15, 5, 2, 2},
    {P::Check, 21, 5, 0, 3}, {P::Check, 22, 5, 1, 3},
    // Function Para2 (Key Assign is built on its own): Radio, the two boxes one over the other so
    // the frame stays narrow beside the FM grid
    {P::Check, 24, 7, 0, 0}, {P::Check, 36, 7, 1, 0},
    {P::Combo, 28, 7, 2, 0}, {P::Combo, 29, 7, 3, 0}, {P::Combo, 30, 7, 4, 0}, {P::Combo, 31, 7, 5, 0},
    // Embedded Msg
    {P::Text, 2, 8, 0, 0}, {P::Text, 3, 8, 1, 0},
    // Power On Set: the text boxes below and right of its combo
    {P::Combo, 32, 9, 0, 0}, {P::Check, 38, 9, 3, 1},
    {P::Text, 8, 9, 1, 0}, {P::Text, 9, 9, 2, 0}, {P::Text, 10, 9, 0, 1}, {P::Text, 11, 9, 1, 1},
    // Alarm Set
    {P::Combo, 33, 10, 0, 0}, {P::Combo, 34, 10, 1, 0}, {P::Combo, 35, 10, 2, 0}, {P::Combo, 36, 10, 3, 0},
    {P::Combo, 37, 10, 0, 1}, {P::Combo, 39, 10, 1, 1}, {P::Combo, 40, 10, 2, 1}, {P::Combo, 56, 10, 3, 1, 1, 58},
    // Back Light
    {P::Combo, 41, 11, 0, 0}, {P::Combo, 42, 11, 1, 0}, {P::Combo, 43, 11, 0, 1}, {P::Combo, 44, 11, 1, 1},
    // Fir/Sec Channel
    {P::Combo, 70, 19, 0, 0}, {P::Combo, 69, 19, 1, 0}, {P::Combo, 68, 19, 2, 0},
    {P::Combo, 66, 19, 0, 1}, {P::Combo, 65, 19, 1, 1},
    // DTMF: Enc (below its three combos), Dec, Stun
    {P::Text, 4, 12, 3, 0}, {P::Text, 5, 12, 4, 0}, {P::Text, 6, 13, 0, 0}, {P::Text, 7, 14, 0, 0},
    // DTMF Enc (the code text boxes take rows 3 and 4)
    {P::Combo, 45, 12, 0, 0}, {P::Combo, 46, 12, 1, 0}, {P::Combo, 47, 12, 2, 0},
    {P::Check, 26, 12, 5, 0}, {P::Check, 29, 12, 5, 1},
    // DTMF Dec (its code text box takes row 0; the Stun frame stands below)
    {P::Combo, 49, 13, 1, 0}, {P::Combo, 50, 13, 2, 0}, {P::Combo, 51, 13, 2, 1},
    {P::Check, 27, 13, 3, 0}, {P::Check, 30, 13, 4, 0}, {P::Check, 31, 13, 5, 0},
    // Stun (its code text box takes row 0)
    {P::Combo, 52, 14, 1, 0}, {P::Combo, 53, 14, 2, 0},
    // 2-TONE, beside the two-tone list
    {P::Combo, 55, kTwoToneSide, 0, 0}, {P::Combo, 57, kTwoToneSide, 1, 0}, {P::Combo, 54, kTwoToneSide, 2, 0},
    {P::Check, 28, kTwoToneSide, 3, 0},
};
// clang-format on

// The group frames of each settings page: those across the top, then columns side by side,
// each top to bottom; fraPc(14) stands inside fraPc(13).
struct PageFrames {
    std::vector<int> across;
    std::vector<std::vector<int>> columns;
};
const std::array<PageFrames, 5> kPageFrames{{
    {},
    {{2, 3, 4, 5}, {}},
    {{6}, {{7, 8, 11}, {10, 9, 19}}},
    {{}, {{12, 13}, {15}, {16}}},
    {{17}, {}},
}};
constexpr int kInnerFrame = 14;
constexpr int kInnerFrameHost = 13;
constexpr int kVoxFrame = 3;
constexpr int kKeyAssignFrame = 6;
constexpr int kSk1HoldTime = 26;
constexpr int kSk2HoldTime = 27;
constexpr int kRadioFrame = 7;
constexpr int kPhoneBookFrame = 16;
constexpr int kTwoToneFrame = 17;
constexpr int kTwoToneEncFrame = 18;

// The load and store of every control in InitOpt order; a fault inside one ends the load.
// Later page steps (side keys, text fields, lists) join this sequence in their place.
using LoadStep = void (SettingsPages::*)();

QGridLayout* gridOf(QWidget* frame) {
    if (auto* grid = qobject_cast<QGridLayout*>(frame->layout())) return grid;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    return grid;
}

}  // namespace

// A list box follows its entries' width from its first showing on. Qt builds a box's popup list
// the moment it is given that policy, and most of the ninety boxes here are never shown or opened
// in a session, so each takes the policy when it is first shown; until then Qt sizes it from its
// entries anyway.
class FitToEntriesWhenShown : public QObject {
public:
    using QObject::QObject;
    void watch(QComboBox* box) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QComboBox*>(watched)) {
                box->removeEventFilter(this);
                box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            }
        return false;
    }
};

namespace {

// A settings page's scroll area. Qt bounds a scroll area's size hint to 36 × 24 lines, and every
// page's controls need more than that, so until the page is first shown the bound is its hint:
// measuring the hundreds of list entries on hidden pages only to learn so would slow each start.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (shown_) return QScrollArea::sizeHint();
        const int line = fontMetrics().height();
        return QSize(36 * line, 24 * line);
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (!shown_) {
            shown_ = true;
            updateGeometry();
        }
        QScrollArea::showEvent(event);
    }

private:
    bool shown_ = false;
};

// The ten VOX level boxes show one list, "0".."255". They share one model, and the size Qt
// measures over every entry of a box serves them all while their font, style and policy agree.
class SharedListBox : public QComboBox {
public:
    struct Measure {
        QString fontKey;
        const QStyle* style = nullptr;
        SizeAdjustPolicy policy = AdjustToContentsOnFirstShow;
        int count = -1;
        QSize hint, minimum;
    };
    SharedListBox(QAbstractItemModel* list, std::shared_ptr<Measure> measure, QWidget* parent)
        : QComboBox(parent), measure_(std::move(measure)) {
        setModel(list);
    }
    QSize sizeHint() const override { return measured().hint; }
    QSize minimumSizeHint() const override { return measured().minimum; }

private:
    const Measure& measured() const {
        Measure& m = *measure_;
        const QString fontKey = font().key();
        if (m.fontKey != fontKey || m.style != style() || m.policy != sizeAdjustPolicy() ||
            m.count != count())
            m = {fontKey,
                 style(),
                 sizeAdjustPolicy(),
                 count(),
                 QComboBox::sizeHint(),
                 QComboBox::minimumSizeHint()};
        return m;
    }
    std::shared_ptr<Measure> measure_;
};

}  // namespace

class SettingsPages::Hooks : public OptionHooks {
public:
    explicit Hooks(SettingsPages& pages) : pages_(pages) {}
    void loadOwnCheck(int index) override {
        if (index == kCtcssAllCheck) pages_.loadCtcssAll();
    }
    void storeOwnCheck(int index) override {
        if (index == kCtcssAllCheck) pages_.storeCtcssAll();
    }
    void comboLoaded(int index) override {
        if (index == kRxDistanceAlarm) pages_.enableRxDistanceAlarm();
    }
    void comboStored(int index) override {
        if (index == kTxDistanceAlarm) pages_.enableRxDistanceAlarm();
        if (index == kDigitLastTime) pages_.followDigitTime();
    }

private:
    SettingsPages& pages_;
};

SettingsPages::SettingsPages(frmChMem& window)
    : QObject(&window),
      window_(window),
      hooks_(std::make_unique<Hooks>(*this)),
      fitWhenShown_(new FitToEntriesWhenShown(this)) {
    buildControls();
    binder_ = std::make_unique<OptionBinder>(cboPc, chkPc, *hooks_);
    binder_->fillDesignLists();
    placeControls();
    texts_ = new TextBoxes(*this);
    binder_->connectStores();
    listGrids_ = new SettingsListGrids(fraPc[kRadioFrame], fraPc[kPhoneBookFrame], fraPc[kTwoToneFrame],
                                       fraPc[kTwoToneEncFrame], this);
    for (int i = 1; i <= kVoxLevels; ++i)
        connect(cboVoxCmpDat[static_cast<std::size_t>(i)], &QComboBox::activated, this,
                [this, i](int) { cboVoxCmpDat_Click(i); });
    connect(&window_, &frmChMem::settingsButtonClicked, this, &SettingsPages::cmdPc_Click);
    InitFace();
    SetOptList();
    connect(&ChannelViewSignals(), &ChannelViews::optionsReload, this, &SettingsPages::InitOpt);
}

SettingsPages::~SettingsPages() = default;

// ---- Controls

void SettingsPages::buildControls() {
    QWidget* hidden = window_.hiddenFrame();
    for (int i = 0; i < kComboCount; ++i) {
        auto* c = new QComboBox(hidden);
        fitWhenShown_->watch(c);
        c->setObjectName(QStringLiteral("cboPc%1").arg(i));
        cboPc[static_cast<std::size_t>(i)] = c;
        auto* l = new QLabel(hidden);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblPc[static_cast<std::size_t>(i)] = l;
    }
    for (int i = 0; i < kCheckCount; ++i) {
        chkPc[static_cast<std::size_t>(i)] = new QCheckBox(hidden);
        chkPc[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("chkPc%1").arg(i));
    }
    for (int i = 0; i < kTextCount; ++i) {
        txtPc[static_cast<std::size_t>(i)] = new QLineEdit(hidden);
        lblPcTxt[static_cast<std::size_t>(i)] = new QLabel(hidden);
    }
    for (QLabel*& l : lblKeySk) l = new QLabel(hidden);
    for (int page = 1; page < static_cast<int>(kPageFrames.size()); ++page) {
        QWidget* content = pageContent(page);
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(4);
        const PageFrames& frames = kPageFrames[static_cast<std::size_t>(page)];
        for (int f : frames.across) {
            auto* frame = new QGroupBox(content);
            fraPc[static_cast<std::size_t>(f)] = frame;
            if (f != kTwoToneFrame) {
                stack->addWidget(frame);
                continue;
            }
            auto* row = new QHBoxLayout;
            row->addWidget(frame);
            twoToneSide_ = new QWidget(content);
            row->addWidget(twoToneSide_, 0, Qt::AlignTop);
            row->addStretch(1);
            stack->addLayout(row);
        }
        if (!frames.columns.empty()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(4);
            for (const std::vector<int>& columnFrames : frames.columns) {
                auto* column = new QVBoxLayout;
                column->setSpacing(4);
                for (int f : columnFrames) {
                    auto* frame = new QGroupBox(content);
                    fraPc[static_cast<std::size_t>(f)] = frame;
                    column->addWidget(frame);
                }
                column->addStretch(1);
                row->addLayout(column);
            }
            row->addStretch(1);
            stack->addLayout(row);
        }
        stack->addStretch(1);
    }
    fraPc[kInnerFrame] = new QGroupBox(fraPc[kInnerFrameHost]);
    gridOf(fraPc[kInnerFrameHost])->addWidget(fraPc[kInnerFrame], 100, 0, 1, -1);
    for (int f = 2; f < kFrameCount; ++f)
        if (!fraPc[static_cast<std::size_t>(f)]) fraPc[static_cast<std::size_t>(f)] = new QGroupBox(hidden);
    buildVoxLevelRow();
    buildKeyAssign();
    window_.addSettingsButton(kVolumeButton, hidden);
}

// A page frame holds a scroll area, so a small window shows every control whole.
QWidget* SettingsPages::pageContent(int page) {
    QWidget*& content = pageContent_[static_cast<std::size_t>(page)];
    if (content) return content;
    QWidget* frame = window_.pageFrame(page);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PageScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    content = new QWidget;
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return content;
}

void SettingsPages::buildVoxLevelRow() {
    QGroupBox* frame = fraPc[kVoxFrame];
    auto* row = new QWidget(frame);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    QLabel* heading = lblPc[kVoxCompareLabel];
    heading->setParent(row);
    grid->addWidget(heading, 1, 0);
    auto* levels = new QStringListModel(NumberEntries256(), row);
    const auto measure = std::make_shared<SharedListBox::Measure>();
    for (int n = 1; n <= kVoxLevels; ++n) {
        auto* caption = new QLabel(row);
        caption->setAlignment(Qt::AlignCenter);
        lblVoxCmpLevel[static_cast<std::size_t>(n - 1)] = caption;
        auto* list = new SharedListBox(levels, measure, row);
        fitWhenShown_->watch(list);
        list->setObjectName(QStringLiteral("cboVoxCmpDat%1").arg(n));
        cboVoxCmpDat[static_cast<std::size_t>(n)] = list;
        grid->addWidget(caption, 0, n);
        grid->addWidget(list, 1, n);
    }
    grid->addWidget(window_.addSettingsButton(kVoxDefaultsButton, row), 1, kVoxLevels + 1);
    grid->setColumnStretch(kVoxLevels + 2, 1);
    gridOf(frame)->addWidget(row, 1, 0, 1, -1);
}

// The four side-key lists side by side under their captions, and at their right the two hold
// times, each under its label.
void SettingsPages::buildKeyAssign() {
    QGroupBox* frame = fraPc[kKeyAssignFrame];
    sideKeys_ = new SideKeyListBoxes(frame);
    QGridLayout* grid = gridOf(frame);
    for (int j = 0; j < SideKeyListBoxes::kLists; ++j) {
        QLabel* caption = lblKeySk[static_cast<std::size_t>(j)];
        caption->setParent(frame);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        grid->addWidget(caption, 0, j);
        grid->addWidget(sideKeys_->listSk[static_cast<std::size_t>(j)], 1, j, 5, 1, Qt::AlignTop);
    }
    const int holdColumn = SideKeyListBoxes::kLists;
    int holdRow = 0;
    for (int i : {kSk1HoldTime, kSk2HoldTime}) {
        QLabel* label = lblPc[static_cast<std::size_t>(i)];
        label->setParent(frame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        cboPc[static_cast<std::size_t>(i)]->setParent(frame);
        grid->addWidget(label, holdRow++, holdColumn);
        grid->addWidget(cboPc[static_cast<std::size_t>(i)], holdRow++, holdColumn, Qt::AlignLeft);
    }
    grid->setRowStretch(holdRow, 1);
}

void SettingsPages::placeControls() {
    for (const Place& p : kPlaces) {
        QWidget* frame = p.frame == kTwoToneSide ? twoToneSide_ : fraPc[static_cast<std::size_t>(p.frame)];
        QGridLayout* grid = gridOf(frame);
        const int col = 2 * p.col;
        const auto i = static_cast<std::size_t>(p.index);
        switch (p.kind) {
            case Kind::Combo: {
                QLabel* label = lblPc[static_cast<std::size_t>(p.label < 0 ? p.index : p.label)];
                label->setParent(frame);
                cboPc[i]->setParent(frame);
                grid->addWidget(label, p.row, col);
                grid->addWidget(cboPc[i], p.row, col + 1, Qt::AlignLeft);
                break;
            }
            case Kind::Check:
                chkPc[i]->setParent(frame);
                grid->addWidget(chkPc[i], p.row, col, 1, 2 * p.span);
                break;
            case Kind::Text:
                lblPcTxt[i]->setParent(frame);
                txtPc[i]->setParent(frame);
                grid->addWidget(lblPcTxt[i], p.row, col);
                grid->addWidget(txtPc[i], p.row, col + 1);
                break;
        }
    }
    for (QGroupBox* frame : fraPc)
        if (auto* grid = qobject_cast<QGridLayout*>(frame ? frame->layout() : nullptr))
            grid->setColumnStretch(grid->columnCount(), 1);
    gridOf(twoToneSide_)->setContentsMargins(0, 0, 0, 0);
}

// ---- Captions and lists

void SettingsPages::InitFace() {
    for (int i = 0; i < kVoxLevels; ++i)
        lblVoxCmpLevel[static_cast<std::size_t>(i)]->setText(QString::number(i + 1) +
                                                             SoftFaceText(kTextVoxLevel));
    for (int j = 0; j < static_cast<int>(lblKeySk.size()); ++j)
        lblKeySk[static_cast<std::size_t>(j)]->setText(SoftFaceText(kTextKeySkFirst + j));
    for (int i = 0; i < kComboCount; ++i)
        lblPc[static_cast<std::size_t>(i)]->setText(SoftFaceText(kTextLblPcFirst + i));
    for (int i = 0; i < kCheckCount; ++i)
        chkPc[static_cast<std::size_t>(i)]->setText(SoftFaceText(kTextChkPcFirst + i));
    for (int i = 0; i < kTextCount; ++i)
        lblPcTxt[static_cast<std::size_t>(i)]->setText(SoftFaceText(kTextLblPcTxtFirst + i));
    for (int i = 0; i < kFrameCount; ++i)
        if (QGroupBox* f = fraPc[static_cast<std::size_t>(i)]) f->setTitle(SoftFaceText(kTextFraPcFirst + i));
}

void SettingsPages::SetOptList() {
    SettingsData().OptLoading = -1;
    const auto done = qScopeGuard([] { SettingsData().OptLoading = 0; });
    binder_->buildLists();
    for (int index : kClampedAtListBuild) binder_->loadCombo(index);
}

void SettingsPages::InitOpt() {
    // clang-format off
    static constexpr LoadStep kSteps[] = {
        &SettingsPages::loadOptionCombos,
        &SettingsPages::loadCheckBoxes,
        &SettingsPages::loadVoxLevels,
        &SettingsPages::loadSideKeys,
        &SettingsPages::loadKeypadCodes,
        &SettingsPages::loadAutodialList,
        &SettingsPages::loadPhoneBook,
        &SettingsPages::loadTwoTone,
        &SettingsPages::loadRadioCh,
        &SettingsPages::loadMessagesAndCodes,
    };
    // clang-format on
    SettingsData().OptLoading = -1;
    const auto done = qScopeGuard([] { SettingsData().OptLoading = 0; });
    try {
        for (LoadStep step : kSteps) (this->*step)();
    } catch (const std::exception&) {
        ReportError(QStringLiteral("frmChMem->InitOpt"));
    }
    // The load puts bytes beyond their lists right in the image.
    ShowSettingsBytes();
}

void SettingsPages::loadPhoneBook() {
    listGrids_->ShowPhoneBook();
}
void SettingsPages::loadTwoTone() {
    listGrids_->ShowTwoTone();
}
void SettingsPages::loadRadioCh() {
    listGrids_->ShowRadioCh();
}

void SettingsPages::loadSideKeys() {
    sideKeys_->load();
}

void SettingsPages::loadOptionCombos() {
    binder_->loadCombos();
}
void SettingsPages::loadCheckBoxes() {
    binder_->loadChecks();
}

// ---- Text boxes

void SettingsPages::loadKeypadCodes() {
    texts_->load(TextLoadStep::KeypadCodes);
}
void SettingsPages::loadAutodialList() {
    texts_->load(TextLoadStep::Autodial);
}
void SettingsPages::loadMessagesAndCodes() {
    texts_->load(TextLoadStep::MessagesAndCodes);
}

// ---- VOX compare levels

void SettingsPages::loadVoxLevels() {
    const ImageView flash = FlashView();
    for (int n = 1; n <= kVoxLevels; ++n)
        cboVoxCmpDat[static_cast<std::size_t>(n)]->setCurrentIndex(flash.u8(kVoxLevelBase + n));
}

void SettingsPages::cboVoxCmpDat_Click(int level) {
    if (SettingsData().loading() || level < 1 || level > kVoxLevels) return;
    QComboBox* list = cboVoxCmpDat[static_cast<std::size_t>(level)];
    const int entry = list->currentIndex();
    if (entry < 0 || entry > 255) return;
    const ImageView flash = FlashView();
    flash.setU8(kVoxLevelBase + level, static_cast<uint8_t>(entry));
    if (!applyingVoxDefaults_ &&
        VoxLevelsNeedDefaults(cboVoxCmpDat[1]->currentIndex(), cboVoxCmpDat[kVoxLevels]->currentIndex())) {
        applyingVoxDefaults_ = true;
        const auto done = qScopeGuard([this] { applyingVoxDefaults_ = false; });
        for (int n = 1; n <= kVoxLevels; ++n) {
            QComboBox* other = cboVoxCmpDat[static_cast<std::size_t>(n)];
            const int def = kVoxLevelDefaults[static_cast<std::size_t>(n - 1)];
            if (other->currentIndex() == def) continue;
            other->setCurrentIndex(def);
            cboVoxCmpDat_Click(n);
        }
    }
    list->setToolTip(VoxLevelToolTip(flash.u8(kVoxLevelBase + level)));
    ShowSettingsBytes();
}

void SettingsPages::applyVoxDefaults() {
    for (int n = 1; n <= kVoxLevels; ++n) {
        cboVoxCmpDat[static_cast<std::size_t>(n)]->setCurrentIndex(
            kVoxLevelDefaults[static_cast<std::size_t>(n - 1)]);
        cboVoxCmpDat_Click(n);
    }
}

// ---- "Support All CTCSS/DCS"

void SettingsPages::loadCtcssAll() {
    const ImageView flash = FlashView();
    const bool on = CtcssAllChecked(flash.u8(kCtcssAllAddr));
    chkPc[kCtcssAllCheck]->setChecked(on);
    flash.setU8(kCtcssAllCompanionAddr, CtcssAllCompanion(on));
}

void SettingsPages::storeCtcssAll() {
    const ImageView flash = FlashView();
    const bool on = chkPc[kCtcssAllCheck]->isChecked();
    flash.setU8(kCtcssAllAddr, on ? kCtcssAllOn : kCtcssAllOff);
    flash.setU8(kCtcssAllCompanionAddr, CtcssAllCompanion(on));
}

// ---- Alarm

// The receive time of the remote alarm means something only with a transmit time set.
void SettingsPages::enableRxDistanceAlarm() {
    cboPc[kRxDistanceAlarm]->setEnabled(cboPc[kTxDistanceAlarm]->currentIndex() != 0);
}

// ---- DTMF

// The interval follows a chosen digit time; its own store writes the second byte.
void SettingsPages::followDigitTime() {
    cboPc[kDigitIntervalTime]->setCurrentIndex(cboPc[kDigitLastTime]->currentIndex());
    binder_->storeCombo(kDigitIntervalTime);
}

// ---- Buttons

void SettingsPages::cmdPc_Click(int index) {
    if (SettingsData().loading()) return;
    switch (index) {
        case 0:
            restoreDefaults();
            break;
        case 1:
            deleteGroupChannels();
            break;
        case 2:
            applyVoxDefaults();
            break;
        case 3:
            showVolumeDialog();
            break;
        case 4:
            factoryPrompt();
            break;
        default:
            break;
    }
}

void SettingsPages::restoreDefaults() {
    if (SettingsUplinks* up = Uplinks()) up->OpenFile(up->ProgramFile(QStringLiteral("DefRadioSet.def")));
}

void SettingsPages::deleteGroupChannels() {
    InitChTable(window_.deleteGroupA() ? -1 : 0, window_.deleteGroupB() ? -1 : 0);
}

void SettingsPages::showVolumeDialog() {
    ShowSetVolume(&window_);
}

void SettingsPages::factoryPrompt() {
    SettingsUplinks* up = Uplinks();
    if (!up) return;
    const QString code = up->PromptAccessCode();
    if (!code.isEmpty() && code == up->FactoryCode()) up->ShowAlignmentWindow();
}

}  // namespace k6
