// The pages of the tuning window: band limits, gains, and the band pages' tuning tables.
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/channels/KeyFilter.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Focus.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"
#include "q4/tuning/TuningWindowHost.h"
#include "q4/tuning/frmAdv.h"

namespace q4 {
namespace {

const QString kDigits = QStringLiteral("0123456789");

// Entry numbers passed to Text(). A label may join two of them: the low-power row of a tuning
// table is 1214 followed by 1258.
constexpr int kTxtFreqSet = 1702;
constexpr int kTxtBand = 1682;
constexpr int kTxtMax = 1683;
constexpr int kTxtMin = 1684;
constexpr int kTxtRx = 1208;
constexpr int kTxtTx = 1210;
constexpr int kTxtLow = 1687;
constexpr int kTxtMid = 1688;
constexpr int kTxtHigh = 1689;
constexpr int kTxtLowPower = 1214;
constexpr int kTxtHighPower = 1215;
constexpr int kTxtPower = 1258;
constexpr int kTxtDeviation = 1692;

const QColor kZeroColor(255, 0, 0);

// Grid cells as the fixed header cells and the plain value cells of the original grids.
QTableWidget* NewGrid(QWidget* parent, int rows, int cols) {
    auto* grid = new QTableWidget(rows, cols, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell gets an item here, owned by the grid. SetCell and SetTunCell skip a cell that has
    // none, and Cell returns an empty string for it, so a grid made without this loop would stay
    // blank without any error.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // Row 0 and column 0 stand in for the hidden headers. With only the enabled flag they
            // can be neither selected nor edited, which keeps the value cells starting at (1, 1).
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(grid->palette().button());
            }
            grid->setItem(r, c, item);
        }
    }
    return grid;
}

