/*
 * Builds the autodial and read/write-code controls and ties the text boxes to their entries in the
 * field table. Construction has a fixed order: the controls are made first, then each table
 * entry's box gets its length limit, width and edit handler. A load takes image bytes through
 * LoadTextField into the boxes of one step. An edit goes the other way: StorableText filters it,
 * the box shows the result, StoreTextField writes it and the memory editor is repainted.
 */
#include "k6/settings/TextBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "k6/channels/frmChMem.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"

namespace k6 {
namespace {

constexpr int kAutodialFrame = 15;
// One column, so the phone book stands beside the list.
constexpr int kAutodialColumns = 1;
constexpr int kAutodialPlaces = 16;
constexpr int kStunCodeBox = 7;
constexpr int kStunTypeCombo = 53;
constexpr int kPowerOnMsgBoxes[] = {8, 9};

// Design texts: they come with the window, in every language.
const QString kKeypadToolTip = QStringLiteral("0--9, A--D, *, #");
const QString kAutodialToolTip = QStringLiteral("0--9, A--D, *, #, ");
const QString kAutodialKeys = QStringLiteral("0--9, A--D, *, #");
const QString kPowerOnMsgDesign = QStringLiteral("JW-K6");

// The widest text the box can be given, so it shows every character of a full field.
QString widestText(const TextField& f) {
    const int n = TextCapacity(f);
    switch (f.codec) {
        case TextCodec::RadioText:
            // U+4E00 is a CJK ideograph and stands for the full-width glyphs; a 32-byte message
            // reserves room for 16 of them.
            return QString(n, QChar(0x4E00));
        case TextCodec::PowerOnMsg:
            return QString(n, u'W');
        default:
            return QString(n, u'#');
    }
}

void fitWidth(QLineEdit* box, const QString& text) {
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    // 4: the line edit's own inner margin on each side; a little room for the caret.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(text) + 2 * frame + margins.left() +
                         margins.right() + 2 * 4 + 2);
}

}  // namespace

// The pages must already have made their text boxes, the stun type combo, the autodial frame and
// the hidden frame, because all are used here through plain pointers. The pages object is also the
// Qt parent and so deletes this one.
TextBoxes::TextBoxes(SettingsPages& pages) : QObject(&pages), pages_(pages) {
    buildAutodialList();
    buildCodeBoxes();
    for (const TextField& f : TextFieldTable()) prepareBox(f);
    // setText does not emit textEdited, so the design text appears in the boxes without being
    // stored in the image.
    for (int i : kPowerOnMsgBoxes) pages_.txtPc[static_cast<std::size_t>(i)]->setText(kPowerOnMsgDesign);
    connect(chkNewRdWrCode, &QCheckBox::clicked, this, [this] { chkNewRdWrCode_Click(); });
    enableStunType();
}

void TextBoxes::buildAutodialList() {
    QGroupBox* frame = pages_.fraPc[kAutodialFrame];
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    lblAutoMemKeys = new QLabel(kAutodialKeys, frame);
    // The column span of -1 stretches the key hint to the grid's right edge; the entries therefore
    // start in row 1.
    grid->addWidget(lblAutoMemKeys, 0, 0, 1, -1);
    for (int n = 0; n < kAutodialCount; ++n) {
        auto* label = new QLabel(QString::number(n + 1), frame);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtAutoMem%1").arg(n));
        // Room for the sixteen DTMF symbols an entry holds.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(kAutodialPlaces, QLatin1Char('0'))) +
                           box->sizeHint().height());
        lblAutoMem[static_cast<std::size_t>(n)] = label;
        txtAutoMem[static_cast<std::size_t>(n)] = box;
        // With one column, entry n lands in row 1 + n, its label in grid column 0 and its box in
        // column 1. With two columns, entry 3 would go to row 2, grid columns 2 and 3.
        const int row = 1 + n / kAutodialColumns;
        const int col = 2 * (n % kAutodialColumns);
        grid->addWidget(label, row, col);
        grid->addWidget(box, row, col + 1);
    }
    // The empty column after the last box takes the spare width, so the labels and fixed-width
    // boxes stay together at the left.
    grid->setColumnStretch(2 * kAutodialColumns, 1);
}

