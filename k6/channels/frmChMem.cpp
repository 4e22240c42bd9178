/*
 * Runs the channel window: tabbed pages, the first holding the model box, the band limit boxes and
 * the channel grid. Accepted frequency, option and tone edits change the channel tables and the
 * grid cell together, and ChInfoToIicDat then encodes them into the flash image; names go through
 * ChNameEdit. Most cells use the delegate's in-place editor, framed by BeforeEdit and a queued
 * AfterEdit, while tone cells share one floating box whose target is toneEditRow_ and
 * toneEditCol_. InitChMem must follow construction, and CommitPendingEntries stores entries still
 * open.
 */
#include "k6/channels/frmChMem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChGridEdit.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/ChannelViews.h"
#include "k6/channels/ToneLists.h"
#include "k6/link/Images.h"
#include "k6/link/ReportError.h"
#include "k6/platform/GridEditors.h"
#include "k6/platform/Twips.h"
#include "k6/state/SharedState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Interface texts.
constexpr int kTextTabFirst = 410;  // tab captions 410..414
constexpr int kTextModelEntry = 356;
constexpr int kTextLblModel = 371;
constexpr int kTextLblFrequency = 372;
constexpr int kTextCustomVariant = 373;
constexpr int kTextOptFreBandFirst = 420;
constexpr int kTextLblBandFreFirst = 422;
constexpr int kTextCmdPcFirst = 620;
constexpr int kTextFraPcFirst = 680;

constexpr int kAllChannelGroups = -1;
constexpr int kBandBoxMaxLength = 9;
constexpr int kGroupBScrollRow = 200;  // brought into view first, so group B ends at the top
constexpr int kGroupBFirstRow = kChGroupSize + 1;
constexpr qint32 kTxPresentFrom = 100;  // a TX value at least this large is a frequency
// Counted from 0, so 7 selects "400 - 470 MHz".
constexpr int kSelectedVariant = 7;
// One short of kFrequencyVariants, because the last entry is a translated text that ChInfoModel
// adds.
constexpr std::array<const char*, frmChMem::kFrequencyVariants - 1> kFrequencyVariantTexts{
    "134 - 174 MHz", "136 - 174 MHz", "136 - 150 MHz", "150 - 174 MHz", "200 - 260 MHz",
    "245 - 246 MHz", "320 - 400 MHz", "400 - 470 MHz", "400 - 480 MHz", "400 - 440 MHz",
    "440 - 480 MHz", "470 - 520 MHz", "400 - 520 MHz", "120 - 520 MHz"};

const QColor kVhfBoxColor{0, 0, 255};
const QColor kUhfBoxColor{192, 64, 0};
const QColor kGroupAHighlight{109, 213, 251};
const QColor kGroupBHighlight{253, 203, 245};
const QColor kClickSelectionColor{255, 0, 255};

bool isLocked() {
    return Shell().ChLockState == kShowLock;
}

// Focus changes the user makes; a popup opening, the menu bar taking the keys (Alt) or another
// program's window taking over are no leaving of the control, nor is the focus coming back.
bool isUserFocusChange(const QEvent* event) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// The grid's in-place editor: asks BeforeEdit whether the cell may be edited, offers the
// option column's list or a text box, and hands the committed entry to AfterEdit once the
// editor has closed.
class ChGridEditDelegate : public QStyledItemDelegate {
public:
    explicit ChGridEditDelegate(frmChMem* window) : QStyledItemDelegate(window), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        bool cancel = false;
        // The model counts rows and columns from 0 and the window's grid procedures from 1, hence
        // the + 1 wherever the two meet.
        window_->vsfgGridCh_BeforeEdit(index.row() + 1, index.column() + 1, cancel);
        if (cancel) return nullptr;
        QWidget* editor = nullptr;
        // BeforeEdit has just set this list: an option column fills it, and an empty list means
        // free text.
        if (window_->editComboList().isEmpty()) {
            auto* line = new QLineEdit(parent);
            line->setAlignment(Qt::AlignCenter);
            editor = line;
        } else {
            auto* list = new GridListEditor(parent);
            list->addItems(window_->editComboList());
            auto* self = const_cast<ChGridEditDelegate*>(this);
            // Picking an entry commits and closes at once, without waiting for Return or a change
            // of focus.
            connect(list, &GridListEditor::picked, self, [self, list] {
                emit self->commitData(list);
                emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
            });
            editor = list;
        }
        editor->installEventFilter(const_cast<ChGridEditDelegate*>(this));
        editor_ = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        // findText gives -1 for a text that is not listed; the first choice is shown then.
        if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(std::max(0, list->findText(text)));
        else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString text;
        if (auto* list = qobject_cast<QComboBox*>(editor))
            text = list->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        model->setData(index, text, Qt::EditRole);
        // AfterEdit is queued rather than called: it reads the new text from the cell, so it must
        // follow setData, and it moves the current cell, which would disturb an editor still open.
        window_->queueAfterEdit(index.row() + 1, index.column() + 1);
    }

    // Stores the open editor's text and closes it, as Return does.
    void commitOpenEditor() {
        if (editor_ && editor_->isVisible()) {
            // The local pointer keeps both signals on the same editor, whatever happens to editor_
            // in between. The commit has to come before the close, while the editor still holds
            // its text.
            QWidget* editor = editor_;
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        editor_ = nullptr;
    }

    // Closes the open editor without storing its text.
    void cancelEdit() {
        if (editor_ && editor_->isVisible()) emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
        editor_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (auto* editor = qobject_cast<QWidget*>(watched)) {
            switch (EditorLeavingBy(editor, event)) {
                case EditorLeaving::GiveUp:
                    // Clearing editor_ before the signals means that a commitOpenEditor or
                    // cancelEdit arriving meanwhile finds nothing to act on. Returning false then
                    // lets the event go on to the editor.
                    editor_ = nullptr;
                    emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                    return false;
                case EditorLeaving::Keep:
                    editor_ = nullptr;
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                    return false;
                case EditorLeaving::None:
                    break;
            }
        }
        // The first click of a double click opened this editor, so the second press lands here
        // instead of on the grid. It is passed on as the grid's double click, and the entry is
        // dropped unsaved.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            window_->pressIsDoubleClick()) {
            cancelEdit();
            window_->editorDoubleClicked();
            return true;
        }
        // Tab ends the entry as Return does. Left to the view, it would open the next cell's
        // editor before this entry's AfterEdit ran, which then read the next column's list.
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(watched);
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && editor) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    frmChMem* window_;
    // The QPointer turns null by itself when the editor is deleted; it is mutable because
    // createEditor is const.
    mutable QPointer<QWidget> editor_;
};

