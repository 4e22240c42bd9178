/*
 * Builds the memory editor's window of three hex grids and four control tabs, and keeps it in step
 * with a MemEditorHost that owns the grid models and control values. The show methods copy host
 * values into the widgets. Signals carry what the user changes back to the host, and the transfer
 * buttons start a link transfer if none is running. A window slot holds the one instance:
 * FrmMain() fills it on first use, and closing or destroying the window empties it and unloads the
 * editor. The host pointer is null after detaching, so it marks whether the window is still
 * connected.
 */
#include "k6/service/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/PortChoice.h"
#include "k6/link/RamTransfer.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/link/WriteRules.h"
#include "k6/link/modCommun.h"
#include "k6/platform/Dialogs.h"
#include "k6/platform/PortName.h"
#include "k6/platform/Twips.h"
#include "k6/service/FlashSoft.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/HexGridText.h"
#include "k6/service/IntelHex.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/ProductionRoot.h"
#include "k6/service/frmPartFill.h"
#include "k6/service/frmToolCom.h"
#include "k6/state/ExitOrder.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

const QString kPageAllCaption = QStringLiteral("全选");
const QString kPageNoneCaption = QStringLiteral("全否");
const QString kPortCaption = QStringLiteral("端口 ");
constexpr int kPageColumns = 13;  // boxes per column of the page block
// The internal RAM lists run from 0x30 to 0xFF, 208 entries, so an item's index is its address
// minus 0x30.
constexpr int kInRamListFirst = 0x30;
constexpr int kInRamListLast = 0xFF;
constexpr int kExtRamListLast = 0xAFF;
// An item index, not an address. The external lists start at address 0, so the two coincide and
// the default range is 0 to 255 although the lists go on to 0xAFF.
constexpr int kExtRamDefaultLastItem = 0xFF;
const QString kFileNameCaption = QStringLiteral("文件名: ");
const QString kHexFilter = QStringLiteral("HEX File(*.Hex)");
constexpr int kWidthTwips = 11070;
constexpr int kHeightTwips = 9120;
constexpr int kGridCellWidth = 24;
constexpr int kRowLabelPadding = 12;
constexpr int kGridRowHeight = 20;
constexpr int kFrameMargin = 4;
constexpr int kFrameSpacing = 2;
constexpr int kCountBoxWidth = 60;

// The control tabs stand beside the hex grid in a window of about 740 × 610 pixels, so their
// frames keep their margins and gaps small.
void Tighten(QLayout* layout) {
    layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    layout->setSpacing(kFrameSpacing);
}

// Null while no window exists. The cast holds because FrmMain() puts nothing but a frmMain in the
// slot.
frmMain* instance() {
    return static_cast<frmMain*>(MemEditorWindowSlot().data());
}

// A hex grid that tells whether the user is typing into one of its cells. Its columns are as
// wide as the widest byte text needs in the grid's own font and style (never narrower than
// designed), so no byte is elided; the row labels likewise. It sizes them again when its font or
// style changes.
class HexGridView : public QTableView {
public:
    // The view's state() is protected in Qt, which is why this question needs a subclass.
    bool editing() const { return state() == EditingState; }
    void fitToTexts() {
        const QFontMetricsF cells(font());
        qreal widest = 0;
        for (int v = 0; v <= 0xFF; ++v)
            widest = std::max(widest, cells.horizontalAdvance(HexByteText(static_cast<uint8_t>(v))));
        // The style keeps a text margin on each side of a cell's text; the grid line takes one
        // pixel of the column.
        const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        // The text width is rounded up before the margins are added, so a fraction of a pixel
        // cannot cut a digit. With a widest text of 19.3, a margin of 3 and the grid line shown,
        // the column is 20 + 6 + 1 = 27 pixels; a widest text of 15.2 gives 23, so the designed 24
        // stands.
        const int cellWidth = std::max(
            kGridCellWidth, static_cast<int>(std::ceil(widest)) + 2 * textMargin + (showGrid() ? 1 : 0));
        // Set before the widths, because the header bounds a resized section by its minimum, and a
        // larger minimum from the style would override cellWidth.
        horizontalHeader()->setMinimumSectionSize(cellWidth);
        horizontalHeader()->setDefaultSectionSize(cellWidth);
        for (int c = 0; c < HexGridModel::kColumns; ++c) setColumnWidth(c, cellWidth);

        // All 16 columns stay in view: the grid never scrolls sideways.
        const QFontMetrics labels(verticalHeader()->font());
        int widestLabel = 0;
        // The model is null once the window has detached from its host. A font or style change
        // after that measures no labels and leaves only the padding.
        if (model())
            for (int r = 0; r < model()->rowCount(); ++r)
                widestLabel = std::max(
                    widestLabel, labels.horizontalAdvance(model()->headerData(r, Qt::Vertical).toString()));
        const int headerWidth = widestLabel + kRowLabelPadding;
        verticalHeader()->setFixedWidth(headerWidth);
        // Adds up what one full row takes: row labels, 16 cells, the vertical scroll bar, both
        // frame edges and 2 pixels to spare. The horizontal scroll bar is switched off in
        // buildGrid, so a narrower grid would hide its last columns with no way to reach them.
        setMinimumWidth(headerWidth + HexGridModel::kColumns * cellWidth +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth() +
                        2);
    }

protected:
    // The base class handles the event first, so the measuring sees the new font or style.
    // fitToTexts changes neither of them, so it does not set this off again.
    void changeEvent(QEvent* event) override {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitToTexts();
    }
};