void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, col)) item->setText(text);
}
QString Cell(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

QLineEdit* NewDigitBox(QWidget* parent, int maxLength) {
    auto* box = new QLineEdit(parent);
    KeyFilter::Install(box, kDigits, false, maxLength);
    return box;
}

// The period key, or the keypad's decimal key (a comma on some keyboards).
bool IsPeriodKey(const QKeyEvent* key) {
    // The keypad flag matters for the comma: one typed on the main keys is not taken as a period.
    return key->key() == Qt::Key_Period ||
           (key->key() == Qt::Key_Comma && key->modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace

// ---- Band-limit page ------------------------------------------------------------------------

void frmAdv::SetupFreqSet() {
    fraFreq->setTitle(Text(kTxtFreqSet));
    GridFreqSet = NewGrid(fraFreq, 5, 3);
    GridFreqSet->setGeometry(TwipsRect(120, 360, 3450, 1455));
    // Four pixels are held back before the width is split, and the division rounds down, so the
    // three columns together never need more than the grid's width less 4. The row heights follow
    // the same scheme.
    const int colWidth = (GridFreqSet->width() - 4) / 3;
    for (int c = 0; c < 3; ++c) GridFreqSet->setColumnWidth(c, colWidth);
    for (int r = 0; r < 5; ++r) GridFreqSet->setRowHeight(r, (GridFreqSet->height() - 4) / 5);
    const QString mhz = QStringLiteral("(MHz)");
    SetCell(GridFreqSet, 0, 0, Text(kTxtBand));
    SetCell(GridFreqSet, 0, 1, Text(kTxtMin) + mhz);
    SetCell(GridFreqSet, 0, 2, Text(kTxtMax) + mhz);
    // The order of these rows fixes the index into the band limits: row r belongs to entry r - 1,
    // so the VHF transmit row 4 reads and writes BandMin()[3] and BandMax()[3]. Moving a label
    // without its data would swap bands.
    SetCell(GridFreqSet, 1, 0, Text(kTxtRx) + QStringLiteral("(UHF)"));
    SetCell(GridFreqSet, 2, 0, Text(kTxtTx) + QStringLiteral("(UHF)"));
    SetCell(GridFreqSet, 3, 0, Text(kTxtRx) + QStringLiteral("(VHF)"));
    SetCell(GridFreqSet, 4, 0, Text(kTxtTx) + QStringLiteral("(VHF)"));
    GridFreqSet->setCurrentCell(1, 1);

    TxtFreqSet = new FloatingCellEditor(GridFreqSet, FloatingCellEditor::Kind::Text);
    TxtFreqSet->SetKeyFilter(kDigits, false, 3);
    connect(TxtFreqSet, &FloatingCellEditor::committed, this, &frmAdv::FreqSetCommitted);
    connect(TxtFreqSet, &FloatingCellEditor::enterCommitted, this, &frmAdv::FreqSetEnter);
    connect(TxtFreqSet, &FloatingCellEditor::gridEnterPressed, TxtFreqSet, [this] { TxtFreqSet->Open(); });
}

// Loads the grid from the live limits and keeps a copy of each text as shown. ApplyFreqSet
// compares against these copies to decide whether a new file is needed, so anything that reloads
// the cells has to refresh the copies as well.
void frmAdv::RefreshFreqSet() {
    for (int r = 1; r <= 4; ++r) {
        SetCell(GridFreqSet, r, 1, QString::number(BandMin()[r - 1]));
        SetCell(GridFreqSet, r, 2, QString::number(BandMax()[r - 1]));
        FreqSetMinText[r] = Cell(GridFreqSet, r, 1);
        FreqSetMaxText[r] = Cell(GridFreqSet, r, 2);
    }
}

// Checks a finished edit against the opposite limit of the same row and writes back whatever text
// the check returns, which may differ from what was typed. The modified flag is only raised here,
// so an entry that changes nothing does not hide an earlier edit.
void frmAdv::FreqSetCommitted(int row, int col, const QString& oldText) {
    const int other = col == kFreqSetMinCol ? kFreqSetMaxCol : kFreqSetMinCol;
    const FreqSetEntry entry =
        ValidateFreqSetEntry(row, col, Cell(GridFreqSet, row, col), oldText, Cell(GridFreqSet, row, other));
    SetCell(GridFreqSet, row, col, entry.text);
    if (entry.modified) AdvModified = true;
}

// Enter walks the table in reading order: from the minimum to the maximum of a row, then to the
// minimum of the next. From the maximum in row 2 it goes to the minimum in row 3, and from the
// maximum in row 4 back to row 1.
void frmAdv::FreqSetEnter(int row, int col) {
    if (col == kFreqSetMinCol)
        GridFreqSet->setCurrentCell(row, kFreqSetMaxCol);
    else
        GridFreqSet->setCurrentCell(row >= 4 ? 1 : row + 1, kFreqSetMinCol);
}

// Collects the limits from the grid and compares the cell texts, not the numbers, with those kept
// by RefreshFreqSet. A difference leads through a new data file, which the user can decline;
// without one the limits are stored directly. False means that nothing was stored.
bool frmAdv::ApplyFreqSet() {
    BandLimits min{};
    BandLimits max{};
    bool changed = false;
    for (int r = 1; r <= 4; ++r) {
        min[r - 1] = static_cast<int16_t>(Cell(GridFreqSet, r, 1).toInt());
        max[r - 1] = static_cast<int16_t>(Cell(GridFreqSet, r, 2).toInt());
        changed = changed || Cell(GridFreqSet, r, 2) != FreqSetMaxText[r] ||
                  Cell(GridFreqSet, r, 1) != FreqSetMinText[r];
    }
    if (changed) {
        // New limits start a new file, whose default image is built from them; the limits are
        // only stored once the user has agreed to lose the data.
        const BandLimits oldMin = BandMin();
        // Both old arrays are copied before either is overwritten, because the new limits have to
        // be live while NewDataFile runs and must be taken back if it is declined.
        const BandLimits oldMax = BandMax();
        BandMin() = min;
        BandMax() = max;
        // A missing host counts as a refusal. The live limits return to their old values, but the
        // cells keep the typed text and the flag stays raised, so the edit is still pending and
        // can be applied again.
        if (!host_ || !host_->NewDataFile()) {
            BandMin() = oldMin;
            BandMax() = oldMax;
            AdvModified = true;
            return false;
        }
        StoreBandLimits();
        RefreshAdvAll();
        return true;
    }
    // No text differs from the one last loaded, so the image still fits the limits and no new file
    // is asked for.
    BandMin() = min;
    BandMax() = max;
    StoreBandLimits();
    AdvModified = false;
    return true;
}

// ---- Gain page ------------------------------------------------------------------------------

void frmAdv::SetupAnalogSet() {
    fraAnalogue->setTitle(QStringLiteral("Analogue Setting Gain"));
    static const char* const kFrameCaptions[4] = {"Wide", "Narrow", "Compand|Wide", "Compand|Narrow"};
    static const char* const kListLabels[4] = {"Disc input gain", "Audio output gain", "Mic input gain",
                                               "Mod output Gain"};
    const QStringList inputs = GainInputItems();
    const QStringList outputs = GainOutputItems();
    for (int f = 0; f < 4; ++f) {
        Frame2[f] = new QGroupBox(QString::fromLatin1(kFrameCaptions[f]), fraAnalogue);
        Frame2[f]->setGeometry(TwipsRect(120, 240 + 1080 * f, 9135, 975));
        for (int k = 0; k < 4; ++k) {
            auto* label = new QLabel(QString::fromLatin1(kListLabels[k]), Frame2[f]);
            label->setGeometry(TwipsRect(120 + 2250 * k, 240, 2100, 255));
            auto* list = new QComboBox(Frame2[f]);
            list->setGeometry(TwipsRect(120 + 2250 * k, 540, 1800, 315));
            // Each frame holds two input and two output lists, in the order input, output, input,
            // output. For frame 1 and k = 2 this gives m = 3 with input true, so the list becomes
            // Cboinput[3]; k = 3 gives Cbooutput[3]. The last frame reaches m = 7.
            const int m = 2 * f + (k >= 2 ? 1 : 0);
            const bool input = k % 2 == 0;
            list->addItems(input ? inputs : outputs);
            (input ? Cboinput : Cbooutput)[m] = list;
            // The activated signal comes only from a choice by the user, so filling the lists in
            // RefreshAnalogSet does not mark the page as modified.
            connect(list, &QComboBox::activated, this, [this] { AdvModified = true; });
            list->installEventFilter(this);
        }
    }
    struct FineBox {
        const char* label;
        int left, top;
    };
    // Upper row: gains; lower row: offsets and the tone level.
    static const FineBox kFine[kGainFineCount] = {
        {"Fine Output Gain", 120, 4800},
        {"Fine Output Gain(Audio)", 2160, 4800},
        {"Output Offset(Audio)", 120, 5520},
        {"Fine Output Gain(Mod)", 4200, 4800},
        {"Output Offset(Mod)", 2160, 5520},
        {"Tone Tx Level", 4200, 5520},
        {"Fine Output Gain(Mod)[Compand]", 6240, 4800},
    };
    // The place of an entry in kFine is the index i that also selects its address, its limit and
    // its box. It is not the order on screen: entry 2 stands in the lower row and entry 3 in the
    // upper. Move a box by its coordinates, never by reordering the table.
    for (int i = 0; i < kGainFineCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kFine[i].label), fraAnalogue);
        label->setGeometry(TwipsRect(kFine[i].left, kFine[i].top - 300, 3000, 255));
        Text1[i] = NewDigitBox(fraAnalogue, i == kToneTxLevel ? 4 : 5);
        Text1[i]->setGeometry(TwipsRect(kFine[i].left, kFine[i].top, 1200, 315));
        Text1[i]->installEventFilter(this);
        // Like activated above, textEdited fires for typing but not for setText, so code that sets
        // the text after a change by the user has to raise the flag itself.
        connect(Text1[i], &QLineEdit::textEdited, this, [this] { AdvModified = true; });
        connect(Text1[i], &QLineEdit::editingFinished, this, [this, i] { GainBoxLeft(i); });
        UpDown1[i] = new QWidget(fraAnalogue);
        UpDown1[i]->setGeometry(TwipsRect(kFine[i].left + 1200, kFine[i].top, 255, 315));
        auto* column = new QVBoxLayout(UpDown1[i]);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (bool up : {true, false}) {
            auto* arrow = new QToolButton(UpDown1[i]);
            arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            // Without focus of their own the arrows leave it in the box, so a click on one does
            // not end the edit there and trigger GainBoxLeft.
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            column->addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [this, i, up] {
                // Starts from the limited value, so text out of range is brought back before the
                // step. At either end next equals v: at 0 the down arrow leaves 0 and does not
                // raise the flag.
                const int v = GainFineLimited(i, Text1[i]->text());
                const int next = up ? std::min(v + 1, GainFineMax(i)) : std::max(v - 1, 0);
                if (next != v) AdvModified = true;
                Text1[i]->setText(QString::number(next));
            });
        }
    }
}