// The cast is unchecked and relies on buildChannelPage having given the grid a ChGridEditDelegate.
ChGridEditDelegate* editDelegateOf(ChGrid* grid) {
    return static_cast<ChGridEditDelegate*>(grid->itemDelegate());
}

}  // namespace

// ---- Load

frmChMem::frmChMem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmChMem"));
    resize(TwipsSize(13005, 9840));
    sstabSetMode = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sstabSetMode);
    for (int i = 0; i < kPageCount; ++i) {
        // Created without a parent because addTab hands the page over to the tab widget.
        auto* page = new QWidget;
        fraSysSet[static_cast<std::size_t>(i)] = new QWidget(page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(fraSysSet[static_cast<std::size_t>(i)]);
        sstabSetMode->addTab(page, QString());
    }
    // InitFace below writes to the controls made here, so this has to come first.
    buildChannelPage(fraSysSet[0]);

    connect(&ChannelViewSignals(), &ChannelViews::bandBoxesShown, this, [this](const BandBoxTexts& texts) {
        if (ChannelGrid() != vsfgGridCh) return;
        // setText does not emit textEdited, so limits shown from here neither mark a box as edited
        // nor run its check.
        for (std::size_t i = 0; i < texts.size(); ++i) txtFreBand[i]->setText(texts[i]);
    });
    // Only the window whose grid the channel memory fills answers (tests make several).
    connect(&ChannelViewSignals(), &ChannelViews::toneBoxDropped, this, [this] {
        if (ChannelGrid() == vsfgGridCh) dropToneBox();
    });
    // An entry still open in a cell belongs to the data being replaced: it must not land in
    // the file or radio data shown next.
    connect(&ChannelViewSignals(), &ChannelViews::gridReloading, this, [this] {
        if (ChannelGrid() != vsfgGridCh) return;
        editDelegateOf(vsfgGridCh)->cancelEdit();
        dropToneBox();
    });
    InitFace();
}

frmChMem::~frmChMem() {
    // An entry never confirmed is dropped with the window, never stored.
    editDelegateOf(vsfgGridCh)->cancelEdit();
    // Another channel window may have taken over the module's views since (tests make several).
    if (ChannelGrid() != vsfgGridCh) return;
    // Otherwise the channel module would keep a pointer to a grid that is deleted with this
    // window.
    SetChannelGrid(nullptr);
}