// Decimal, then hexadecimal without padding: 48 becomes "48 0x30" and 10 becomes "10 0xA".
QString RamItemText(int address) {
    return QStringLiteral("%1 0x%2").arg(address).arg(QString::number(address, 16).toUpper());
}

}  // namespace

// The order matters. The host pointer is set first because buildGrid takes its models from it, the
// stored values are shown before the change signals are connected so that filling the widgets
// writes nothing back, and the host learns of the panel last, when every widget it may ask to
// update exists.
frmMain::frmMain(MemEditorHost& host, QWidget* parent) : QWidget(parent), host_(&host) {
    JoinExitOrder(*this, ExitRank::frmMain);
    setWindowTitle(QStringLiteral("JW28烧写文件读写    2012.07.28  V1.0"));

    sstabData = new QTabWidget(this);
    vsfgGridFlash = buildGrid(kGridFlash);
    vsfgGridInRam = buildGrid(kGridInRam);
    vsfgGridExtRam = buildGrid(kGridExtRam);
    sstabData->addTab(vsfgGridFlash, QStringLiteral("Flash"));
    sstabData->addTab(vsfgGridInRam, QStringLiteral("In RAM"));
    sstabData->addTab(vsfgGridExtRam, QStringLiteral("Ext Ram"));
    txtAddrNote = new QPlainTextEdit(this);
    txtAddrNote->setMaximumHeight(Twips(900));
    auto* fileFrame = new QGroupBox(this);
    lblFileName = new QLabel(fileFrame);
    (new QHBoxLayout(fileFrame))->addWidget(lblFileName);

    sstabCtl = new QTabWidget(this);
    // Every control tab stays in view: the window makes room for them rather than scrolling them.
    sstabCtl->setUsesScrollButtons(false);
    sstabCtl->addTab(buildFlashTab(), QStringLiteral("Flash"));
    sstabCtl->addTab(buildRamTab(false), QStringLiteral("In Ram"));
    sstabCtl->addTab(buildRamTab(true), QStringLiteral("Ext Ram"));
    sstabCtl->addTab(buildControlTab(), QStringLiteral("Control"));

    lblComStatus = new QLabel(this);
    lblComStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    chkStopCom = new QCheckBox(QStringLiteral("Stop Com"), this);
    chkStopCom->setVisible(false);

    // Address notes to choose from; none are defined, so the lists stay empty. They stand under
    // the note box rather than in the Flash tab, which the 64 page boxes fill.
    auto* notes = new QGridLayout;
    notes->setSpacing(kFrameSpacing);
    const char* const noteLabels[] = {"Flash地址", "IN RAM地址", "EXT RAM地址"};
    for (int i = 0; i < 3; ++i) {
        cboNoteAddr[i] = new QComboBox(this);
        notes->addWidget(new QLabel(QString::fromUtf8(noteLabels[i]), this), i, 0);
        notes->addWidget(cboNoteAddr[i], i, 1);
    }
    notes->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(sstabData, 1);
    left->addWidget(txtAddrNote);
    left->addLayout(notes);
    left->addWidget(fileFrame);
    auto* right = new QVBoxLayout;
    right->addWidget(sstabCtl, 1);
    right->addWidget(lblComStatus);
    right->addWidget(chkStopCom);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    // The stretch factors share spare width 3 to 2 between the grid side and the control side.
    top->addLayout(left, 3);
    top->addLayout(right, 2);

    // The designed size, or what the controls need where the platform's fonts need more.
    resize(TwipsSize(kWidthTwips, kHeightTwips).expandedTo(minimumSizeHint()));

    // Only a click on the tab bar emits this signal, not setCurrentIndex, so the two tab sets can
    // follow each other without looping. A click beside the tabs arrives as -1.
    connect(sstabData, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab >= 0) sstabCtl->setCurrentIndex(tab);
    });
    connect(sstabCtl, &QTabWidget::tabBarClicked, this, [this](int tab) {
        // Tab 3, Control, has no grid of its own, so choosing it leaves the shown grid as it is.
        if (tab >= 0 && tab <= 2) sstabData->setCurrentIndex(tab);
    });

    cboFlashPage->clear();
    for (int p = 0; p < kPageCount; ++p) cboFlashPage->addItem(QString::number(p));
    // Starts on the last page: with 64 pages, item 63.
    cboFlashPage->setCurrentIndex(kPageCount - 1);
    ShowCurrentPort();
    showHostControls();
    keepUserChanges();
    host_->setPanel(this);
}

