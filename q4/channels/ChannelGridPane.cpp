#include "q4/channels/ChannelGridPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <QVBoxLayout>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelFrequency.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/channels/ToneCodes.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

constexpr int kMinRowHeightTwips = 300;
constexpr int kLabelColumnTwips = 600;
constexpr int kFrequencyColumnTwips = 1200;
constexpr int kFieldColumnTwips = 1000;
constexpr int kFrequencyMaxLength = 9;
// Help topics of columns 1-6; the other columns keep the topic they find.
constexpr int kFirstColumnHelpId = 7007;
constexpr int kDecodeHelpId = 7009;
constexpr int kEncodeHelpId = 7010;

bool IsTextColumn(int c) {
    return c == kColRxFreq || c == kColTxFreq || c == kColName;
}
bool IsToneColumn(int c) {
    return c == kColDecode || c == kColEncode;
}

bool IsFrequencyChar(QChar c) {
    return (c >= QChar('0') && c <= QChar('9')) || c == QChar('.') || c == QChar(',');
}
bool IsNameChar(QChar c) {
    return c.unicode() >= kNameCharMin && c.unicode() <= kNameCharMax;
}

// The label column: its width is fixed, so the table never needs a width measured from the
// labels. Qt's own header measures up to 200 of them each time the sections change, which is
// most of what the grid costs to build and show.
class FixedLabelHeader : public QHeaderView {
public:
    explicit FixedLabelHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // As the table's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        if (minimumWidth() != maximumWidth()) return QHeaderView::sizeHint();
        return {maximumWidth(), defaultSectionSize()};
    }
};

// With Ctrl: Copy, Paste and Clear of the current channel.
bool IsChannelCommandKey(int key) {
    return key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_D;
}

// Ctrl held without Shift or Alt (the keypad flag does not count).
bool CtrlOnly(const QKeyEvent* e) {
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

ChannelGridPane::ChannelGridPane(QWidget* parent) : QWidget(parent), model_(new ChannelGridModel(this)) {
    ChannelGrid = new QTableView(this);
    ChannelGrid->setObjectName(QStringLiteral("ChannelGrid"));
    ChannelGrid->setVerticalHeader(new FixedLabelHeader(ChannelGrid));
    // Fixed before the model arrives, so no width is ever measured from the labels.
    ChannelGrid->verticalHeader()->setFixedWidth(Twips(kLabelColumnTwips));
    ChannelGrid->setModel(model_);
    ChannelGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChannelGrid->setTabKeyNavigation(false);
    ChannelGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ChannelGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ChannelGrid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ChannelGrid->verticalHeader()->setMinimumSectionSize(Twips(kMinRowHeightTwips));
    ChannelGrid->verticalHeader()->setDefaultSectionSize(
        std::max(Twips(kMinRowHeightTwips), ChannelGrid->verticalHeader()->defaultSectionSize()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ChannelGrid);

    txtMemChannel = new QLineEdit(this);
    txtMemChannel->setObjectName(QStringLiteral("txtMemChannel"));
    txtMemChannel->setFrame(false);
    // The Edit menu stands in for the text box's own context menu.
    txtMemChannel->setContextMenuPolicy(Qt::CustomContextMenu);
    frequencyValidator_ =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), txtMemChannel);
    nameValidator_ =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -z]*")), txtMemChannel);
    cboQtDqt = new QComboBox(this);
    cboQtDqt->setObjectName(QStringLiteral("cboQtDqt"));
    cboQtDqt->addItems(GetToneCodeList());
    cboPowerScan = new QComboBox(this);
    cboPowerScan->setObjectName(QStringLiteral("cboPowerScan"));
    cboPowerScan->addItems({Text(txt::kLow), Text(txt::kHigh)});
    for (QWidget* editor : {static_cast<QWidget*>(txtMemChannel), static_cast<QWidget*>(cboQtDqt),
                            static_cast<QWidget*>(cboPowerScan)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    ChannelGrid->installEventFilter(this);
    // Column 0's header text ("CH") stands in the corner above the channel labels, which the
    // table paints blank.
    cornerButton_ = ChannelGrid->findChild<QAbstractButton*>();
    if (cornerButton_) cornerButton_->installEventFilter(this);

    connect(txtMemChannel, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit editMenuRequested(txtMemChannel->mapToGlobal(pos)); });
    connect(ChannelGrid, &QTableView::clicked, this, [this] { OnGridClick(false); });
    connect(ChannelGrid, &QTableView::doubleClicked, this, [this] { OnGridClick(true); });
    connect(ChannelGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { EnterCell(); });
    // An open editor is committed before the cell under it moves away.
    connect(ChannelGrid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { CommitPendingEdit(); });
    connect(ChannelGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { CommitPendingEdit(); });
    connect(qApp, &QApplication::focusChanged, this, &ChannelGridPane::FocusChanged);

    for (int c = kColDecode; c <= kColMore; ++c) SetColumnWidth(c, kFieldColumnTwips);
    SetColumnWidth(kColScrambler, 0);
    SetColumnWidth(kColLabel, kLabelColumnTwips);
    SetColumnWidth(kColRxFreq, kFrequencyColumnTwips);
    SetColumnWidth(kColTxFreq, kFrequencyColumnTwips);
    savedColumnWidth_ = columnWidth_;
    ChannelState().gridColumnVisible.fill(true);
    SetCurrentCell(1, kColRxFreq);
}

