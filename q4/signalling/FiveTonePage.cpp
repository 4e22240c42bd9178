/*
 * Builds and runs the five-tone page: three code boxes, two option lists, a grid of ID entries and
 * a viewer of each standard's tones. Load copies the radio image into the widgets and Save copies
 * them back; in between, edits live only in the widgets. Two floating editors, one for each
 * editable grid column, write into the cells, and their commit signals pass the row through the
 * rules that keep standard and ID together. A single event filter decides which clicks and keys
 * open an editor, move the focus or clear a row. CheckFiveToneCodes is a separate step that Save
 * does not run.
 */
#include "q4/signalling/FiveTonePage.h"
#include "q4/signalling/OptionGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/channels/KeyFilter.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Focus.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"
#include "q4/signalling/SignalDigit.h"

namespace q4 {
namespace {

constexpr int kColStandard = 1;
constexpr int kColId = 2;
// Row 0 holds the headings, so grid row r is ID entry r; Load and Save use the row number directly
// as the entry number.
constexpr int kGridRows = kFiveToneIdEntries + 1;
constexpr int kColumnWidths[] = {850, 1050, 1000};
constexpr int kCodeLabels[] = {1733, 1734, 1735};
constexpr const char* kListNames[] = {"Cbo5Tone(0)", "Cbo5Tone(1)", "Cbo5Tone(2)"};
const QString kTitle = QStringLiteral("Q4");

QString ToneLabel(int tone) {
    return QString(QLatin1Char("0123456789ABCDEF"[tone]));
}

}  // namespace

// The page frame is the parent of this object and of the widgets built on it, so Qt deletes them
// together. The save button is kept only as the focus target after the last code box.
FiveTonePage::FiveTonePage(QFrame* page, QPushButton* saveButton) : QObject(page), saveButton_(saveButton) {
    BuildCodes(page);
    BuildLists(page);
    BuildGrid(page);
    BuildViewer(page);
}

void FiveTonePage::BuildCodes(QFrame* page) {
    std::array<QLabel*, kFiveToneCodeCount> labels{};
    int labelWidth = 0;
    // The labels are made in a first pass, because the position of every box depends on the widest
    // of them.
    for (int i = 0; i < kFiveToneCodeCount; ++i) {
        labels[i] = new QLabel(Text(kCodeLabels[i]), page);
        labelWidth = std::max(labelWidth, labels[i]->sizeHint().width());
    }
    // The boxes keep their place unless a label of this language is wider.
    const int x = std::max(Twips(2160), labelWidth + 6);
    const QString keys = DigitKeys(DigitSet::FiveTone);
    for (int i = 0; i < kFiveToneCodeCount; ++i) {
        const int top = Twips(360 * i);
        labels[i]->setGeometry(0, top, labelWidth, Twips(285));
        QLineEdit* box = Txt5Tone2[i] = new QLineEdit(page);
        box->setGeometry(x, top, Twips(975), Twips(285));
        KeyFilter::Install(box, keys, true, kFiveToneCodeLength);
        box->installEventFilter(this);
    }
}

void FiveTonePage::BuildLists(QFrame* page) {
    const int labelIds[] = {1677, 1700};
    int labelWidth = 0;
    std::array<QLabel*, 2> labels{};
    for (int i = 0; i < 2; ++i) {
        labels[i] = new QLabel(Text(labelIds[i]), page);
        labelWidth = std::max(labelWidth, labels[i]->sizeHint().width());
    }
    // The lists stand at 5520 twips unless a label starting at 3840 needs more room; both share
    // one x, so they stay aligned.
    const int x = std::max(Twips(5520), Twips(3840) + labelWidth + 6);
    // Starts at 1 because Cbo5Tone[0] is the viewer's list, made in BuildViewer and not bound to
    // any stored field.
    for (int i = 1; i <= 2; ++i) {
        const int top = Twips(360 * (i - 1));
        labels[i - 1]->setGeometry(Twips(3840), top, labelWidth, Twips(315));
        Cbo5Tone[i] = new QComboBox(page);
        Cbo5Tone[i]->setGeometry(x, top, Twips(975), Cbo5Tone[i]->sizeHint().height());
        // The name has to match the one in FiveToneListFields, since it is what links this widget
        // to its field. Both lists are bound before FillLists gives them their items.
        binder_.Bind(kListNames[i], Cbo5Tone[i]);
        Cbo5Tone[i]->installEventFilter(this);
    }
    binder_.FillLists(FiveToneListFields());
}

void FiveTonePage::BuildGrid(QFrame* page) {
    Grid5Tone = NewOptionGrid(page, kGridRows, 3);
    QTableWidget* grid = Grid5Tone;
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    auto fixedCell = [&](int row, int col, const QString& text) { SetFixedCell(grid, row, col, text); };
    fixedCell(0, 0, Text(1211));
    fixedCell(0, kColStandard, Text(1464));
    fixedCell(0, kColId, QStringLiteral("ID"));
    for (int r = 1; r < kGridRows; ++r) {
        // The row label counts from 0, so the entry stored as number 1 is shown as 0 and the last
        // one as 7.
        fixedCell(r, 0, QString::number(r - 1));
        GridItem(grid, r, kColStandard);
        GridItem(grid, r, kColId);
    }
    // The grid is sized to its contents, with the frame counted on both sides, so all nine rows
    // and three columns fit.
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < 3; ++c) {
        grid->setColumnWidth(c, Twips(kColumnWidths[c]));
        width += Twips(kColumnWidths[c]);
    }
    grid->setGeometry(Twips(240), Twips(1320), width, rowHeight * kGridRows + 2 * grid->frameWidth());
    grid->setCurrentCell(1, kColStandard);