// After an ordinary close there is nothing left to do here, as closeEvent has already cleared both
// the host pointer and the slot.
frmMain::~frmMain() {
    detachFromHost();
    // Deleted while still the memory editor's window (a reset, or its owner went): the editor
    // unloads with it, as on a close.
    if (instance() == this) {
        // Emptied before the unload, so that from here on FrmMainLoaded() is false and the
        // half-destroyed window can no longer be handed out.
        MemEditorWindowSlot() = nullptr;
        UnloadMemEditor();
    }
}

// Cuts all ties to the host while the host still exists, so it has to run before
// UnloadMemEditor(). Both the close and the destructor call it; the second call finds a null
// pointer and returns.
void frmMain::detachFromHost() {
    if (!host_) return;
    // A tick after this point would start another flash write for a window that is going.
    tmrAutoWr->stop();
    // If another panel has been registered meanwhile, it stays registered.
    if (host_->panel() == this) host_->setPanel(nullptr);
    for (QTableView* grid : {vsfgGridFlash, vsfgGridInRam, vsfgGridExtRam}) {
        // A cell still being typed is dropped, never stored because the window went.
        if (static_cast<HexGridView*>(grid)->editing()) grid->closePersistentEditor(grid->currentIndex());
        // The models belong to the host, so the views let go of them before the host can unload.
        grid->setModel(nullptr);
    }
    // A part fill still open would paint into grids that are going.
    qDeleteAll(findChildren<frmPartFill*>());
    // Cleared last, since the steps above use it. From here the change handlers and the cell hint
    // drop what they receive.
    host_ = nullptr;
}

// Brings the widgets to the host's stored state in one pass. The RAM range lists are not part of
// it; FillRamRangeLists sets those.
void frmMain::showHostControls() {
    const MemEditorControls& c = host_->controls();
    showBaudEntry();
    showBpsText();
    showComStatusText();
    showStopCom();
    for (int p = 0; p < kPageCount; ++p) showPage(p);
    for (int b = 0; b < static_cast<int>(MemEditorControls::kButtonCount); ++b)
        showButtonEnabled(static_cast<LinkButton>(b));
    showWriteRightCount();
    chkSoftShowGrid->setChecked(c.softShowGrid);
    chkGridFlashColor->setChecked(c.gridColour[0]);
    chkGridInRamColor->setChecked(c.gridColour[1]);
    chkGridExtRamColor->setChecked(c.gridColour[2]);
    for (int grid : {kGridFlash, kGridInRam, kGridExtRam}) showGridFocus(grid, true);
    showAddrNote();
}

// The memory editor may unload before the window goes (the window's close), so every write goes
// through host_, which is cleared then.
void frmMain::keepUserChanges() {
    // Wraps a store function in the test for a detached host. The value's type is left open so
    // that one helper serves check boxes, list indexes and texts: ticking page 5 calls the store
    // with true and sets pageTicked[5]. These signals also fire on changes made in code, so a
    // value shown from the host is written back unchanged.
    const auto keep = [this](auto store) {
        return [this, store](auto value) {
            if (host_) store(host_->controls(), value);
        };
    };
    for (int p = 0; p < kPageCount; ++p)
        connect(chkFlashPage[p], &QCheckBox::toggled, this,
                keep([p](MemEditorControls& c, bool v) { c.pageTicked[static_cast<std::size_t>(p)] = v; }));
    connect(chkStopCom, &QCheckBox::toggled, this,
            keep([](MemEditorControls& c, bool v) { c.stopComTicked = v; }));
    connect(txtWrRightCnt, &QLineEdit::textChanged, this,
            keep([](MemEditorControls& c, const QString& v) { c.writeRightCount = v; }));
    connect(cboComBps, &QComboBox::currentIndexChanged, this,
            keep([](MemEditorControls& c, int v) { c.baudEntry = v; }));
    connect(chkSoftShowGrid, &QCheckBox::toggled, this,
            keep([](MemEditorControls& c, bool v) { c.softShowGrid = v; }));
    const std::array<QCheckBox*, 3> colours{chkGridFlashColor, chkGridInRamColor, chkGridExtRamColor};
    for (std::size_t g = 0; g < colours.size(); ++g)
        connect(colours[g], &QCheckBox::toggled, this,
                keep([g](MemEditorControls& c, bool v) { c.gridColour[g] = v; }));
    // The position in this array is the index into ramList, so the order is fixed: write first,
    // write last, read first, read last, internal RAM before external. cboWrExtRamLast, for
    // example, is entry 5.
    const std::array<QComboBox*, MemEditorControls::kRamListCount> lists{
        cboWrInRamFir,  cboWrInRamLast,  cboRdInRamFir,  cboRdInRamLast,
        cboWrExtRamFir, cboWrExtRamLast, cboRdExtRamFir, cboRdExtRamLast};
    for (std::size_t i = 0; i < lists.size(); ++i)
        connect(lists[i], &QComboBox::currentIndexChanged, this,
                keep([i](MemEditorControls& c, int v) { c.ramList[i] = v; }));
    // This signal carries no value, so the text is fetched here instead of going through keep.
    connect(txtAddrNote, &QPlainTextEdit::textChanged, this, [this] {
        if (host_) host_->controls().addrNote = txtAddrNote->toPlainText();
    });
}