ChannelGridPane::~ChannelGridPane() {
    // The grid and its editors go after this destructor: the focus leaving a dying editor, or
    // the grid's current cell and scroll bars changing, must not reach this pane's handlers
    // (and never commit an entry).
    qApp->disconnect(this);
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void ChannelGridPane::SetColumnWidth(int column, int twips) {
    if (column < 0 || column >= kGridColumnCount) return;
    columnWidth_[column] = twips;
    if (column == kColLabel) {
        ChannelGrid->verticalHeader()->setFixedWidth(Twips(twips));
        return;
    }
    ChannelGrid->setColumnHidden(column - 1, twips == 0);
    if (twips != 0) ChannelGrid->setColumnWidth(column - 1, Twips(twips));
}

void ChannelGridPane::RefreshChannelGrid() {
    model_->refreshFromImage();
    SetCurrentCell(1, kColRxFreq);
}

QString ChannelGridPane::LabelColumnHeader() const {
    return ChannelGridHeaderTexts().value(kColLabel);
}

void ChannelGridPane::PaintCorner() {
    QStylePainter painter(cornerButton_);
    QStyleOptionHeader option;
    option.initFrom(cornerButton_);
    option.state |= QStyle::State_Raised;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = LabelColumnHeader();
    option.textAlignment = Qt::AlignCenter;
    painter.drawControl(QStyle::CE_Header, option);
}

void ChannelGridPane::ApplyLanguage() {
    model_->retranslate();
    if (cornerButton_) cornerButton_->update();
    cboQtDqt->setItemText(0, Text(txt::kNone));
}

void ChannelGridPane::SetCurrentCell(int n, int column) {
    ChannelGrid->setCurrentIndex(model_->indexOf(n, column));
    EnterCell();
}

void ChannelGridPane::EnterCell() {
    const QModelIndex current = ChannelGrid->currentIndex();
    if (!current.isValid()) return;
    const int column = ChannelGridModel::gridColumnOf(current);
    ChannelState().currentColumn = column;
    ChannelState().currentChannel = ChannelGridModel::channelOf(current);
    if (column >= kColRxFreq && column <= kColScanAdd) gridHelpContextId_ = kFirstColumnHelpId + column - 1;
}

void ChannelGridPane::ApplyRxFrequency(QString& text) {
    q4::ApplyRxFrequency(*model_, ChannelState().currentChannel, text);
}

void ChannelGridPane::ApplyTxFrequency(QString& text) {
    q4::ApplyTxFrequency(*model_, ChannelState().currentChannel, text);
}

// ---- opening editors ---------------------------------------------------------------------------

void ChannelGridPane::PlaceEditor(QWidget* editor, double widthFactor, bool cellHeight) {
    const QRect cell = ChannelGrid->visualRect(ChannelGrid->currentIndex());
    const QPoint topLeft = ChannelGrid->viewport()->mapTo(this, cell.topLeft());
    const int width = static_cast<int>(cell.width() * widthFactor);
    const int height = cellHeight ? cell.height() : editor->sizeHint().height();
    editor->setGeometry(topLeft.x(), topLeft.y(), width, height);
    editor->raise();
}

void ChannelGridPane::ShowCellEditor() {
    // An editor the focus left for the menu bar was not committed; it ends now, for the cell it
    // was opened on, so that one editor at most is shown.
    CommitPendingEdit();
    const int n = ChannelState().currentChannel;
    const int column = ChannelState().currentColumn;
    const QString t = model_->cell(n, column);
    // Bring the cell into view now: a later scroll would commit the editor just opened.
    ChannelGrid->scrollTo(ChannelGrid->currentIndex());
    editChannel_ = n;
    editColumn_ = column;
    if (IsTextColumn(column)) {
        if (ColumnWidth(kColRxFreq) == 0) return;
        const bool name = column == kColName;
        GiveTextEditorItsFont();
        PlaceEditor(txtMemChannel, 0.99, true);
        // The validator also holds pasted text to the column's characters.
        txtMemChannel->setValidator(name ? nameValidator_ : frequencyValidator_);
        txtMemChannel->setMaxLength(name ? kChannelNameSize : kFrequencyMaxLength);
        txtMemChannel->setText(t);
        txtMemChannel->show();
        txtMemChannel->selectAll();
        txtMemChannel->setFocus();
        ChannelState().editOldText = t;
    } else if (IsToneColumn(column)) {
        PlaceEditor(cboQtDqt, 1.0, false);
        // A no-tone text of the other language is not in the list: it means no tone here too.
        const int at = cboQtDqt->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        cboQtDqt->setCurrentIndex(at >= 0 ? at : 0);
        cboQtDqt->show();
        cboQtDqt->setFocus();
        toneHelpContextId_ = column == kColDecode ? kDecodeHelpId : kEncodeHelpId;
    } else if (const ChannelField* field = FieldOfColumn(column)) {
        cboPowerScan->clear();
        cboPowerScan->addItems(FieldChoiceTexts(*field));
        PlaceEditor(cboPowerScan, 1.0, false);
        cboPowerScan->setCurrentIndex(cboPowerScan->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive));
        cboPowerScan->show();
        cboPowerScan->setFocus();
    }
}