    Cbo5T = new FloatingCellEditor(grid, FloatingCellEditor::Kind::List);
    Cbo5T->SetListItems(FiveToneStandardNames());
    Cbo5T->SetEditableColumns({kColStandard});
    Txt5T = new FloatingCellEditor(grid, FloatingCellEditor::Kind::Text);
    Txt5T->SetKeyFilter(DigitKeys(DigitSet::FiveTone), true, kFiveToneIdLength);
    Txt5T->SetEditableColumns({kColId});
    Txt5T->SetEscapeKeepsOpen(true);
    // Installed after the editors' own filters, so this page decides first what opens.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    Cbo5T->List()->installEventFilter(this);

    connect(Cbo5T, &FloatingCellEditor::committed, this, [this](int row, int, const QString&) {
        // By the time this signal arrives the cell already holds the new choice, so the row is
        // read back from the grid and then completed or cleared as a pair.
        const FiveToneIdRow cells = Row(row);
        SetRow(row, CommitFiveToneStandard(cells, cells.standard));
    });
    connect(Cbo5T, &FloatingCellEditor::enterCommitted, this,
            [this](int row, int) { Grid5Tone->setCurrentCell(row, kColId); });
    connect(Txt5T, &FloatingCellEditor::committed, this, [this](int row, int, const QString& old) {
        const FiveToneIdRow cells = Row(row);
        // The cell already shows the new text, so the row is put together again with the old ID,
        // and the new one is passed separately. That lets CommitFiveToneId compare the two.
        SetRow(row, CommitFiveToneId({cells.standard, old}, cells.id, old));
    });
    connect(Txt5T, &FloatingCellEditor::enterCommitted, this, [this](int row, int) { NextRow(row); });
}