// Needs the host pointer, because the grid shows the host's model for this number directly. An
// edit in a cell therefore goes to the host's model, with no copy in the window.
QTableView* frmMain::buildGrid(int gridNumber) {
    auto* grid = new HexGridView;
    grid->setModel(&host_->gridModel(gridNumber));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // Without tracking, the entered signal below would come only while a mouse button is held.
    grid->setMouseTracking(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called once the model is set, because the row labels are measured from it.
    grid->fitToTexts();
    connect(grid, &QTableView::entered, this, [this, gridNumber](const QModelIndex& index) {
        // The host counts rows and columns from 1, the model from 0: the top left cell is passed
        // as (1, 1).
        if (host_) host_->CellTipHint(gridNumber, index.row() + 1, index.column() + 1);
    });
    return grid;
}

QWidget* frmMain::buildFlashTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    Tighten(layout);

    // The write button over the success count, the R button and the page boxes in five columns
    // of thirteen, then the all-pages button.
    auto* update = new QGroupBox(QStringLiteral("软件更新"), tab);
    auto* ul = new QGridLayout(update);
    Tighten(ul);
    cmdWriteFlash = new QPushButton(QStringLiteral("写入"), update);
    QFont bold = cmdWriteFlash->font();
    bold.setBold(true);
    bold.setPointSize(18);
    cmdWriteFlash->setFont(bold);
    txtWrRightCnt = new QLineEdit(QStringLiteral("0"), update);
    txtWrRightCnt->setStyleSheet(QStringLiteral("color: magenta"));
    txtWrRightCnt->setMaximumWidth(kCountBoxWidth);
    cmdZero = new QPushButton(QStringLiteral("清零"), update);
    cmdReadFlash = new QPushButton(QStringLiteral("R"), update);
    ul->addWidget(cmdWriteFlash, 0, 0, 1, 3);
    ul->addWidget(cmdReadFlash, 0, 3);
    ul->addWidget(new QLabel(QStringLiteral("写入正确的次数"), update), 1, 0, 1, 2);
    ul->addWidget(txtWrRightCnt, 1, 2);
    ul->addWidget(cmdZero, 1, 3);
    auto* pages = new QGridLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setVerticalSpacing(0);
    // Pages run down each column first. Page 13 opens the second column at row 0, and page 63
    // lands in row 11 of column 4.
    for (int p = 0; p < kPageCount; ++p) {
        chkFlashPage[p] = new QCheckBox(QString::number(p), update);
        // showPage colours a box through its palette's window colour, which is painted only when
        // the box fills its own background.
        chkFlashPage[p]->setAutoFillBackground(true);
        pages->addWidget(chkFlashPage[p], p % kPageColumns, p / kPageColumns);
    }
    ul->addLayout(pages, 2, 0, 1, 4);
    cmdFlashPageAll = new QPushButton(kPageAllCaption, update);
    ul->addWidget(cmdFlashPageAll, 3, 3);
    layout->addWidget(update);

    auto* autoFrame = new QGroupBox(QStringLiteral("自动写入设置"), tab);
    auto* al = new QHBoxLayout(autoFrame);
    Tighten(al);
    chkAutoWr = new QCheckBox(QStringLiteral("自动写入"), autoFrame);
    txtWrInterval = new QLineEdit(QStringLiteral("1500"), autoFrame);
    // Created stopped; it runs only after applyAutoWriteInterval has read a positive interval.
    tmrAutoWr = new QTimer(this);
    al->addWidget(chkAutoWr);
    al->addWidget(new QLabel(QStringLiteral("间隔[ms]"), autoFrame));
    al->addWidget(txtWrInterval);
    layout->addWidget(autoFrame);

    auto* fileFrame = new QGroupBox(QStringLiteral("读取保存文件"), tab);
    auto* fl = new QHBoxLayout(fileFrame);
    Tighten(fl);
    cmdReadDat = new QPushButton(QStringLiteral("读取文件"), fileFrame);
    cmdSaveDat = new QPushButton(QStringLiteral("保存文件"), fileFrame);
    cmdSaveDat->setEnabled(false);
    fl->addWidget(cmdReadDat);
    fl->addWidget(cmdSaveDat);
    layout->addWidget(fileFrame);

    auto* clearFrame = new QGroupBox(QStringLiteral("清除FLASH的页"), tab);
    auto* cl = new QHBoxLayout(clearFrame);
    Tighten(cl);
    cboFlashPage = new QComboBox(clearFrame);
    cmdClrFlashPage = new QPushButton(QStringLiteral("清除"), clearFrame);
    cl->addWidget(new QLabel(QStringLiteral("Flash页码"), clearFrame));
    cl->addWidget(cboFlashPage);
    cl->addWidget(cmdClrFlashPage);
    layout->addWidget(clearFrame);

    layout->addStretch();

    connect(cmdReadDat, &QPushButton::clicked, this, &frmMain::cmdReadDat_Click);
    connect(cmdWriteFlash, &QPushButton::clicked, this, &frmMain::cmdWriteFlash_Click);
    connect(cmdReadFlash, &QPushButton::clicked, this, &frmMain::cmdReadFlash_Click);
    // Setting the text emits textChanged, which carries the zero to the host's count as well.
    connect(cmdZero, &QPushButton::clicked, this, [this] { txtWrRightCnt->setText(QStringLiteral("0")); });
    connect(cmdFlashPageAll, &QPushButton::clicked, this, &frmMain::cmdFlashPageAll_Click);
    // The clicked signal comes from the user alone, so setting the box in code would not start a
    // write.
    connect(chkAutoWr, &QCheckBox::clicked, this, &frmMain::chkAutoWr_Click);
    connect(tmrAutoWr, &QTimer::timeout, this, &frmMain::tmrAutoWr_Timer);
    return tab;
}

