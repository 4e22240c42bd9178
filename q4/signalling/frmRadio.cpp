/*
 * Edits the FM presets and the choice of the selected one. The constructor reads both from the
 * radio image, fills a grid of three column pairs, number beside frequency, and keeps each
 * preset's text in loaded_. Typing goes through one FloatingCellEditor, whose signals lead to
 * Committed, which tidies or corrects the entry, and to MoveOn, which picks the next cell.
 * Command1_Click writes the selection and the changed presets to the image, and Cancel leaves by
 * reject without writing.
 */
#include "q4/signalling/frmRadio.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"
#include "q4/signalling/FmPresets.h"

namespace q4 {
namespace {

// Row 0 holds the headings and rows 1 to 10 the presets. Ten go into each column pair, so the last
// five of the 25 fill rows 1 to 5 of column 5.
constexpr int kRows = 11, kColumns = 6;
constexpr int kLastRowOfColumn5 = 5;
constexpr int kEntryLength = 12;
constexpr int kCellPadding = 12;  // room a cell keeps beside its text

}  // namespace

frmRadio::frmRadio(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon());
    setWindowTitle(Text(1453));

    auto* frame = new QGroupBox(Text(1453) + Text(1205), this);
    cboRadioCh = new QComboBox(frame);
    for (int i = 0; i < kFmPresetCount; ++i) cboRadioCh->addItem(Text(1239) + QString::number(i + 1));
    auto* channelRow = new QHBoxLayout;
    channelRow->addWidget(new QLabel(Text(1205), frame));
    channelRow->addWidget(cboRadioCh);
    channelRow->addStretch();
    (new QVBoxLayout(frame))->addLayout(channelRow);

    MSRadioGrid = new QTableWidget(kRows, kColumns, this);
    MSRadioGrid->horizontalHeader()->hide();
    MSRadioGrid->verticalHeader()->hide();
    MSRadioGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MSRadioGrid->verticalHeader()->setDefaultSectionSize(MSRadioGrid->fontMetrics().height() + 6);
    const QColor buttonFace = MSRadioGrid->palette().color(QPalette::Button);
    const QString numberHeading = Text(1453) + Text(1239);
    const QString frequencyHeading = Text(1206) + QStringLiteral("(MHz)");
    // The columns keep their designed widths unless a heading of this language needs more.
    const QFontMetrics fm = MSRadioGrid->fontMetrics();
    const int numberWidth = std::max(Twips(1000), fm.horizontalAdvance(numberHeading) + kCellPadding);
    const int frequencyWidth = std::max(Twips(1450), fm.horizontalAdvance(frequencyHeading) + kCellPadding);
    for (int c = 0; c < kColumns; ++c) {
        // Even columns hold preset numbers and odd ones frequencies; MoveOn relies on the same
        // rule.
        const bool number = c % 2 == 0;
        MSRadioGrid->setColumnWidth(c, number ? numberWidth : frequencyWidth);
        auto* header = new QTableWidgetItem(number ? numberHeading : frequencyHeading);
        header->setFlags(Qt::ItemIsEnabled);
        header->setBackground(buttonFace);
        header->setTextAlignment(Qt::AlignCenter);
        MSRadioGrid->setItem(0, c, header);
        for (int r = 1; r < kRows; ++r) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // Number cells can be selected but lack the editable flag, unlike the frequency cells,
            // which keep the default flags.
            if (number) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            MSRadioGrid->setItem(r, c, item);
        }
    }
    // Rows 6 to 10 of the last frequency column belong to no preset, so they are made read-only
    // like the number cells.
    for (int r = kLastRowOfColumn5 + 1; r < kRows; ++r)
        MSRadioGrid->item(r, 5)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);

    const ImageView image = RadioView();
    for (int k = 0; k < kFmPresetCount; ++k) {
        // For k = 23 the row is 23 % 10 + 1 = 4 and the frequency column 2 * (23 / 10) + 1 = 5, so
        // the number 24 goes into column 4 beside it.
        QTableWidgetItem* number = MSRadioGrid->item(PresetRow(k), PresetColumn(k) - 1);
        number->setText(QString::number(k + 1));
        number->setBackground(buttonFace);
        std::array<uint8_t, kFmPresetSize> bytes{};
        image.read(kFmPresetTable + kFmPresetSize * k, bytes);
        // Texts are appended in preset order, so loaded_[k] belongs to preset k. Command1_Click
        // compares by that index.
        loaded_ << FmPresetText(bytes);
        MSRadioGrid->item(PresetRow(k), PresetColumn(k))->setText(loaded_.back());
    }
    const uint8_t selected = image.u8(kFmSelectedPreset);
    // A stored number outside the list falls back to the first entry, and OK then saves 0 in its
    // place.
    cboRadioCh->setCurrentIndex(selected < kFmPresetCount ? selected : 0);
    MSRadioGrid->setCurrentCell(1, 1);
    int width = 2 * MSRadioGrid->frameWidth();
    for (int c = 0; c < kColumns; ++c) width += MSRadioGrid->columnWidth(c);
    // The table is made exactly as large as its cells and frame, which is why both scroll bars can
    // be switched off.
    MSRadioGrid->setFixedSize(width, kRows * MSRadioGrid->rowHeight(0) + 2 * MSRadioGrid->frameWidth());
    MSRadioGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSRadioGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    txtRadio = new FloatingCellEditor(MSRadioGrid, FloatingCellEditor::Kind::Text, 1, 0);
    txtRadio->SetEditableColumns({1, 3, 5});
    txtRadio->SetKeyFilter(QStringLiteral("0123456789.,"), false, kEntryLength, QStringLiteral("0123456789"));
    txtRadio->SetEscapeKeepsOpen(true);
    connect(txtRadio, &FloatingCellEditor::committed, this,
            [this](int row, int col) { Committed(row, col); });
    connect(txtRadio, &FloatingCellEditor::enterCommitted, this,
            [this](int row, int col) { MoveOn(row, col); });
    connect(txtRadio, &FloatingCellEditor::gridEnterPressed, this,
            [this](int row, int col) { MoveOn(row, col); });
    cboRadioCh->installEventFilter(this);

    Command1 = new QPushButton(Text(1102), this);
    Command2 = new QPushButton(Text(1103), this);
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmRadio::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(frame);
    whole->addWidget(MSRadioGrid);
    whole->addLayout(buttons);
    setFixedSize(sizeHint());
}