// Loads the gain page from the image. The step lists hold a raw byte that GainStepIndex turns into
// a list position, while the fine values take two neighbouring bytes. ApplyAnalogSet writes the
// same addresses, so both methods have to change together.
void frmAdv::RefreshAnalogSet() {
    const ImageView image = RadioView();
    for (int m = 0; m < kGainStepLists; ++m) {
        Cboinput[m]->setCurrentIndex(GainStepIndex(image.u8(GainInputAddress(m))));
        Cbooutput[m]->setCurrentIndex(GainStepIndex(image.u8(GainOutputAddress(m))));
    }
    for (int i = 0; i < kGainFineCount; ++i) {
        const int a = GainFineAddress(i);
        Text1[i]->setText(QString::number(GainFineValue(i, image.u8(a), image.u8(a + 1))));
    }
}

// Writes the page back to the image: list positions as single bytes, fine values as 16 bits with
// the high byte first, so 300 is stored as 1 and then 44. The text is limited again here because a
// box that still has the focus may not have been through GainBoxLeft.
void frmAdv::ApplyAnalogSet() {
    const ImageView image = RadioView();
    for (int m = 0; m < kGainStepLists; ++m) {
        image.setU8(GainInputAddress(m), static_cast<uint8_t>(Cboinput[m]->currentIndex()));
        image.setU8(GainOutputAddress(m), static_cast<uint8_t>(Cbooutput[m]->currentIndex()));
    }
    for (int i = 0; i < kGainFineCount; ++i)
        image.setU16be(GainFineAddress(i), static_cast<uint16_t>(GainFineLimited(i, Text1[i]->text())));
}