// Builds one RAM tab and stores its controls in the internal or the external set of members. The
// four range lists stay empty until FillRamRangeLists runs.
QWidget* frmMain::buildRamTab(bool external) {
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    Tighten(layout);
    auto* write = new QPushButton(external ? QStringLiteral("EXT写入") : QStringLiteral("IN写入"), tab);
    auto* read = new QPushButton(external ? QStringLiteral("EXT读取") : QStringLiteral("IN读取"), tab);
    auto* wrFir = new QComboBox(tab);
    auto* wrLast = new QComboBox(tab);
    auto* rdFir = new QComboBox(tab);
    auto* rdLast = new QComboBox(tab);
    auto* init = new QCheckBox(QStringLiteral("初始化内部/外部RAM的地址选择"), tab);
    layout->addWidget(write, 0, 0);
    layout->addWidget(wrFir, 0, 1);
    layout->addWidget(wrLast, 0, 2);
    layout->addWidget(read, 1, 0);
    layout->addWidget(rdFir, 1, 1);
    layout->addWidget(rdLast, 1, 2);
    layout->addWidget(init, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);
    if (external) {
        cmdWrExtRam = write, cmdRdExtRam = read;
        cboWrExtRamFir = wrFir, cboWrExtRamLast = wrLast, cboRdExtRamFir = rdFir, cboRdExtRamLast = rdLast;
        chkInitInExtRamAddr[1] = init;
        write->setDefault(true);
        connect(write, &QPushButton::clicked, this, &frmMain::cmdWrExtRam_Click);
        connect(read, &QPushButton::clicked, this, &frmMain::cmdRdExtRam_Click);
    } else {
        cmdWrInRam = write, cmdRdInRam = read;
        cboWrInRamFir = wrFir, cboWrInRamLast = wrLast, cboRdInRamFir = rdFir, cboRdInRamLast = rdLast;
        chkInitInExtRamAddr[0] = init;
        connect(write, &QPushButton::clicked, this, &frmMain::cmdWrInRam_Click);
        connect(read, &QPushButton::clicked, this, &frmMain::cmdRdInRam_Click);
    }
    // The box acts as a button: a click refills the lists whichever state it ends in, and the box
    // on either tab resets the lists of both.
    connect(init, &QCheckBox::clicked, this, &frmMain::FillRamRangeLists);
    // The activated signal comes only from a user's choice, so correcting an index in code does
    // not call this again. The list pointers are locals and are captured by value, to outlive this
    // method.
    connect(wrFir, &QComboBox::activated, this, [=, this] { keepFirstNotAfterLast(wrFir, wrLast, true); });
    connect(wrLast, &QComboBox::activated, this, [=, this] { keepFirstNotAfterLast(wrFir, wrLast, false); });
    connect(rdFir, &QComboBox::activated, this, [=, this] { keepFirstNotAfterLast(rdFir, rdLast, true); });
    connect(rdLast, &QComboBox::activated, this, [=, this] { keepFirstNotAfterLast(rdFir, rdLast, false); });
    return tab;
}