void frmChMem::buildChannelPage(QWidget* page) {
    // Model frame.
    fraPc[0] = new QGroupBox(page);
    fraPc[0]->setGeometry(TwipsRect(30, 0, 12855, 1245));
    lblModel = new QLabel(fraPc[0]);
    lblModel->setGeometry(TwipsRect(720, 570, 1125, 285));
    lblModel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboModel = new QComboBox(fraPc[0]);
    cboModel->setGeometry(TwipsRect(1860, 510, 1845, 300));
    // activated reports the user's choices and not setCurrentIndex, which is why ChInfoModel calls
    // cboModel_Click itself.
    connect(cboModel, &QComboBox::activated, this, [this](int) { cboModel_Click(); });
    addSettingsButton(0, fraPc[0])->setGeometry(TwipsRect(5130, 450, 2625, 405));
    addSettingsButton(1, fraPc[0])->setGeometry(TwipsRect(9060, 420, 2625, 405));
    chkDelChA = new QCheckBox(QStringLiteral("A"), fraPc[0]);
    chkDelChA->setGeometry(TwipsRect(11730, 360, 975, 285));
    chkDelChA->setChecked(true);
    chkDelChB = new QCheckBox(QStringLiteral("B"), fraPc[0]);
    chkDelChB->setGeometry(TwipsRect(11730, 600, 975, 285));
    chkDelChB->setChecked(true);
    addSettingsButton(4, fraPc[0])->setGeometry(TwipsRect(12660, 1080, 135, 105));

    // Channel frame: group buttons, band boxes, grid.
    fraPc[1] = new QGroupBox(page);
    fraPc[1]->setGeometry(TwipsRect(30, 1260, 12870, 6030));
    const std::array<QRect, 2> optPlaces{TwipsRect(120, 180, 1515, 375), TwipsRect(1650, 180, 1575, 375)};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(fraPc[1]);
        button->setGeometry(optPlaces[static_cast<std::size_t>(i)]);
        // Qt refuses to uncheck the checked button of an exclusive group, and optFreBand_Click
        // unchecks the clicked button at once so that it behaves like a push button.
        button->setAutoExclusive(false);
        QFont f = button->font();
        f.setPointSize(12);
        f.setBold(true);
        button->setFont(f);
        QPalette p = button->palette();
        p.setColor(QPalette::WindowText, i == 0 ? kGroupAColor : kGroupBColor);
        button->setPalette(p);
        connect(button, &QRadioButton::clicked, this, [this, i] { optFreBand_Click(i); });
        optFreBand[static_cast<std::size_t>(i)] = button;
    }
    const std::array<QRect, 2> labelPlaces{TwipsRect(3240, 270, 1785, 225), TwipsRect(8100, 270, 1725, 225)};
    for (std::size_t i = 0; i < 2; ++i) {
        lblBandFre[i] = new QLabel(fraPc[1]);
        lblBandFre[i]->setGeometry(labelPlaces[i]);
        lblBandFre[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const std::array<int, kBandBoxes> boxLefts{5070, 6660, 9870, 11460};
    for (int i = 0; i < kBandBoxes; ++i) {
        auto* box = new QLineEdit(fraPc[1]);
        box->setGeometry(TwipsRect(boxLefts[static_cast<std::size_t>(i)], 210, 1245, 315));
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(kBandBoxMaxLength);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, i < 2 ? kVhfBoxColor : kUhfBoxColor);
        box->setPalette(p);
        // textEdited reports typing alone. The flag remembers a box that was typed in but not yet
        // left, so that CommitBandEntry can still apply it.
        connect(box, &QLineEdit::textEdited, this, [this, i] {
            bandEdited_[static_cast<std::size_t>(i)] = true;
            txtFreBand_Change(i);
        });
        box->installEventFilter(this);
        txtFreBand[static_cast<std::size_t>(i)] = box;
    }
    for (const QRect& dash : {TwipsRect(6360, 360, 240, 15), TwipsRect(11160, 330, 240, 15)}) {
        auto* line = new QFrame(fraPc[1]);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(dash);
    }

    vsfgGridCh = new ChGrid(fraPc[1]);
    vsfgGridCh->setGeometry(TwipsRect(30, 570, 12780, 5430));
    // The view does not take ownership of a delegate; this one belongs to the window.
    vsfgGridCh->setItemDelegate(new ChGridEditDelegate(this));
    // The most recently built window thus receives the channel data; an earlier one stops
    // answering the signals through its ChannelGrid() test.
    SetChannelGrid(vsfgGridCh);
    connect(vsfgGridCh, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& cell) { vsfgGridCh_Click(cell.row() + 1, cell.column() + 1); });
    // The first click may have opened an editor; it is closed unsaved before the double click acts
    // on the cell.
    connect(vsfgGridCh, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        editDelegateOf(vsfgGridCh)->cancelEdit();
        vsfgGridCh_DblClick();
    });
    // A header click counts as cell 0, 0, which vsfgGridCh_Click treats as no cell: it clears the
    // row colours and drops the tone box.
    connect(vsfgGridCh->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int) { vsfgGridCh_Click(0, 0); });
    connect(vsfgGridCh->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int) { vsfgGridCh_Click(0, 0); });
    connect(vsfgGridCh->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { gridScrolled(); });
    connect(vsfgGridCh->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { gridScrolled(); });

    cboGridChCtdcs = new QComboBox(vsfgGridCh->viewport());
    cboGridChCtdcs->setEditable(true);
    // A tone typed and confirmed with Return must not be added to the list, which mirrors
    // GenCtdcsList.
    cboGridChCtdcs->setInsertPolicy(QComboBox::NoInsert);
    cboGridChCtdcs->setCompleter(nullptr);  // "23" must stay 23, not complete to a listed tone
    cboGridChCtdcs->setMaxVisibleItems(20);
    cboGridChCtdcs->setGeometry(TwipsRect(2100, 2490, 1005, 300));
    cboGridChCtdcs->hide();
    // Both the box and its inner text field need the filter, since clicks and focus events can
    // arrive at either of them.
    cboGridChCtdcs->installEventFilter(this);
    cboGridChCtdcs->lineEdit()->installEventFilter(this);

    // Settings controls no user reaches.
    fraNoVisiable = new QFrame(page);
    fraNoVisiable->hide();
    lblFrequency = new QLabel(fraNoVisiable);
    cboFrequency = new QComboBox(fraNoVisiable);
    // Designed below the window's visible part, where only a maximised window would bring it
    // into view: it does nothing and stays out of sight at any size.
    cmdPrintChannel = new QPushButton(page);
    cmdPrintChannel->setGeometry(TwipsRect(4260, 11790, 1000, 400));
    cmdPrintChannel->hide();
}

void frmChMem::InitFace() {
    for (int i = 0; i < kPageCount; ++i) sstabSetMode->setTabText(i, SoftFaceText(kTextTabFirst + i));
    for (std::size_t i = 0; i < optFreBand.size(); ++i) {
        optFreBand[i]->setText(SoftFaceText(kTextOptFreBandFirst + static_cast<int>(i)));
        lblBandFre[i]->setText(SoftFaceText(kTextLblBandFreFirst + static_cast<int>(i)));
        fraPc[i]->setTitle(SoftFaceText(kTextFraPcFirst + static_cast<int>(i)));
    }
    lblModel->setText(SoftFaceText(kTextLblModel));
    lblFrequency->setText(SoftFaceText(kTextLblFrequency));
    // Slots stay null until addSettingsButton fills them; a button added later gets its text
    // there.
    for (std::size_t i = 0; i < cmdPc.size(); ++i)
        if (cmdPc[i]) cmdPc[i]->setText(SoftFaceText(kTextCmdPcFirst + static_cast<int>(i)));
}