// Replaces the text by its limited value in plain decimal form when the edit ends. Text such as
// 007 therefore loses its leading zeros. The flag is not touched, since typing has already raised
// it.
void frmAdv::GainBoxLeft(int i) {
    const QString limited = QString::number(GainFineLimited(i, Text1[i]->text()));
    if (Text1[i]->text() != limited) Text1[i]->setText(limited);
}

// Serves the Up and Down keys, where GainFineStep decides the step. The text is selected
// afterwards so that the next digit typed replaces the value, and the flag is raised by hand
// because setText does not emit textEdited.
void frmAdv::GainBoxStep(int i, bool up) {
    const int v = GainFineStep(i, GainFineLimited(i, Text1[i]->text()), up);
    Text1[i]->setText(QString::number(v));
    Text1[i]->selectAll();
    AdvModified = true;
}

// ---- Band pages -----------------------------------------------------------------------------

void frmAdv::SetupDevPages() {
    // Frame1 has one entry more than there are bands. The extra frame gets no tables or boxes,
    // only an empty title, so loops over the band arrays must stop at kTuningBandCount.
    for (int b = 0; b < kTuningBandCount; ++b) SetupBandPage(b);
    Frame1[kTuningBandCount]->setTitle(QString());
}

void frmAdv::SetupBandPage(int b) {
    QGroupBox* frame = Frame1[b];
    const bool chinese = LanguageIndex() == 1;
    LblVoiceSWW[b] =
        new QLabel(chinese ? QStringLiteral("话音频偏(宽带)") : QStringLiteral("VoiceSwing(Wide)"), frame);
    LblVoiceSWN[b] =
        new QLabel(chinese ? QStringLiteral("话音频偏(窄带)") : QStringLiteral("VoiceSwing(Narrow)"), frame);
    LblVoiceSWW[b]->setGeometry(TwipsRect(4200, 480, 1800, 270));
    LblVoiceSWN[b]->setGeometry(TwipsRect(4200, 840, 1800, 270));
    for (QLabel* l : {LblVoiceSWW[b], LblVoiceSWN[b]}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtVoiceSWW[b] = NewDigitBox(frame, 3);
    TxtVoiceSWN[b] = NewDigitBox(frame, 3);
    TxtVoiceSWW[b]->setGeometry(TwipsRect(6120, 480, 855, 270));
    TxtVoiceSWN[b]->setGeometry(TwipsRect(6120, 840, 855, 270));
    for (QLineEdit* box : {TxtVoiceSWW[b], TxtVoiceSWN[b]}) {
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, [this, box] { VoiceSwingLeft(box); });
    }

    QTableWidget* tun = NewGrid(frame, 4, 4);
    TunGrid[b] = tun;
    tun->setGeometry(TwipsRect(120, 360, 3975, 1150));
    // The label column takes a third of the width and each value column two ninths, which adds up
    // to the whole. With w = 261 that is 87 + 3 * 58 = 261; other widths may leave a few pixels
    // over from rounding.
    const int w = tun->width() - 4;
    tun->setColumnWidth(0, w / 3);
    for (int c = 1; c <= 3; ++c) tun->setColumnWidth(c, 2 * w / 9);
    for (int r = 0; r < 4; ++r) tun->setRowHeight(r, (tun->height() - 4) / 4);
    SetCell(tun, 0, 1, Text(kTxtLow));
    SetCell(tun, 0, 2, Text(kTxtMid));
    SetCell(tun, 0, 3, Text(kTxtHigh));
    SetCell(tun, 1, 0, Text(kTxtLowPower) + Text(kTxtPower));
    SetCell(tun, 2, 0, Text(kTxtHighPower) + Text(kTxtPower));
    SetCell(tun, 3, 0, QStringLiteral("SQ"));
    tun->setCurrentCell(1, 1);

    // The columns depend on the band: one per header text, plus column 0 for the row labels. The
    // rows are the header row 0, the tone rows 1 to kQtRows and the row kDqtRow, which is the
    // last.
    const QStringList headers =
        DevColumnHeaders(kTuningBands[b].lower, kTuningBands[b].upper, DevColumnCount(b));
    QTableWidget* dev = NewGrid(frame, kDqtRow + 1, static_cast<int>(headers.size()) + 1);
    QTDevGrid[b] = dev;
    dev->setGeometry(TwipsRect(120, 1800, 9135, 3680));
    dev->setWordWrap(true);
    dev->setTextElideMode(Qt::ElideNone);
    QFont small = dev->font();
    small.setPointSizeF(8);
    dev->setFont(small);
    const int devWidth = dev->width() - Twips(60);
    // One sixth of the width, less a small margin, goes to the labels and the other five sixths
    // are shared by the data columns. With devWidth = 600 and ten headers each data column is 500
    // / 10 = 50 pixels wide.
    dev->setColumnWidth(0, devWidth / 6 - Twips(20));
    for (int c = 1; c < dev->columnCount(); ++c)
        dev->setColumnWidth(c, 5 * devWidth / 6 / static_cast<int>(headers.size()));
    for (int r = 0; r <= kDqtRow; ++r) dev->setRowHeight(r, Twips(300));
    // Row r shows entry r - 1, as row 0 is the header. The array is sized by kQtRows, so raising
    // that constant without adding labels here would leave null entries and blank labels.
    static const char* const kToneGroups[kQtRows] = {
        "67.0-77.0",   "79.7-91.5",   "94.8-107.2",  "110.9-127.3", "131.8-151.4",
        "156.7-167.9", "171.3-183.5", "186.2-199.5", "203.5-225.7", "229.1-254.1"};
    for (int r = 1; r <= kQtRows; ++r) SetCell(dev, r, 0, QString::fromLatin1(kToneGroups[r - 1]));
    SetCell(dev, kDqtRow, 0, QStringLiteral("DQT ") + Text(kTxtDeviation));
    for (int c = 1; c <= headers.size(); ++c) SetCell(dev, 0, c, headers[c - 1]);
    dev->setCurrentCell(1, 1);

    TxtTun[b] = new FloatingCellEditor(tun, FloatingCellEditor::Kind::Text);
    TxtTun2[b] = new FloatingCellEditor(dev, FloatingCellEditor::Kind::Text);
    // Both editors share one commit handler, which is told the grid it works on. The pointers are
    // captured by value because they change with each pass of the loop. Enter is connected
    // separately below, since each grid has its own path.
    for (FloatingCellEditor* e : {TxtTun[b], TxtTun2[b]}) {
        e->SetKeyFilter(kDigits, false, 3);
        QTableWidget* grid = e->Grid();
        connect(e, &FloatingCellEditor::committed, this,
                [this, grid](int row, int col, const QString& old) { TunCommitted(grid, row, col, old); });
        connect(e, &FloatingCellEditor::gridEnterPressed, e, [e] { e->Open(); });
    }
    connect(TxtTun[b], &FloatingCellEditor::enterCommitted, this,
            [this, b](int r, int c) { TunEnter(b, r, c); });
    connect(TxtTun2[b], &FloatingCellEditor::enterCommitted, this,
            [this, b](int r, int c) { DevEnter(b, r, c); });
    // The period keys open the deviation editor as Enter does, typing nothing.
    dev->installEventFilter(this);
}