void ChannelGridPane::GiveTextEditorItsFont() {
    if (txtMemChannel->testAttribute(Qt::WA_SetFont)) return;
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    txtMemChannel->setFont(font);
}

bool ChannelGridPane::EditorLetsThrough(int column, QChar c) const {
    if (column == kColName) return IsNameChar(c);
    return IsFrequencyChar(c);
}

void ChannelGridPane::TypeIntoEditor(QChar c) {
    ShowCellEditor();
    if (txtMemChannel->isHidden() || !EditorLetsThrough(editColumn_, c)) return;
    txtMemChannel->setText(QString(c));
    txtMemChannel->setCursorPosition(1);
}

// ---- the grid's own events ---------------------------------------------------------------------

void ChannelGridPane::OpeningRule() {
    const int n = ChannelState().currentChannel;
    const int column = ChannelState().currentColumn;
    if (model_->isCellEmpty(n, kColRxFreq)) {
        // A new channel can only start with its receive frequency.
        if (column != kColRxFreq) SetCurrentCell(n, kColRxFreq);
    } else if (model_->isCellEmpty(n, kColTxFreq) && column == kColEncode) {
        // An encode tone needs a transmit frequency first.
        SetCurrentCell(n, kColTxFreq);
    } else if (column == kColMore) {
        CommitPendingEdit();
        emit panelRequested();
        return;
    }
    ShowCellEditor();
}