void FiveTonePage::BuildViewer(QFrame* page) {
    fraTone = new QGroupBox(QStringLiteral("5-Tone Standard"), page);
    fraTone->setGeometry(TwipsRect(3600, 720, 3000, 3615));
    auto* label = new QLabel(Text(1464), fraTone);
    Cbo5Tone[0] = new QComboBox(fraTone);
    Cbo5Tone[0]->addItems(FiveToneStandardNames());
    Cbo5Tone[0]->installEventFilter(this);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, which is why Load
    // calls Cbo5Tone_Click itself.
    connect(Cbo5Tone[0], &QComboBox::activated, this, [this] { Cbo5Tone_Click(0); });
    const int listHeight = Cbo5Tone[0]->sizeHint().height();
    const int top = Twips(300);
    label->setGeometry(Twips(120), top, label->sizeHint().width(), listHeight);
    const int listX = std::max(Twips(1200), Twips(120) + label->sizeHint().width() + 6);
    Cbo5Tone[0]->setGeometry(listX, top, Twips(2880) - listX, listHeight);

    QPalette menu = fraTone->palette();
    // The tone boxes are disabled, and this gives them the window colour as background so they
    // read as display fields.
    menu.setColor(QPalette::Disabled, QPalette::Base, menu.color(QPalette::Window));
    const int rowTop = top + listHeight + Twips(90);
    const int rowStep = (Twips(3615) - rowTop - Twips(60)) / 8;
    for (int i = 0; i < kFiveToneToneCount; ++i) {
        // Tones 0 to 7 fill the left column and 8 to F the right one; tone 9, for example, stands
        // in the right column on row 9 % 8 = 1.
        const int x = i < 8 ? Twips(120) : Twips(1500);
        const int y = rowTop + rowStep * (i % 8);
        const int h = rowStep - 2;
        auto* name = new QLabel(ToneLabel(i), fraTone);
        name->setGeometry(x, y, Twips(180), h);
        txtTone[i] = new QLineEdit(fraTone);
        txtTone[i]->setGeometry(x + Twips(180), y, Twips(900), h);
        txtTone[i]->setEnabled(false);
        txtTone[i]->setPalette(menu);
        txtTone[i]->setAlignment(Qt::AlignRight);
        updTone[i] = new QWidget(fraTone);
        updTone[i]->setGeometry(x + Twips(1080), y, Twips(240), h);
        for (int half = 0; half < 2; ++half) {
            auto* arrow = new QToolButton(updTone[i]);
            arrow->setArrowType(half == 0 ? Qt::UpArrow : Qt::DownArrow);
            arrow->setGeometry(0, half * h / 2, Twips(240), h / 2);
        }
        // Disabling the holder disables both arrows inside it, so they are drawn but take no
        // clicks.
        updTone[i]->setEnabled(false);
    }
}

FiveToneIdRow FiveTonePage::Row(int row) const {
    return {GridItem(Grid5Tone, row, kColStandard)->text(), GridItem(Grid5Tone, row, kColId)->text()};
}

void FiveTonePage::SetRow(int row, const FiveToneIdRow& cells) {
    GridItem(Grid5Tone, row, kColStandard)->setText(cells.standard);
    GridItem(Grid5Tone, row, kColId)->setText(cells.id);
}

void FiveTonePage::Load() {
    // Open editors are cancelled, not committed, before the cells are refilled; a later commit
    // would put text from the old data over the newly loaded row.
    for (FloatingCellEditor* editor : {Cbo5T, Txt5T})
        if (editor->IsOpen()) editor->Cancel();
    Cbo5Tone[0]->setCurrentIndex(0);
    // Fills the tone boxes for the first standard, since setting the index above does not trigger
    // the click handler.
    Cbo5Tone_Click(0);
    const ImageView image = RadioView();
    binder_.Load(FiveToneListFields(), image);
    for (int i = 0; i < kFiveToneCodeCount; ++i) SetBoxText(Txt5Tone2[i], FiveToneCodeText(image, i));
    for (int r = 1; r <= kFiveToneIdEntries; ++r) SetRow(r, LoadFiveToneId(image, r));
}

void FiveTonePage::Save() {
    // Commits an open cell editor first, because the rows below are read from the grid cells and
    // would miss text still in the editor.
    FrameClicked();
    const ImageView image = RadioView();
    binder_.Store(FiveToneListFields(), image);
    for (int i = 0; i < kFiveToneCodeCount; ++i) StoreFiveToneCode(image, i, Txt5Tone2[i]->text());
    for (int r = 1; r <= kFiveToneIdEntries; ++r) StoreFiveToneId(image, r, Row(r));
}

void FiveTonePage::FrameClicked() {
    if (Cbo5T->IsOpen()) Cbo5T->Commit();
    if (Txt5T->IsOpen()) Txt5T->Commit();
}

// Returns false at the first code that is started but too short, after warning the user and moving
// the focus to its box. With codes "", "123" and "1234567" that is the second box.
bool FiveTonePage::CheckFiveToneCodes() {
    std::array<QString, kFiveToneCodeCount> codes;
    for (int i = 0; i < kFiveToneCodeCount; ++i) codes[i] = Txt5Tone2[i]->text();
    const std::optional<int> incomplete = FirstIncompleteCode(codes);
    if (!incomplete) return true;
    MsgBox(CodeCountWarning(LanguageIndex()), MsgButtons::Ok, MsgIcon::Exclamation, kTitle,
           Txt5Tone2[*incomplete]->window());
    Txt5Tone2[*incomplete]->setFocus(Qt::OtherFocusReason);
    return false;
}