void frmAdv::SetTunCell(QTableWidget* grid, int row, int col, int value) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) return;
    item->setText(QString::number(value));
    // The empty brush is needed as much as the red one: it removes the red left by an earlier zero
    // when the cell gets another value.
    item->setBackground(value == 0 ? QBrush(kZeroColor) : QBrush());
}

// Loads the tables and voice swing boxes of all bands from the image, whichever page is shown, and
// discards unapplied edits in them.
void frmAdv::RefreshDevDatas() {
    const ImageView image = RadioView();
    for (int b = 0; b < kTuningBandCount; ++b) {
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) SetTunCell(TunGrid[b], r, c, image.u8(TunCellAddress(b, r, c)));
        TxtVoiceSWW[b]->setText(QString::number(image.u8(VoiceSwingAddress(b, false))));
        TxtVoiceSWN[b]->setText(QString::number(image.u8(VoiceSwingAddress(b, true))));
        // A box that holds the focus (it may have fallen there while a read ran) remembers the
        // value just loaded: leaving it or Esc compares with and puts back that value.
        for (QLineEdit* box : {TxtVoiceSWW[b], TxtVoiceSWN[b]})
            if (focusWidget() == box) TunOldText = box->text();
        // Column 0 holds labels, so the data starts at 1. The second test ends the loop at the
        // grid's real width should it have fewer columns than DevColumnCount gives.
        for (int c = 1; c <= DevColumnCount(b) && c < QTDevGrid[b]->columnCount(); ++c) {
            for (int r = 1; r <= kQtRows; ++r)
                SetTunCell(QTDevGrid[b], r, c, image.u8(QtDevAddress(b, c, r)));
            SetTunCell(QTDevGrid[b], kDqtRow, c, image.u8(DqtAddress(b, c)));
        }
    }
    // The flag belongs to the whole window, so this also clears a mark left by an edit on the
    // band-limit or gain page.
    AdvModified = false;
}