void frmRadio::Committed(int row, int col) {
    QTableWidgetItem* item = MSRadioGrid->item(row, col);
    // The cell takes the corrected text before any message appears, so the grid already shows the
    // final value while the box is open.
    const FmCommit result = CommitFmText(item->text());
    item->setText(result.text);
    if (result.outOfRange)
        MsgBox(Text(1229), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Q4"), this);
}

void frmRadio::MoveOn(int row, int col) {
    // Enter walks down the frequency columns: rows 1 to 10 of column 1, the same in column 3, then
    // rows 1 to 5 of column 5. Number columns are ignored.
    if (col % 2 == 0) return;
    if (col == 5) {
        if (row < kLastRowOfColumn5) {
            MSRadioGrid->setCurrentCell(row + 1, col);
        } else {
            // focusNextChild starts from the widget that has the focus, so the grid takes it
            // first; the step then leads out of the grid to the next control in tab order.
            MSRadioGrid->setFocus();
            focusNextChild();
        }
        return;
    }
    // Below the last row the walk goes on at the top of the next frequency column: row 10 of
    // column 3 leads to row 1 of column 5.
    if (row < kRows - 1)
        MSRadioGrid->setCurrentCell(row + 1, col);
    else
        MSRadioGrid->setCurrentCell(1, col + 2);
}

bool frmRadio::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboRadioCh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the preset list leads into the grid at the first preset's frequency, and is
        // swallowed so that the list does not handle it too.
        if (IsEnter(key)) {
            MSRadioGrid->setCurrentCell(1, 1);
            MSRadioGrid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRadio::Command1_Click() {
    // The loop below reads the grid's cells, so an entry still in the open editor has to be
    // committed to its cell first.
    if (txtRadio->IsOpen()) txtRadio->Commit();
    const ImageView image = RadioView();
    // The list index counts from 0, so the entry for preset 1 is stored as 0, matching how the
    // constructor reads it.
    image.setU8(kFmSelectedPreset, static_cast<uint8_t>(cboRadioCh->currentIndex()));
    for (int k = 0; k < kFmPresetCount; ++k) {
        const QString text = MSRadioGrid->item(PresetRow(k), PresetColumn(k))->text();
        // A preset left as loaded keeps its own bytes, whatever their form.
        if (text == loaded_[k]) continue;
        image.write(kFmPresetTable + kFmPresetSize * k, FmPresetBytes(text));
    }
    accept();
}

}  // namespace q4