void ChannelGridPane::OnGridClick(bool doubleClick) {
    if (doubleClick == ChannelState().singleClickEdit) return;
    EnterCell();
    const int n = ChannelState().currentChannel;
    const int column = ChannelState().currentColumn;
    if (!model_->isCellEmpty(n, kColRxFreq)) {
        if (model_->isCellEmpty(n, kColTxFreq) && column == kColEncode) SetCurrentCell(n, kColTxFreq);
        if (column == kColMore) {
            CommitPendingEdit();
            emit panelRequested();
            return;
        }
    } else if (column != kColRxFreq) {
        SetCurrentCell(n, kColRxFreq);
    }
    EnterCell();
    ShowCellEditor();
}

bool ChannelGridPane::GridKeyDown(QKeyEvent* e) {
    const int key = e->key();
    const int n = ChannelState().currentChannel;
    const int column = ChannelState().currentColumn;
    const bool rxEmpty = model_->isCellEmpty(n, kColRxFreq);
    if (IsEnter(key)) {
        OpeningRule();
        return true;
    }
    if (IsChannelCommandKey(key)) {
        if (CtrlOnly(e)) {
            if (key == Qt::Key_C) emit copyRequested();
            if (key == Qt::Key_D) emit clearRequested();
            if (key == Qt::Key_V) emit pasteRequested();
        }
        return true;
    }
    if (key == Qt::Key_I) return true;
    const bool digitKey = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period;
    if (digitKey) {
        if (column == kColTxFreq || column == kColName) {
            if (rxEmpty) SetCurrentCell(n, kColRxFreq);
        } else if (column != kColRxFreq) {
            return true;
        }
        TypeIntoEditor(QChar(key));
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
        key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (column == kColName) {
        if (rxEmpty) SetCurrentCell(n, kColRxFreq);
        // A letter key stands for its capital letter; keys without a character open the editor
        // with the old text selected.
        TypeIntoEditor(key >= kNameCharMin && key <= kNameCharMax ? QChar(key) : QChar());
    }
    return true;
}

// ---- the editors' keys and commits -------------------------------------------------------------

bool ChannelGridPane::TextEditorKeyPress(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if (IsEnter(key)) {
        CommitTextEditor();
        MoveOnAfterEnter(editColumn_ + 1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        model_->setCell(editChannel_, editColumn_, ChannelState().editOldText);
        HideEditor(txtMemChannel);
        ChannelGrid->setFocus();
        return true;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_C) emit copyRequested();
        if (key == Qt::Key_V) emit pasteRequested();
        if (key == Qt::Key_D) emit clearRequested();
        // Other control characters are dropped; keys without a character (arrows) still work.
        return !e->text().isEmpty() || (key >= Qt::Key_A && key <= Qt::Key_Z);
    }
    if (e->text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete) return false;
    for (QChar c : e->text())
        if (!EditorLetsThrough(editColumn_, c)) return true;
    return false;
}

bool ChannelGridPane::ListKeyDown(QComboBox* list, QKeyEvent* e) {
    const int key = e->key();
    if (IsEnter(key)) {
        const int column = editColumn_;
        const int n = editChannel_;
        CommitEditor(list);
        int start = column + 1;
        // The Encode cell of a channel without a transmit frequency is passed over.
        if (list == cboQtDqt && column == kColDecode && model_->isCellEmpty(n, kColTxFreq))
            start = kColTxPower;
        MoveOnAfterEnter(start);
        return true;
    }
    if (CtrlOnly(e) && IsChannelCommandKey(key)) {
        if (key == Qt::Key_C) emit copyRequested();
        if (key == Qt::Key_D) emit clearRequested();
        if (key == Qt::Key_V) emit pasteRequested();
        return true;
    }
    return false;
}

void ChannelGridPane::MoveOnAfterEnter(int startColumn) {
    ChannelGrid->setFocus();
    for (int column = startColumn; column < kGridColumnCount; ++column) {
        if (ColumnWidth(column) != 0) {
            SetCurrentCell(editChannel_, column);
            return;
        }
    }
}

void ChannelGridPane::HideEditor(QWidget* editor) {
    committing_ = true;
    // The grid, not the next control in the tab order, takes over the focus.
    if (editor->hasFocus()) ChannelGrid->setFocus();
    editor->hide();
    committing_ = false;
}

void ChannelGridPane::CommitEditor(QWidget* editor) {
    if (editor == txtMemChannel) CommitTextEditor();
    if (editor == cboQtDqt) CommitToneList();
    if (editor == cboPowerScan) CommitOptionList();
}

void ChannelGridPane::CommitTextEditor() {
    HideEditor(txtMemChannel);
    QString text = txtMemChannel->text();
    if (text == ChannelState().editOldText) return;
    const int n = editChannel_;
    switch (editColumn_) {
        case kColRxFreq:
            q4::ApplyRxFrequency(*model_, n, text);
            break;
        case kColTxFreq:
            q4::ApplyTxFrequency(*model_, n, text);
            break;
        case kColName:
            // Only a valid name is stored, so the cell never shows what the image does not hold.
            if (SetChannelName(n, text)) model_->setCell(n, kColName, text);
            break;
        default:
            break;
    }
}

void ChannelGridPane::CommitToneList() {
    const QString t = cboQtDqt->currentText();
    model_->setCell(editChannel_, editColumn_, t);
    HideEditor(cboQtDqt);
    EncodeToneCode(editChannel_, t, editColumn_ == kColDecode ? ToneSlot::Decode : ToneSlot::Encode);
}

void ChannelGridPane::CommitOptionList() {
    HideEditor(cboPowerScan);
    const ChannelField* field = FieldOfColumn(editColumn_);
    if (!field) return;
    WriteFieldText(*field, editChannel_, cboPowerScan->currentText());
    // The cell shows what the record now holds, also when no entry was chosen.
    model_->setCell(editChannel_, editColumn_, FieldText(*field, editChannel_));
}

bool ChannelGridPane::IsEditorShown() const {
    return !txtMemChannel->isHidden() || !cboQtDqt->isHidden() || !cboPowerScan->isHidden();
}

bool ChannelGridPane::CommitPendingEdit() {
    for (QWidget* editor : {static_cast<QWidget*>(txtMemChannel), static_cast<QWidget*>(cboQtDqt),
                            static_cast<QWidget*>(cboPowerScan)}) {
        if (!editor->isHidden()) {
            CommitEditor(editor);
            ChannelGrid->setFocus();
            return true;
        }
    }
    return false;
}

std::array<QWidget*, 3> ChannelGridPane::Editors() const {
    return {txtMemChannel, cboQtDqt, cboPowerScan};
}

void ChannelGridPane::FocusChanged(QWidget* old, QWidget* now) {
    // A move away from an editor is its own FocusOut's business. The menu bar takes the focus
    // without a commit; when the focus goes on from there to another control of the window, the
    // edit ends for the cell it was opened on, and the focus stays where it went.
    if (committing_ || !now || now->window() != window() || qobject_cast<QMenuBar*>(now)) return;
    for (QWidget* editor : Editors()) {
        if (editor == old || editor == now || editor->isAncestorOf(now)) return;
    }
    for (QWidget* editor : Editors()) {
        if (!editor->isHidden()) {
            CommitEditor(editor);
            return;
        }
    }
}

bool ChannelGridPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cornerButton_ && event->type() == QEvent::Paint) {
        PaintCorner();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == ChannelGrid) return GridKeyDown(e);
        if (watched == txtMemChannel) return TextEditorKeyPress(e);
        if (watched == cboQtDqt || watched == cboPowerScan)
            return ListKeyDown(static_cast<QComboBox*>(watched), e);
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The text editor claims Ctrl+X and Ctrl+A as Cut and Select All; the window's menu
        // items bound to them come first, and the command ends the entry before it runs. Its
        // channel keys (Ctrl+C, Ctrl+V, Ctrl+D) stay with the editor's own key step.
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == txtMemChannel && !IsChannelCommandKey(e->key()) && menuShortcuts_.Runs(e)) {
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !committing_) {
        auto* editor = qobject_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A list's own drop-down, another application or the menu bar taking the focus is no
        // move to another control of the window.
        const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                            reason != Qt::MenuBarFocusReason;
        if (editor && editor != ChannelGrid && !editor->isHidden() && leaves) CommitEditor(editor);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace q4