// Writes the tables of all bands, not just the visible one, to the same addresses that
// RefreshDevDatas reads. It takes the text from the cells, so an edit still in an open editor has
// to be committed before this is called.
void frmAdv::ApplyDevDatas() {
    AdvModified = false;
    const ImageView image = RadioView();
    // Uses the same TunEntryValue as the commit handlers, so the byte stored agrees with the value
    // that a committed cell shows.
    const auto store = [&image](int address, const QString& text) {
        image.setU8(address, static_cast<uint8_t>(TunEntryValue(text)));
    };
    for (int b = 0; b < kTuningBandCount; ++b) {
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) store(TunCellAddress(b, r, c), Cell(TunGrid[b], r, c));
        store(VoiceSwingAddress(b, false), TxtVoiceSWW[b]->text());
        store(VoiceSwingAddress(b, true), TxtVoiceSWN[b]->text());
        for (int c = 1; c <= DevColumnCount(b) && c < QTDevGrid[b]->columnCount(); ++c) {
            for (int r = 1; r <= kQtRows; ++r) store(QtDevAddress(b, c, r), Cell(QTDevGrid[b], r, c));
            store(DqtAddress(b, c), Cell(QTDevGrid[b], kDqtRow, c));
        }
    }
}

// The cap comes before the comparison: 300 typed over 255 becomes 255 and does not count as a
// change, while 300 typed over 40 does. SetTunCell then rewrites the cell as a plain number and
// updates its colour.
void frmAdv::TunCommitted(QTableWidget* grid, int row, int col, const QString& oldText) {
    QString s = Cell(grid, row, col);
    if (TunEntryValue(s) == 255 && s.toInt() > 255) s = QStringLiteral("255");
    if (s != oldText) AdvModified = true;
    SetTunCell(grid, row, col, TunEntryValue(s));
}