void frmChMem::InitChMem() {
    ChInfoInitFace(this);
    // GenCtdcsList also settles the interface language and the no-tone text, so it runs before the
    // grid is set up and filled.
    const QStringList tones = GenCtdcsList();
    ReadChInfo();
    SetChGrid();
    // The tone box takes its list after the grid has given it the grid's font: a filled list
    // lays all its entries out again on a font change.
    cboGridChCtdcs->clear();
    cboGridChCtdcs->addItems(tones);
    InitChTable(kAllChannelGroups, kAllChannelGroups);
    // ShowLocked switches between these two colours: a highlight painted in the base colour makes
    // the selection invisible while the interface is locked.
    ChGridBackColor = vsfgGridCh->palette().color(QPalette::Base);
    ChGridSelColor = vsfgGridCh->palette().color(QPalette::Highlight);
    ChInfoModel();
}

void frmChMem::ChInfoModel() {
    {
        const QSignalBlocker block(cboModel);
        cboModel->clear();
        cboModel->addItem(SoftFaceText(kTextModelEntry));
        cboModel->setCurrentIndex(0);
    }
    cboModel_Click();  // the list's own Click on selecting the entry
    cboFrequency->clear();
    for (const char* text : kFrequencyVariantTexts) cboFrequency->addItem(QString::fromLatin1(text));
    cboFrequency->addItem(SoftFaceText(kTextCustomVariant));
    cboFrequency->setCurrentIndex(kSelectedVariant);
}

// Without a selection the first entry is taken, and an empty list writes nothing. The byte stored
// is the list position, so the one entry that ChInfoModel adds stores 0.
void frmChMem::cboModel_Click() {
    if (cboModel->currentIndex() < 0) {
        if (cboModel->count() == 0) return;
        cboModel->setCurrentIndex(0);
    }
    FlashView().setU8(kModelByteAddr, static_cast<uint8_t>(cboModel->currentIndex()));
}

// ---- Window

void frmChMem::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open, so it goes away only when the whole program
    // is closing.
    if (Shell().AppClosing != 1) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmChMem::showEvent(QShowEvent* event) {
    // The MDI frame becomes the parent after construction, so the filter is installed on showing.
    // Installing it again on a later show does not make it run twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->installEventFilter(this);
    QWidget::showEvent(event);
}

void frmChMem::keepMaximised() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || Shell().AppClosing == 1 || sub->isMaximized()) return;
    // The state change is still being delivered at this point, so maximising waits for the next
    // turn of the event loop. With sub as context the call is dropped if the subwindow is deleted
    // first, and the state is tested again because it may have changed by then.
    QTimer::singleShot(0, sub, [sub] {
        if (!sub->isMaximized()) sub->showMaximized();
    });
}

bool frmChMem::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Three kinds of object are watched: the MDI frame for its state, the band boxes for losing
    // focus, and the tone box with its text field for presses and focus.
    if (watched == parentWidget() && type == QEvent::WindowStateChange) {
        keepMaximised();
        return false;
    }
    for (int i = 0; i < kBandBoxes; ++i)
        if (watched == txtFreBand[static_cast<std::size_t>(i)] && type == QEvent::FocusOut &&
            isUserFocusChange(event))
            txtFreBand_LostFocus(i);
    if (watched == cboGridChCtdcs || watched == cboGridChCtdcs->lineEdit()) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            pressIsDoubleClick()) {
            // Hiding the focused box hands the focus on, which may move the current cell.
            const int r = toneEditRow_;
            const int c = toneEditCol_;
            dropToneBox();
            // dropToneBox has zeroed the remembered cell, so the copies taken above restore it;
            // the double click acts on the grid's current cell.
            if (r > 0) vsfgGridCh->setCurrentGridCell(r, c);
            editorDoubleClicked();
            return true;
        }
        if (type == QEvent::FocusIn && isUserFocusChange(event)) cboGridChCtdcs_GotFocus();
        // Focus moving between the box and its own text field is no leaving of the box.
        if (type == QEvent::FocusOut && isUserFocusChange(event) &&
            !cboGridChCtdcs->isAncestorOf(focusWidget()) && focusWidget() != cboGridChCtdcs)
            cboGridChCtdcs_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Band boxes and group buttons

void frmChMem::txtFreBand_Change(int i) {
    QLineEdit* box = txtFreBand[static_cast<std::size_t>(i)];
    const QString checked = BandBoxChangeCheck(i, box->text());
    // Written back only on a difference, because setText moves the cursor to the end of the box
    // while the user is typing.
    if (checked != box->text()) box->setText(checked);
}

void frmChMem::txtFreBand_LostFocus(int i) {
    // Leaving one box takes over the texts of all four, so none is pending afterwards. This also
    // makes the loop in CommitBandEntry apply several edited boxes in a single pass.
    bandEdited_.fill(false);
    for (std::size_t k = 0; k < BandBoxes().size(); ++k) BandBoxes()[k] = txtFreBand[k]->text();
    FreBandSol(i);
    SoftDisplay();
}

void frmChMem::optFreBand_Click(int i) {
    const int rows = vsfgGridCh->channelRows();
    auto bringToTop = [this, rows](int row) {
        if (rows <= 0 || vsfgGridCh->dataCols() <= 0) return;
        // A row beyond the end is held to the last one: with 150 rows, asking for row 200 scrolls
        // to row 150, model index 149.
        vsfgGridCh->scrollTo(vsfgGridCh->model()->index(std::min(row, rows) - 1, 0),
                             QAbstractItemView::PositionAtTop);
    };
    if (i == 0) {
        bringToTop(1);
    } else {
        bringToTop(kGroupBScrollRow);
        bringToTop(kGroupBFirstRow);
    }
    optFreBand[static_cast<std::size_t>(i)]->setChecked(false);
}

// ---- Lock look

void frmChMem::setSelectionColor(const QColor& color) {
    QPalette p = vsfgGridCh->palette();
    p.setColor(QPalette::Highlight, color);
    vsfgGridCh->setPalette(p);
}