void FiveTonePage::Cbo5Tone_Click(int index) {
    if (index != 0) return;
    // An empty selection gives -1, which is raised to 0 so that the first standard is shown.
    const int standard = std::max(Cbo5Tone[0]->currentIndex(), 0);
    for (int i = 0; i < kFiveToneToneCount; ++i) txtTone[i]->setText(FiveToneFrequencyText(standard, i));
}

void FiveTonePage::EditFiveToneCell() {
    const int row = Grid5Tone->currentRow();
    if (row < 1) return;
    if (Grid5Tone->currentColumn() == kColStandard) {
        if (!Cbo5T->Open()) return;
        // A blank cell has no matching item, so the first standard is preselected as the starting
        // choice.
        if (Cbo5T->OldText().isEmpty()) Cbo5T->List()->setCurrentIndex(0);
    } else {
        Txt5T->Open();
    }
}

void FiveTonePage::NextRow(int row) {
    // On the last entry the current cell stays where it is.
    if (row < kFiveToneIdEntries) Grid5Tone->setCurrentCell(row + 1, kColStandard);
}

// Enter opens the list on the standard column but moves on from the ID column, where typing a
// digit or clicking opens the editor instead.
void FiveTonePage::GridEnter(int row, int col) {
    if (col == kColStandard)
        EditFiveToneCell();
    else if (col == kColId)
        NextRow(row);
}

// Returning true ends the handling of an event here; false lets it reach the editors' own filters
// and the widget. Focus and mouse events are dealt with first, so everything after the KeyPress
// test can treat the event as a key.
bool FiveTonePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) SelectTextOnFocus(box);
    if (watched == Grid5Tone->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        const int row = Grid5Tone->currentRow(), col = Grid5Tone->currentColumn();
        // Clicks that leave a heading or row label current do not edit. The position is moved to
        // the nearest entry cell instead: row 0, column 2 becomes row 1, column 2.
        if (row >= 1 && col >= 1)
            EditFiveToneCell();
        else
            Grid5Tone->setCurrentCell(std::max(row, 1), std::max(col, 1));
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Grid5Tone) {
        // While an editor is open, keys reaching the grid are left to the other handlers, so a
        // second editor is not opened over the first.
        if (Cbo5T->IsOpen() || Txt5T->IsOpen()) return false;
        if (IsEnter(key->key())) {
            GridEnter(Grid5Tone->currentRow(), Grid5Tone->currentColumn());
            return true;
        }
        const QString typed = key->text();
        // Arrow and function keys carry no printable text, and Ctrl or Alt combinations are
        // commands, so these still reach the grid for navigation and shortcuts.
        if (typed.size() != 1 || !typed.front().isPrint() ||
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // An ID digit on the ID column opens its editor with it; nothing else is typed on the grid.
        const QChar c = typed.front().toUpper();
        if (Grid5Tone->currentColumn() == kColId && Grid5Tone->currentRow() >= 1 &&
            DigitKeys(DigitSet::FiveTone).contains(c))
            Txt5T->OpenWith(c);
        // Other printable keys are swallowed as well; otherwise the table view would start its
        // built-in keyboard search and move the current cell.
        return true;
    }
    // Backspace in the open list empties the whole entry, standard and ID. The row number is read
    // before the editor closes, and the editor is cancelled before the cells are cleared so that
    // its choice is not written back.
    if (watched == Cbo5T->List() && key->key() == Qt::Key_Backspace) {
        const int row = Cbo5T->Row();
        Cbo5T->Cancel();
        SetRow(row, {});
        return true;
    }
    for (int i = 0; i < kFiveToneCodeCount; ++i) {
        if (watched != Txt5Tone2[i] || !IsEnter(key->key())) continue;
        // Enter walks through the code boxes and goes from the last one to the save button,
        // skipping the lists and the grid.
        if (i + 1 < kFiveToneCodeCount)
            FocusNext(Txt5Tone2[i]);
        else
            saveButton_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Covers all three lists, the viewer's included: Enter moves on to the next widget.
    for (QComboBox* list : Cbo5Tone) {
        if (watched != list || !IsEnter(key->key())) continue;
        FocusNext(list);
        return true;
    }
    return false;
}

}  // namespace q4