// The read/write-code controls stand in the hidden frame; the new code's three start hidden.
void TextBoxes::buildCodeBoxes() {
    QWidget* hidden = pages_.window().hiddenFrame();
    txtRdWrCode = new QLineEdit(hidden);
    lblRdWrCode = new QLabel(hidden);
    chkNewRdWrCode = new QCheckBox(hidden);
    txtNewRdWrCode = new QLineEdit(hidden);
    lblNewRdWrCode = new QLabel(hidden);
    for (QLabel*& hint : lblRdWrCodeHint) hint = new QLabel(hidden);
    for (QWidget* w : {static_cast<QWidget*>(lblNewRdWrCode), static_cast<QWidget*>(txtNewRdWrCode),
                       static_cast<QWidget*>(lblRdWrCodeHint[1])})
        w->hide();
}

void TextBoxes::prepareBox(const TextField& f) {
    QLineEdit* b = box(f);
    b->setMaxLength(TextCapacity(f));
    if (f.codec == TextCodec::Keypad)
        b->setToolTip(f.kind == TextBoxKind::AutoMem ? kAutodialToolTip : kKeypadToolTip);
    fitWidth(b, widestText(f));
    // The lambda keeps a reference to f, not a copy, so this must be an element of the static
    // field table and not a temporary.
    connect(b, &QLineEdit::textEdited, this, [this, &f] { changed(f); });
}

QLineEdit* TextBoxes::box(const TextField& f) const {
    switch (f.kind) {
        case TextBoxKind::Pc:
            return pages_.txtPc[static_cast<std::size_t>(f.index)];
        case TextBoxKind::AutoMem:
            return txtAutoMem[static_cast<std::size_t>(f.index)];
        case TextBoxKind::RdWrCode:
            return txtRdWrCode;
        case TextBoxKind::NewRdWrCode:
            return txtNewRdWrCode;
    }
    return nullptr;
}

void TextBoxes::load(TextLoadStep step) {
    for (const TextField& f : TextFieldTable())
        if (f.step == step) box(f)->setText(LoadTextField(f, TextTargetView(f.target)));
    // The stun code box is filled in this step, and setText does not run changed(), so the combo
    // has to be refreshed here.
    if (step == TextLoadStep::KeypadCodes) enableStunType();
}

void TextBoxes::enableStunType() {
    pages_.cboPc[kStunTypeCombo]->setEnabled(StunTypeEnabled(pages_.txtPc[kStunCodeBox]->text()));
}

void TextBoxes::changed(const TextField& f) {
    // The new code is staged in program memory, never loaded; every other box waits for a load.
    if (f.kind != TextBoxKind::NewRdWrCode && SettingsData().loading()) return;
    QLineEdit* b = box(f);
    const QString typed = b->text();
    const QString shown = StorableText(f, typed);
    if (f.codec == TextCodec::Keypad) {
        // The key-pad boxes send the caret to the end after every edit.
        if (shown != typed) b->setText(shown);
        b->setCursorPosition(static_cast<int>(shown.size()));
    } else if (shown != typed) {
        // setText sends the caret to the end, so its new place is worked out first, by filtering
        // only the text left of it. In a digits box, "12x3" with the caret after the x becomes
        // "123" with the caret at 2.
        const int caret = static_cast<int>(StorableText(f, typed.left(b->cursorPosition())).size());
        b->setText(shown);
        b->setCursorPosition(caret);
    }
    // Reads the box, so it must come after the correction above; otherwise characters that were
    // just dropped would count towards the length.
    if (f.kind == TextBoxKind::Pc && f.index == kStunCodeBox) enableStunType();
    StoreTextField(f, shown, TextTargetView(f.target));
    // The two power-on messages are one record to the radio: both are written together.
    if (f.partner >= 0)
        if (const TextField* other = FindTextField(TextBoxKind::Pc, f.partner)) {
            // Boxes 8 and 9 name each other as partner. The other one is filtered and stored
            // directly rather than through changed(), which would come back to this box and never
            // end. Its filter is needed because its text may have come from the program and not
            // from an edit.
            QLineEdit* otherBox = box(*other);
            const QString otherShown = StorableText(*other, otherBox->text());
            if (otherShown != otherBox->text()) otherBox->setText(otherShown);
            StoreTextField(*other, otherShown, TextTargetView(other->target));
        }
    ShowSettingsBytes();
}

void TextBoxes::chkNewRdWrCode_Click() {
    // Only the visibility changes: unticking leaves the typed code and its staged bytes as they
    // are.
    const bool on = chkNewRdWrCode->isChecked();
    lblNewRdWrCode->setVisible(on);
    txtNewRdWrCode->setVisible(on);
    lblRdWrCodeHint[1]->setVisible(on);
}

}  // namespace k6