void frmChMem::ShowLocked(bool locked) {
    setSelectionColor(locked ? ChGridBackColor : ChGridSelColor);
    // The frames are disabled and not the tab widget, so the pages can still be turned while
    // locked.
    for (QWidget* frame : fraSysSet) frame->setEnabled(!locked);
}

// ---- The settings pages' places

QWidget* frmChMem::pageFrame(int page) const {
    return fraSysSet.at(static_cast<std::size_t>(page));
}

QWidget* frmChMem::hiddenFrame() const {
    return fraNoVisiable;
}

QPushButton* frmChMem::addSettingsButton(int index, QWidget* parent) {
    // A reference to the slot, so that the assignment below also stores the button in cmdPc.
    QPushButton*& button = cmdPc.at(static_cast<std::size_t>(index));
    button = new QPushButton(SoftFaceText(kTextCmdPcFirst + index), parent);
    // The window passes on the index alone; what a button does is decided by whoever connects to
    // settingsButtonClicked.
    connect(button, &QPushButton::clicked, this, [this, index] { emit settingsButtonClicked(index); });
    return button;
}

QPushButton* frmChMem::settingsButton(int index) const {
    return cmdPc.at(static_cast<std::size_t>(index));
}

bool frmChMem::deleteGroupA() const {
    return chkDelChA->isChecked();
}

bool frmChMem::deleteGroupB() const {
    return chkDelChB->isChecked();
}

void frmChMem::setDeleteGroups(bool groupA, bool groupB) {
    chkDelChA->setChecked(groupA);
    chkDelChB->setChecked(groupB);
}

// ---- Grid