QWidget* frmMain::buildControlTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    Tighten(layout);
    auto* gridFrame = new QGroupBox(QStringLiteral("表格显示"), tab);
    chkSoftShowGrid = new QCheckBox(QStringLiteral("软件的内容在FLASH的表格中显示"), gridFrame);
    (new QVBoxLayout(gridFrame))->addWidget(chkSoftShowGrid);
    layout->addWidget(gridFrame);
    cmdPartFill = new QPushButton(QStringLiteral("部分填充"), tab);
    layout->addWidget(cmdPartFill);
    auto* colourFrame = new QGroupBox(QStringLiteral("显示表格颜色"), tab);
    auto* cl = new QHBoxLayout(colourFrame);
    chkGridFlashColor = new QCheckBox(QStringLiteral("FLASH"), colourFrame);
    chkGridInRamColor = new QCheckBox(QStringLiteral("In Ram"), colourFrame);
    chkGridExtRamColor = new QCheckBox(QStringLiteral("Ext Ram"), colourFrame);
    cl->addWidget(chkGridFlashColor);
    cl->addWidget(chkGridInRamColor);
    cl->addWidget(chkGridExtRamColor);
    layout->addWidget(colourFrame);
    auto* portFrame = new QGroupBox(QStringLiteral("端口"), tab);
    auto* pl = new QGridLayout(portFrame);
    cmdPort = new QPushButton(QStringLiteral("端口"), portFrame);
    cboComBps = new QComboBox(portFrame);
    // A rate that is not in the list can be typed in. The handler below therefore joins the box's
    // text, not its index, to the settings tail.
    cboComBps->setEditable(true);
    cboComBps->addItems(MemEditorHost::baudRates());
    lblBpsDat = new QLabel(QStringLiteral("19200,n,8,2"), portFrame);
    pl->addWidget(cmdPort, 0, 0, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("波特率"), portFrame), 1, 0);
    pl->addWidget(cboComBps, 1, 1);
    pl->addWidget(lblBpsDat, 2, 0, 1, 2);
    layout->addWidget(portFrame);
    layout->addStretch();

    connect(cboComBps, &QComboBox::activated, this, [this] {
        host_->comCommun().setSettings(cboComBps->currentText() + MemEditorHost::settingsTail());
    });
    connect(cmdPort, &QPushButton::clicked, this, [] { ShowPortDialog(); });
    connect(cmdPartFill, &QPushButton::clicked, this, &frmMain::cmdPartFill_Click);
    return tab;
}

// A running transfer keeps the window open. Otherwise the slot is emptied first, then the window
// lets go of the host, and only then does the editor unload, since the grids use its models.
void frmMain::closeEvent(QCloseEvent* event) {
    if (TransferBusy()) {
        event->ignore();
        return;
    }
    event->accept();
    // The window unloads, and with it the memory editor: the next use loads both anew.
    if (instance() == this) MemEditorWindowSlot() = nullptr;
    detachFromHost();
    UnloadMemEditor();
    // Deferred because this handler still runs inside the object; the deletion happens once
    // control is back in the event loop.
    deleteLater();
}

namespace {
// One transfer at a time: a click that comes while one runs starts nothing.
void RunTransfer(void (*transfer)()) {
    if (!TransferBusy()) transfer();
}
}  // namespace

// Reads the port from the link state each time it is called. Nothing here listens for a port
// change, so whoever changes the port has to call it again.
void frmMain::ShowCurrentPort() {
    cmdPort->setText(kPortCaption + QString::number(Link().CurrentPort));
    cmdPort->setToolTip(PortDeviceName(Link().CurrentPort));
}

void frmMain::cmdWriteFlash_Click() {
    RunTransfer(&ComWriteFlash);
}
void frmMain::cmdReadFlash_Click() {
    RunTransfer(&ComReadFlash);
}
void frmMain::cmdWrInRam_Click() {
    RunTransfer(&ComWriteInRam);
}
void frmMain::cmdRdInRam_Click() {
    RunTransfer(&ComReadInRam);
}
void frmMain::cmdWrExtRam_Click() {
    RunTransfer(&ComWriteExtRam);
}
void frmMain::cmdRdExtRam_Click() {
    RunTransfer(&ComReadExtRam);
}

// The caption holds the state: while it offers to select all, a click ticks every page and turns
// it into the offer to clear all. Ticking single boxes does not change it. Disabled pages are set
// too, and each change reaches the host through the toggled signal.
void frmMain::cmdFlashPageAll_Click() {
    const bool all = cmdFlashPageAll->text() == kPageAllCaption;
    for (QCheckBox* box : chkFlashPage) box->setChecked(all);
    cmdFlashPageAll->setText(all ? kPageNoneCaption : kPageAllCaption);
}

void frmMain::applyAutoWriteInterval() {
    // 0 (or a text that is no interval) leaves the timer without ticks.
    const int interval = AutoWriteInterval(txtWrInterval->text()).value_or(0);
    // Stopped before the new interval is set, because a running timer given 0 would fire on every
    // pass of the event loop.
    tmrAutoWr->stop();
    tmrAutoWr->setInterval(interval);
    if (interval > 0) tmrAutoWr->start();
}