// Enter moves right, then to the first value of the next row: from (1, 3) to (2, 1). After the
// last cell, (3, 3), it passes the focus on to the deviation table of the same band, where
// DevEnter takes over.
void frmAdv::TunEnter(int b, int row, int col) {
    QTableWidget* grid = TunGrid[b];
    if (col < grid->columnCount() - 1) {
        grid->setCurrentCell(row, col + 1);
    } else if (row < grid->rowCount() - 1) {
        grid->setCurrentCell(row + 1, 1);
    } else {
        QTDevGrid[b]->setCurrentCell(1, 1);
        QTDevGrid[b]->setFocus();
    }
}

// Follows the same path through the deviation table and ends on the band's Apply button, so
// repeated Enter leads through both tables to applying the page.
void frmAdv::DevEnter(int b, int row, int col) {
    QTableWidget* grid = QTDevGrid[b];
    if (col < grid->columnCount() - 1) {
        grid->setCurrentCell(row, col + 1);
    } else if (row < grid->rowCount() - 1) {
        grid->setCurrentCell(row + 1, 1);
    } else {
        ApplyButton(b)->setFocus();
    }
}

// Finds the widget the event belongs to and handles its special keys. Focus events are noted but
// not consumed, because the widget still has to process them itself; keys without a special
// meaning are passed on in the same way.
bool frmAdv::PageEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn) return false;
    // Zero for a focus event, so the key tests below, such as the one for the lists, do not need
    // to check the event type again.
    const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    for (int i = 0; i < kGainFineCount; ++i) {
        if (watched != Text1[i]) continue;
        if (type == QEvent::FocusIn) {
            SelectTextOnFocus(Text1[i]);
            return false;
        }
        if (IsEnter(key)) {
            FocusNext(Text1[i]);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            GainBoxStep(i, key == Qt::Key_Up);
            return true;
        }
        return false;
    }
    for (int m = 0; m < kGainStepLists; ++m) {
        if ((watched == Cboinput[m] || watched == Cbooutput[m]) && IsEnter(key)) {
            FocusNext(static_cast<QWidget*>(watched));
            return true;
        }
    }
    for (int b = 0; b < kTuningBandCount; ++b) {
        for (QLineEdit* box : {TxtVoiceSWW[b], TxtVoiceSWN[b]}) {
            if (watched != box) continue;
            if (type == QEvent::FocusIn) {
                // One string serves all voice swing boxes, since only one of them can have the
                // focus at a time. It has to be taken on entry, before any typing, because Esc
                // restores it and VoiceSwingLeft compares with it.
                TunOldText = box->text();
                SelectTextOnFocus(box);
                return false;
            }
            if (IsEnter(key)) {
                FocusNext(box);
                return true;
            }
            // Consuming Esc keeps it from going on to the dialog, so it only undoes the entry. The
            // restored text equals TunOldText, so leaving the box afterwards does not mark a
            // change.
            if (key == Qt::Key_Escape) {
                box->setText(TunOldText);
                return true;
            }
            return false;
        }
        // Ignored while the editor is open, so that the period cannot start it a second time in
        // the middle of an entry.
        if (watched == QTDevGrid[b] && type == QEvent::KeyPress &&
            IsPeriodKey(static_cast<QKeyEvent*>(event)) && !TxtTun2[b]->IsOpen()) {
            TxtTun2[b]->Open();
            return true;
        }
    }
    return false;
}

// Normalises the text before comparing it with the one from entry, so extra leading zeros alone do
// not count as a change. It relies on TunOldText belonging to this box, which the FocusIn branch
// of PageEvent and RefreshDevDatas see to.
void frmAdv::VoiceSwingLeft(QLineEdit* box) {
    const QString text = QString::number(TunEntryValue(box->text()));
    if (text != box->text()) box->setText(text);
    if (text != TunOldText) AdvModified = true;
}

}  // namespace q4