void frmChMem::setEditMode(int mode) {
    // Mode 0 stops key presses from opening an editor; modes 1 and 2 set the same triggers. A
    // direct edit() call, as in openEditor, works in any mode, and a click on a tone cell of an
    // empty row depends on that to start the RX entry.
    editMode_ = mode;
    vsfgGridCh->setEditTriggers(mode == 0
                                    ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
}

void frmChMem::openEditor(int r, int c) {
    const QModelIndex cell = vsfgGridCh->cellIndex(r, c);
    if (!cell.isValid()) return;
    vsfgGridCh->setCurrentIndex(cell);
    // Started before edit(), so that a second press reaching the new editor can be recognised as
    // part of a double click.
    clickOpenedEditor_.start();
    vsfgGridCh->edit(cell);
}

void frmChMem::queueAfterEdit(int r, int c) {
    pendingAfterEdit_ = {r, c};
    // The queued call runs once the delegate has closed the editor. If a click or a commit flushes
    // earlier, the queued call later finds the slot empty and does nothing.
    QMetaObject::invokeMethod(this, &frmChMem::flushAfterEdit, Qt::QueuedConnection);
}

void frmChMem::CommitGridEntry() {
    // Committing merely queues AfterEdit, so the flush below is needed for the tables and the
    // image to be up to date when this returns.
    editDelegateOf(vsfgGridCh)->commitOpenEditor();
    flushAfterEdit();
}

void frmChMem::CommitBandEntry() {
    for (int i = 0; i < kBandBoxes; ++i)
        if (bandEdited_[static_cast<std::size_t>(i)]) txtFreBand_LostFocus(i);
}

void frmChMem::CommitPendingEntries() {
    // The band boxes last: applying them redraws the grid from the image.
    CommitGridEntry();
    // Returns at once when no tone cell is remembered, so it can be called whether or not the box
    // is open.
    cboGridChCtdcs_LostFocus();
    CommitBandEntry();
}

void frmChMem::flushAfterEdit() {
    if (!pendingAfterEdit_) return;
    const auto [r, c] = *pendingAfterEdit_;
    // Emptied before the call, so that a flush arriving while AfterEdit runs cannot handle the
    // same entry twice.
    pendingAfterEdit_.reset();
    vsfgGridCh_AfterEdit(r, c);
}

// The second press reaches a widget that has just appeared over the cell, so the view does not see
// a double click. The time since the editor or tone box opened stands in for it.
bool frmChMem::pressIsDoubleClick() const {
    return clickOpenedEditor_.isValid() && clickOpenedEditor_.elapsed() < QApplication::doubleClickInterval();
}

void frmChMem::editorDoubleClicked() {
    // A third press then counts as an ordinary one instead of starting another double click.
    clickOpenedEditor_.invalidate();
    vsfgGridCh_DblClick();
}

void frmChMem::resetRowColors() {
    vsfgGridCh->clearRowBackgrounds();
    cboGridChCtdcs->setPalette(QPalette());
}

void frmChMem::highlightRow(int r) {
    const QColor& color = r <= kChGroupSize ? kGroupAHighlight : kGroupBHighlight;
    vsfgGridCh->setRowBackground(r, color);
    // The tone box takes the row's colour, so that it blends in with the highlighted row it lies
    // on.
    QPalette p = cboGridChCtdcs->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    cboGridChCtdcs->setPalette(p);
}

// Marks columns 1 to colCount with kNoFreq and clears the tones to empty texts, not to the no-tone
// text: AfterEdit recognises a new channel by its empty RX tone cell. The current cell moves along
// the row, so a caller that cares must set it again.
void frmChMem::emptyChannelRow(int r) {
    auto& row = ChannelMemory().row(r);
    for (int i = 1; i <= ChInfo().colCount; ++i) {
        row[static_cast<std::size_t>(i)] = kNoFreq;
        vsfgGridCh->setCurrentGridCell(r, i);
        vsfgGridCh->setCellText(r, i, QString());
        vsfgGridCh->setCellForeColor(r, i, ChGridColors().gridDef);
    }
    ChannelMemory().rxTone(r).clear();
    ChannelMemory().txTone(r).clear();
}

// RX and the options stay as they are. kNoFreq in the TX column is what later keeps the tone box
// away from the TX tone and stops a double click from copying tones. The current cell is left on
// the TX tone column.
void frmChMem::removeTxSide(int r) {
    vsfgGridCh->setCurrentGridCell(r, kColTx);
    ChannelMemory().row(r)[kColTx] = kNoFreq;
    vsfgGridCh->setCellText(r, kColTx, QString());
    vsfgGridCh->setCellForeColor(r, kColTx, ChGridColors().gridDef);
    vsfgGridCh->setCurrentGridCell(r, kColTxTone);
    vsfgGridCh->setCellText(r, kColTxTone, QString());
    vsfgGridCh->setCellForeColor(r, kColTxTone, ChGridColors().gridDef);
    ChannelMemory().txTone(r).clear();
}

void frmChMem::vsfgGridCh_BeforeEdit(int r, int c, bool& cancel) {
    dropToneBox();
    // Cleared before any return: a list left over from an option cell would make createEditor
    // offer it for a frequency or a name.
    editComboList_.clear();
    // A locked interface edits nothing, and tone cells are edited only through the tone box.
    if (isLocked() || r <= 0 || c <= 0 || r > vsfgGridCh->channelRows() || c > vsfgGridCh->dataCols()) {
        cancel = true;
        return;
    }
    setEditMode(c <= kColTx ? 2 : (c == kColRxTone || c == kColTxTone) ? 0 : 1);
    const auto& row = ChannelMemory().row(r);
    if (row[kColRx] == kNoFreq) {
        cancel = c != kColRx;  // an empty row accepts only an RX frequency
        return;
    }
    if (c == kColRxTone || c == kColTxTone) {
        cancel = true;
        return;
    }
    // For an option column the key is itself the list of choices: a key of "OFF|ON" would offer
    // two entries, and AfterEdit stores the position chosen, 0 or 1.
    const QString key = ChInfo().key(c);
    if (!IsFixedColumnKey(key)) editComboList_ = key.split(u'|');
}

void frmChMem::vsfgGridCh_AfterEdit(int r, int c) {
    // The tests of BeforeEdit are repeated because this can run later from the event queue, when
    // the lock or the size of the grid may have changed.
    if (isLocked() || r < 1 || r > vsfgGridCh->channelRows() || c < 1 || c > vsfgGridCh->dataCols()) return;
    const ChInfoDefinition& def = ChInfo();
    auto& row = ChannelMemory().row(r);
    const QString t = vsfgGridCh->cellText(r, c);

    if (c == kColName) {
        // The touched mark is set on the row before the name is stored; this branch returns
        // without reaching the ChInfoToIicDat call at the end.
        row[kColTouched] = 1;
        ChNameEdit(r);
        return;
    }
    if (c == kColRx || c == kColTx) {
        const FreqEntry entry = ParseChannelFrequency(t, FreBandLimit());
        if (entry.kind == FreqEntry::Refused) {
            // The cell shows its stored value again; the channel stays as it was.
            const qint32 old = row[static_cast<std::size_t>(c)];
            vsfgGridCh->setCellText(r, c, old == kNoFreq ? QString() : FreqMHzText(old));
            return;
        }
        row[kColTouched] = 1;
        // A text that is not a number deletes: in the RX column the whole channel goes, in the TX
        // column just the TX frequency and its tone.
        if (entry.kind == FreqEntry::NotANumber) {
            if (c == kColRx) {
                emptyChannelRow(r);
                vsfgGridCh->setCurrentGridCell(r, kColRx);
            } else {
                removeTxSide(r);
            }
        } else {
            const qint32 v = entry.value;
            // Refused entries have already returned, so a value that the VHF limits do not accept
            // is coloured as UHF.
            const QColor& color =
                FreBandLimit().vhfAccepts(v) ? ChGridColors().vhfFre : ChGridColors().uhfFre;
            row[static_cast<std::size_t>(c)] = v;
            vsfgGridCh->setCellText(r, c, FreqMHzText(v));
            vsfgGridCh->setCellForeColor(r, c, color);
            if (c == kColRx) {
                // The empty RX tone cell tells a new channel from an existing one. When the RX
                // frequency of an existing channel changes, its TX frequency, tones, options and
                // name stay.
                if (vsfgGridCh->cellText(r, kColRxTone).isEmpty()) {
                    // A new channel: no tones, TX as RX, every option at its default, a name.
                    vsfgGridCh->setCellText(r, kColRxTone, NoneText());
                    ChannelMemory().rxTone(r) = vsfgGridCh->cellText(r, kColRxTone);
                    if (vsfgGridCh->cellText(r, kColTx).isEmpty()) {
                        vsfgGridCh->setCellText(r, kColTx, vsfgGridCh->cellText(r, kColRx));
                        vsfgGridCh->setCurrentGridCell(r, kColTx);
                        vsfgGridCh->setCellForeColor(r, kColTx, color);
                        vsfgGridCh->setCellText(r, kColTxTone, vsfgGridCh->cellText(r, kColRxTone));
                        ChannelMemory().txTone(r) = vsfgGridCh->cellText(r, kColTxTone);
                        row[kColTx] = row[kColRx];
                    }
                    const auto defaults = def.optionDefaults();
                    for (int i = kColFirstOption; i <= def.colCount; ++i) {
                        if (i != kColName) {
                            // The stored value counts choices from 0; adding
                            // kChInfoDescRowFirstText gives the descriptor row that holds its
                            // text.
                            const qint32 value = defaults[static_cast<std::size_t>(i)];
                            row[static_cast<std::size_t>(i)] = value;
                            vsfgGridCh->setCellText(r, i, def.descriptor(i, value + kChInfoDescRowFirstText));
                        } else if (vsfgGridCh->cellText(r, kColName).isEmpty()) {
                            vsfgGridCh->setCellText(r, kColName, NewChannelName(r));
                            ChNameEdit(r);
                        }
                    }
                }
                vsfgGridCh->setCurrentGridCell(r, kColTx);
            } else {
                vsfgGridCh->setCurrentGridCell(r, kColTxTone);
                // A channel that gets a TX frequency without having a TX tone takes over the RX
                // tone; a TX tone already there is kept.
                if (ChannelMemory().txTone(r).isEmpty())
                    vsfgGridCh->setCellText(r, kColTxTone, vsfgGridCh->cellText(r, kColRxTone));
                ChannelMemory().txTone(r) = vsfgGridCh->cellText(r, kColTxTone);
                vsfgGridCh->setCurrentGridCell(r, kColRxTone);
            }
        }
    } else {
        row[kColTouched] = 1;
        // The position in the list is the stored value, so the third choice gives 2. The list must
        // still be the one BeforeEdit made for this column, and this entry therefore has to be
        // handled before another editor opens.
        row[static_cast<std::size_t>(c)] = static_cast<qint32>(editComboList_.indexOf(t));
    }
    ChInfoToIicDat();
}

void frmChMem::ChNameEdit(int r) {
    if (r < 1 || r > kChannelCount) {
        ReportError(QStringLiteral("frmChMem->ChNameEdit"));
        return;
    }
    // The name is read from the cell, so callers must put the new text there first.
    StoreChannelName(r, vsfgGridCh->cellText(r, kColName));
    ChNameCharShow(r);
}

void frmChMem::vsfgGridCh_Click(int mr, int mc) {
    // An entry just finished is settled first: it needs the current choice list, and it may empty
    // or create the row that is examined below.
    flushAfterEdit();
    resetRowColors();
    setSelectionColor(kClickSelectionColor);
    if (isLocked() || mr <= 0 || mc <= 0 || mr > vsfgGridCh->channelRows() || mc > vsfgGridCh->dataCols()) {
        dropToneBox();
        return;
    }
    // A tone box still open on another cell is stored before the click is handled. Storing can
    // move the current cell, so the clicked cell is made current again.
    if (toneEditCol_ == kColRxTone || toneEditCol_ == kColTxTone) {
        cboGridChCtdcs_LostFocus();
        vsfgGridCh->setCurrentGridCell(mr, mc);
    }
    toneEditRow_ = 0;
    toneEditCol_ = 0;
    highlightRow(mr);
    setSelectionColor(kClickSelectionColor);
    setEditMode((mc <= kColTx || mc == kColName) ? 2 : (mc == kColRxTone || mc == kColTxTone) ? 0 : 1);
    dropToneBox();

    const auto& row = ChannelMemory().row(mr);
    if (row[kColRx] == kNoFreq) {
        openEditor(mr, kColRx);  // a click anywhere on an empty row starts the RX entry
        return;
    }
    if (mc == kColRxTone) {
        openToneBox(mr, kColRxTone);
        return;
    }
    if (mc == kColTxTone) {
        // A channel without a TX frequency has no TX tone to edit, so the current cell moves to
        // the TX frequency instead.
        if (row[kColTx] == kNoFreq) {
            vsfgGridCh->setCurrentGridCell(mr, kColTx);
            return;
        }
        openToneBox(mr, kColTxTone);
        return;
    }
    openEditor(mr, mc);
}

// A double click fills a cell from its neighbours: a missing TX frequency comes from RX together
// with its tone, either tone is copied from the other side, an empty name gets a plain one, and an
// option steps to its next value. Empty rows and the RX column are left alone.
void frmChMem::vsfgGridCh_DblClick() {
    flushAfterEdit();
    const int r = vsfgGridCh->currentGridRow();
    const int c = vsfgGridCh->currentGridColumn();
    if (isLocked() || r <= 0 || c <= 0) return;
    setEditMode((c <= kColTx || c == kColName) ? 2 : 1);
    auto& row = ChannelMemory().row(r);
    if (row[kColRx] == kNoFreq || c == kColRx) return;
    row[kColTouched] = 1;
    switch (c) {
        case kColTx: {
            // A TX frequency already present is kept; TX is filled in only when it is missing.
            if (row[kColTx] >= kTxPresentFrom) return;
            row[kColTx] = row[kColRx];
            vsfgGridCh->setCellText(r, kColTx, vsfgGridCh->cellText(r, kColRx));
            vsfgGridCh->setCurrentGridCell(r, kColTx);
            vsfgGridCh->setCellForeColor(
                r, kColTx,
                FreBandLimit().vhfAccepts(row[kColTx]) ? ChGridColors().vhfFre : ChGridColors().uhfFre);
            vsfgGridCh->setCellText(r, kColTxTone, vsfgGridCh->cellText(r, kColRxTone));
            ChannelMemory().txTone(r) = vsfgGridCh->cellText(r, kColTxTone);
            break;
        }
        case kColRxTone:
            if (row[kColTx] == kNoFreq) return;
            vsfgGridCh->setCellText(r, kColRxTone, vsfgGridCh->cellText(r, kColTxTone));
            ChannelMemory().rxTone(r) = vsfgGridCh->cellText(r, kColRxTone);
            break;
        case kColTxTone:
            if (row[kColTx] == kNoFreq) return;
            vsfgGridCh->setCellText(r, kColTxTone, vsfgGridCh->cellText(r, kColRxTone));
            ChannelMemory().txTone(r) = vsfgGridCh->cellText(r, kColTxTone);
            break;
        case kColName:
            if (vsfgGridCh->cellText(r, kColName).isEmpty()) {
                vsfgGridCh->setCellText(r, kColName, PlainChannelName(r));
                ChNameEdit(r);
            }
            break;
        default: {
            // A reference into the table row, so that the assignment below changes the stored
            // option itself.
            qint32& value = row[static_cast<std::size_t>(c)];
            if (value == kNoFreq) return;
            value = NextOptionValue(value, ChInfo().choiceCount(c).value_or(0));
            vsfgGridCh->setCellText(r, c, ChInfo().descriptor(c, value + kChInfoDescRowFirstText));
            break;
        }
    }
    // The change reaches the image at once, like every other edit: the save question compares
    // the image, and a redraw of the grid decodes it.
    ChInfoToIicDat();
}

// ---- Floating tone box

void frmChMem::openToneBox(int r, int c) {
    // The current cell is set before the box gets the focus, because cboGridChCtdcs_GotFocus reads
    // the tone and the row to highlight from it.
    vsfgGridCh->setCurrentGridCell(r, c);
    const QRect cell = vsfgGridCh->cellRect(r, c);
    cboGridChCtdcs->setGeometry(cell.left(), cell.top(), cell.width(), cell.height());
    // Remembered as the target of the commit; cboGridChCtdcs_LostFocus stores nothing while these
    // are 0.
    toneEditRow_ = r;
    toneEditCol_ = c;
    showToneInBox(c == kColRxTone ? ChannelMemory().rxTone(r) : ChannelMemory().txTone(r));
    cboGridChCtdcs->show();
    cboGridChCtdcs->raise();
    clickOpenedEditor_.start();
    // A mouse reason passes isUserFocusChange, so the event filter runs cboGridChCtdcs_GotFocus,
    // which highlights the row.
    cboGridChCtdcs->setFocus(Qt::MouseFocusReason);
}

void frmChMem::showToneInBox(const QString& tone) {
    // The list's arrow keys and drop-down start from the entry shown, not from the tone the box
    // last held for another channel.
    cboGridChCtdcs->setCurrentIndex(cboGridChCtdcs->findText(tone));
    // Must follow setCurrentIndex, which replaces the text and clears it for a tone that is not in
    // the list.
    cboGridChCtdcs->setEditText(tone);
}

void frmChMem::cboGridChCtdcs_GotFocus() {
    const int r = vsfgGridCh->currentGridRow();
    const int c = vsfgGridCh->currentGridColumn();
    if (r >= 1 && c == kColRxTone) showToneInBox(ChannelMemory().rxTone(r));
    if (r >= 1 && c == kColTxTone) showToneInBox(ChannelMemory().txTone(r));
    resetRowColors();
    setSelectionColor(kClickSelectionColor);
    // No current row: the colours are reset and nothing is highlighted.
    if (r < 1) return;
    highlightRow(r);
    setSelectionColor(kClickSelectionColor);
}

void frmChMem::cboGridChCtdcs_LostFocus() {
    // Focus changes, clicks, scrolling and commits can all lead here for the same entry, so a call
    // without a remembered tone cell, or during a running commit, does nothing.
    if (committingTone_ || (toneEditCol_ != kColRxTone && toneEditCol_ != kColTxTone)) return;
    const int r = toneEditRow_;
    const int c = toneEditCol_;
    if (r < 1 || r > vsfgGridCh->channelRows()) {
        dropToneBox();
        return;
    }
    // Hiding the focused box below makes it lose focus and would enter this method again; the flag
    // and the zeroed cell stop that second commit.
    committingTone_ = true;
    toneEditRow_ = 0;
    toneEditCol_ = 0;

    const std::optional<QString> tone = NormaliseToneEntry(cboGridChCtdcs->currentText());
    // A reference to the table's own text, so assigning to it stores the tone. An entry that
    // NormaliseToneEntry does not accept is stored as the no-tone text.
    QString& slot = c == kColRxTone ? ChannelMemory().rxTone(r) : ChannelMemory().txTone(r);
    if (tone) {
        cboGridChCtdcs->setEditText(*tone);
        slot = *tone;
    } else {
        slot = NoneText();
    }
    vsfgGridCh->setCellText(r, c, slot);
    if (c == kColRxTone) {
        // A new RX tone is copied to TX as well, while a new TX tone leaves RX unchanged.
        ChannelMemory().txTone(r) = ChannelMemory().rxTone(r);
        vsfgGridCh->setCellText(r, kColTxTone, vsfgGridCh->cellText(r, kColRxTone));
    }
    // A row emptied meanwhile stays empty, and a channel without TX gets no TX tone.
    if (vsfgGridCh->cellText(r, kColRx).isEmpty())
        emptyChannelRow(r);
    else if (vsfgGridCh->cellText(r, kColTx).isEmpty())
        removeTxSide(r);

    cboGridChCtdcs->hide();
    // Encoded once at the end, after the copied TX tone and any emptied cells are in the tables.
    ChInfoToIicDat();
    committingTone_ = false;
}

void frmChMem::dropToneBox() {
    // Zeroed before hiding, so that the loss of focus caused by hide() finds no target and the
    // text in the box is discarded.
    toneEditRow_ = 0;
    toneEditCol_ = 0;
    cboGridChCtdcs->hide();
}

void frmChMem::gridScrolled() {
    if (!cboGridChCtdcs->isVisible()) return;
    // The box no longer lies over its cell: what was typed is kept, then the box goes.
    cboGridChCtdcs_LostFocus();
    // The commit can return without hiding the box when no cell is remembered; this makes sure
    // that it goes.
    dropToneBox();
}

}  // namespace k6