// Ticking the box starts the timer and also writes once straight away, so the first write does not
// wait for the interval. Clearing it stops the timer but not a transfer already running.
void frmMain::chkAutoWr_Click() {
    if (!chkAutoWr->isChecked()) {
        tmrAutoWr->stop();
        return;
    }
    applyAutoWriteInterval();
    if (!TransferBusy()) cmdWriteFlash_Click();
}

// A tick during a transfer is dropped, not queued. At 1500 ms with a write of 4 seconds, the ticks
// at 1.5 and 3 seconds after it began do nothing and the one at 4.5 writes, unless rearmAutoWrite
// restarts the count.
void frmMain::tmrAutoWr_Timer() {
    if (!TransferBusy()) cmdWriteFlash_Click();
}

// Starts a full interval from now and rereads its text, which is when an edited interval takes
// effect. A stopped timer stays stopped, so a text that is no interval ends the automatic writing
// until the box is ticked again.
void frmMain::rearmAutoWrite() {
    if (tmrAutoWr->isActive()) applyAutoWriteInterval();
}

void frmMain::FillRamRangeLists() {
    // The lists must come as two pairs, each a first address followed by its last. All four get
    // the same items, which lets keepFirstNotAfterLast compare indexes instead of addresses.
    const auto fill = [](std::initializer_list<QComboBox*> lists, int firstAddr, int lastAddr, int lastItem) {
        QStringList items;
        for (int a = firstAddr; a <= lastAddr; ++a) items << RamItemText(a);
        for (QComboBox* list : lists) {
            // addItems appends, so a refill without clearing would list each address twice.
            list->clear();
            list->addItems(items);
        }
        // Steps through the lists two at a time and resets each pair to its default range, from
        // the first item to lastItem.
        auto it = lists.begin();
        for (int i = 0; i < 2; ++i, it += 2) {
            (*(it + 1))->setCurrentIndex(lastItem);
            (*it)->setCurrentIndex(0);
        }
    };
    // The last item is 0xFF - 0x30 = 207, so the whole internal range is selected.
    fill({cboWrInRamFir, cboWrInRamLast, cboRdInRamFir, cboRdInRamLast}, kInRamListFirst, kInRamListLast,
         kInRamListLast - kInRamListFirst);
    fill({cboWrExtRamFir, cboWrExtRamLast, cboRdExtRamFir, cboRdExtRamLast}, 0, kExtRamListLast,
         kExtRamDefaultLastItem);
}

// The list the user has just changed gives way to the other one. If first is set to item 10 while
// last is at 5, first goes back to 5; if last is set to 3 while first is at 7, last becomes 7.
// Equal indexes are allowed and mean a single address, and two empty lists, both at -1, pass
// unchanged.
void frmMain::keepFirstNotAfterLast(QComboBox* first, QComboBox* last, bool firstChanged) {
    if (last->currentIndex() >= first->currentIndex()) return;
    if (firstChanged)
        first->setCurrentIndex(last->currentIndex());
    else
        last->setCurrentIndex(first->currentIndex());
}

// MemEditorPanel

void frmMain::showBaudEntry() {
    // Setting the index in code does not emit activated, so showing the rate leaves the port's
    // settings alone.
    cboComBps->setCurrentIndex(host_->controls().baudEntry);
}
void frmMain::showBpsText() {
    lblBpsDat->setText(host_->controls().bpsText);
}
void frmMain::showComStatusText() {
    lblComStatus->setText(host_->controls().comStatusText);
}
void frmMain::showStopCom() {
    chkStopCom->setChecked(host_->controls().stopComTicked);
    chkStopCom->setVisible(host_->controls().stopComVisible);
}
void frmMain::showPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    const MemEditorControls& c = host_->controls();
    const auto p = static_cast<std::size_t>(page);
    QCheckBox* box = chkFlashPage[p];
    box->setChecked(c.pageTicked[p]);
    box->setEnabled(c.pageEnabled[p]);
    // An invalid colour leaves the box as it is. The comparison spares a palette change, and the
    // repaint that comes with it, when the colour is already shown.
    if (c.pageColour[p].isValid() && box->palette().color(QPalette::Window) != c.pageColour[p]) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, c.pageColour[p]);
        box->setPalette(pal);
    }
}
void frmMain::showButtonEnabled(LinkButton button) {
    // Indexed by the value of LinkButton, so the order must match that enumeration. The index is
    // not checked, so the caller must pass a button below kButtonCount.
    QPushButton* const buttons[] = {cmdWriteFlash, cmdReadFlash, cmdWrInRam,
                                    cmdRdInRam,    cmdWrExtRam,  cmdRdExtRam};
    const auto b = static_cast<std::size_t>(button);
    buttons[b]->setEnabled(host_->controls().buttonEnabled[b]);
}
void frmMain::showWriteRightCount() {
    txtWrRightCnt->setText(host_->controls().writeRightCount);
}
// Either part of the focus may be absent, and an absent one leaves the view's current cell or
// scroll position alone. With scroll false the current cell is set but the view is not asked to
// scroll to inView.
void frmMain::showGridFocus(int grid, bool scroll) {
    QTableView* view = gridView(grid);
    if (!view) return;
    const GridFocus& f = host_->gridFocus(grid);
    const HexGridModel& model = host_->gridModel(grid);
    if (f.current) view->setCurrentIndex(model.indexOf(*f.current));
    if (scroll && f.inView) view->scrollTo(model.indexOf(*f.inView));
}
void frmMain::showAddrNote() {
    // Replacing the text puts the cursor back at the start and clears the undo history, so an
    // unchanged note is left untouched.
    if (txtAddrNote->toPlainText() != host_->controls().addrNote)
        txtAddrNote->setPlainText(host_->controls().addrNote);
}
bool frmMain::gridEditing(int grid) const {
    const QTableView* view = gridView(grid);
    // The cast relies on buildGrid having made each grid a HexGridView. An unknown grid number
    // counts as not editing.
    return view && static_cast<const HexGridView*>(view)->editing();
}

QTableView* frmMain::gridView(int grid) const {
    switch (grid) {
        case kGridFlash:
            return vsfgGridFlash;
        case kGridInRam:
            return vsfgGridInRam;
        case kGridExtRam:
            return vsfgGridExtRam;
        default:
            return nullptr;
    }
}

void frmMain::showDataTab(int tab) {
    // A change made in code emits no tab bar click, so the control tabs keep their place.
    if (tab >= 0 && tab < sstabData->count()) sstabData->setCurrentIndex(tab);
}

// HEX files and part fill

bool frmMain::GenerateDatFolder() {
    // Returns false only after the user has been told. The caller then goes on with another
    // folder, so a failure here does not stop the reading.
    const QString folder = TestModeFolder();
    if (MakeFolder(folder)) return true;
    MsgBox(QStringLiteral("无法创建文件夹: ") + QDir::toNativeSeparators(folder), MsgButtons::Ok,
           MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
    return false;
}

// Lets the user pick a HEX file, reads it, and has the host load its lines up to the flash end
// address. The load runs only if the reading succeeded, and a fault in either step ends in one
// message, with the file name and the write button left as they were.
void frmMain::cmdReadDat_Click() {
    // Without the data folder the dialog opens in the user's home folder.
    const QString folder = GenerateDatFolder() ? TestModeFolder() : QDir::homePath();
    const QString path = GetOpenFileName(QString(), folder, kHexFilter, this);
    if (path.isEmpty()) return;
    HexCheck check = ReadHexFile(path);
    if (check.ok()) check = host_->LoadHexLines(EditorLimits().FlashEndAddr);
    if (!check.ok()) {
        MsgBox(HexFaultText(check), MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice), this);
        return;
    }
    lblFileName->setText(kFileNameCaption + path);
    // Goes through the host because showButtonEnabled takes the state from there; enabling the
    // button directly would be undone by the next refresh.
    host_->setButtonEnabled(LinkButton::WriteFlash, true);
}

// Opens without blocking the window. Being its child lets detachFromHost find the dialog and
// delete it before the grids lose their models.
void frmMain::cmdPartFill_Click() {
    auto* dialog = new frmPartFill(this);
    dialog->show();
}

frmMain& FrmMain() {
    // The slot is filled only after the constructor returns, so a call to FrmMain() from within
    // the constructor would start a second window. The window is created hidden; showing it is up
    // to the caller.
    if (!instance()) {
        MemEditorHost& host = MemEditor();
        auto* window = new frmMain(host);
        MemEditorWindowSlot() = window;
    }
    return *instance();
}

// Asks without creating, unlike FrmMain().
bool FrmMainLoaded() {
    return instance() != nullptr;
}

void ResetFrmMain() {
    UnloadMemEditor();
}

namespace {
class ToolComPortDialog : public PortDialog {
public:
    void ShowPortDialog() override { ShowToolComDialog(); }
};
// Passes the editor's load steps on to the link functions, so that the editor can reach them
// through the EditorLoadServices interface alone.
class LinkLoadServices : public EditorLoadServices {
public:
    void probeConfiguredPort() override { ProbeConfiguredPort(); }
    void initSoftVersionTable() override { InitSoftVersionTable(); }
};
}  // namespace

// Static objects, because the setters receive their addresses and these must stay valid after the
// return. Calling this again installs the same objects.
void InstallLinkServices() {
    static ToolComPortDialog portDialog;
    static LinkLoadServices loadServices;
    SetEditorLoadServices(&loadServices);
    SetPortDialog(&portDialog);
    SetSoftLoader(&CarriedSoftLoader());
}

}  // namespace k6
