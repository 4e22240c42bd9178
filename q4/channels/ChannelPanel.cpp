/*
 * Shows one channel at a time as boxes and lists, and writes edits to the radio image and, where a
 * step calls for it, to the grid's cells. The table rows_ describes the controls and drives
 * filling, captions, enabling, key checks and commits. InitGUI fills the panel for
 * ChannelState().currentChannel; a list stores its choice at once through ListClick, whereas a
 * text box is committed when the focus leaves it or CommitLastField is called. SetupLists and then
 * ApplyLanguage must have filled the lists before the first InitGUI. busy_ and pendingBox_ keep
 * focus changes from committing an entry at the wrong moment.
 */
#include "q4/channels/ChannelPanel.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/channels/ChannelTexts.h"
#include "q4/channels/SignalId.h"
#include "q4/channels/ToneCodes.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Focus.h"
#include "q4/platform/Keys.h"
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

constexpr int kFrequencyMaxLength = 9;
constexpr int kLabelMaxLength = 4;  // a letter and up to three digits
// Labels A1 to A128 stand for channels 1 to 128, and B1 to B128 for channels 129 to 256.
constexpr int kChannelsPerBank = 128;

constexpr int kTextType = 1709;
constexpr int kTextAutoResponse = 1676;
constexpr int kTextOptionSignal = 1233;
const QString kQtDqtCaption = QStringLiteral("QT/DQT");
const QString kMskText = QStringLiteral("MSK");
const QString kDtmfText = QStringLiteral("DTMF");

// GuiLastField names.
const QString kFieldChannel = QStringLiteral("Channel");
const QString kFieldRx = QStringLiteral("Rx");
const QString kFieldTx = QStringLiteral("Tx");
const QString kFieldName = QStringLiteral("Name");
const QString kFieldCode = QStringLiteral("Code");

QFont PanelFont(double points) {
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QLabel* MakeLabel(QWidget* parent, int left, int top, int width = 1000) {
    auto* label = new QLabel(parent);
    label->setGeometry(TwipsRect(left, top, width, 255));
    return label;
}

QComboBox* MakeList(QWidget* parent, int left, int top, int width = 1215) {
    auto* list = new QComboBox(parent);
    list->setGeometry(TwipsRect(left, top, width, 315));
    return list;
}

QLineEdit* MakeBox(QWidget* parent, const QRect& place, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(place);
    box->setMaxLength(maxLength);
    return box;
}

// Renames the entries in place once the list is filled, so a language change keeps the current
// selection. Clearing and refilling would lose it. Texts beyond the existing entries are ignored.
void SetItemTexts(QComboBox* list, const QStringList& texts) {
    if (list->count() == 0) {
        list->addItems(texts);
        return;
    }
    for (int i = 0; i < texts.size() && i < list->count(); ++i) list->setItemText(i, texts[i]);
}

// The number a text begins with (after any blanks); 0 when it begins with none.
int LeadingNumber(const QString& text) {
    // Counts the digits at the start and converts only those: "12x" gives 12, and "x12" gives 0.
    const QString t = text.trimmed();
    int digits = 0;
    while (digits < t.size() && t[digits].isDigit()) ++digits;
    return digits == 0 ? 0 : t.left(digits).toInt();
}

// Channel 128 becomes "A128" and channel 129 becomes "B1". Text1_LostFocus does the reverse.
QString LabelOf(int n) {
    return n <= kChannelsPerBank ? QStringLiteral("A%1").arg(n)
                                 : QStringLiteral("B%1").arg(n - kChannelsPerBank);
}

}  // namespace

// The none entry has to stay first: FillRow selects index 0 before it looks for the channel's type
// and treats only later positions as a match.
QStringList SignalTypeListTexts(uint8_t model) {
    QStringList texts{Text(txt::kNone), kMskText};
    if (model == kModelDtmf) texts << kDtmfText;
    if (model == kModelTwoFiveTone) texts << Text(txt::kTwoTone) << Text(txt::kFiveTone);
    return texts;
}

// An empty pattern means that the box gets no validator.
QString ChannelPanel::CharsPattern(Chars chars) {
    switch (chars) {
        case Chars::Frequency:
            return QStringLiteral("[0-9.,]*");
        case Chars::Name:
            return QStringLiteral("[ -z]*");
        case Chars::Digits:
            return QStringLiteral("[0-9]*");
        case Chars::Any:
        case Chars::Label:
            break;
    }
    return {};
}

// Any and Label let every character through here; the label box has its own key check in
// LabelKeyPress.
bool ChannelPanel::CharsAdmit(Chars chars, QChar c) {
    switch (chars) {
        case Chars::Frequency:
            return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',');
        case Chars::Name:
            return c.unicode() >= kNameCharMin && c.unicode() <= kNameCharMax;
        case Chars::Digits:
            return c.isDigit();
        case Chars::Any:
        case Chars::Label:
            break;
    }
    return true;
}

// The pane is kept by reference, so it has to outlive the panel.
ChannelPanel::ChannelPanel(ChannelGridPane& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    BuildControls();
}

void ChannelPanel::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* FraMainGUI = new QWidget(this);
    outer->addWidget(FraMainGUI);
    auto* FraGUI = new QGroupBox(FraMainGUI);
    FraGUI->setGeometry(TwipsRect(120, 120, 9615, 3375));
    FraGUI->setFont(PanelFont(8.25));

    // Created in tab order: Enter in a box or list moves on to the next of these.
    LblChannelGUI = MakeLabel(FraGUI, 240, 300, 1000);
    Text1 = MakeBox(FraGUI, TwipsRect(1320, 240, 1440, 420), kLabelMaxLength);
    Text1->setAlignment(Qt::AlignCenter);
    // Holds the plain channel number behind the visible label box Text1. It stays hidden, so no
    // focus change commits it; Text1_LostFocus calls its commit directly.
    TxtChannelGUI = MakeBox(FraGUI, TwipsRect(1320, 255, 1440, 420), 3);
    TxtChannelGUI->hide();
    UDChannelGUI = new QWidget(FraGUI);
    UDChannelGUI->setGeometry(TwipsRect(2760, 240, 240, 420));
    auto* steps = new QVBoxLayout(UDChannelGUI);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(0);
    UDChannelUp = new QToolButton(UDChannelGUI);
    UDChannelUp->setArrowType(Qt::UpArrow);
    UDChannelDown = new QToolButton(UDChannelGUI);
    UDChannelDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {UDChannelUp, UDChannelDown}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Taking the focus on a click ends the entry in the box being typed for the channel it
        // belongs to, before the panel moves on; a tool button keeps away from the focus.
        b->setFocusPolicy(Qt::StrongFocus);
        steps->addWidget(b);
    }
    CmdClearGUI = new QPushButton(FraGUI);
    CmdClearGUI->setGeometry(TwipsRect(3120, 360, 1095, 375));
    CmdCloseGUI = new QPushButton(QStringLiteral(">>"), FraGUI);
    CmdCloseGUI->setGeometry(TwipsRect(8880, 240, 600, 375));

    LblChNameGUI = MakeLabel(FraGUI, 240, 810, 1935);
    TxtChNameGUI = MakeBox(FraGUI, TwipsRect(240, 1080, 1935, 420), kChannelNameSize);
    LblRxFreqGUI = MakeLabel(FraGUI, 240, 1680, 1935);
    TxtRxFreqGUI = MakeBox(FraGUI, TwipsRect(240, 1920, 1935, 420), kFrequencyMaxLength);
    LblTxFreqGUI = MakeLabel(FraGUI, 240, 2400, 1935);
    TxtTxFreqGUI = MakeBox(FraGUI, TwipsRect(240, 2640, 1935, 420), kFrequencyMaxLength);
    for (QLineEdit* box : {Text1, TxtChNameGUI, TxtRxFreqGUI, TxtTxFreqGUI}) box->setFont(PanelFont(12));
    LblChannelGUI->setFont(PanelFont(12));

    FraQTDQTGUI = new QGroupBox(kQtDqtCaption, FraGUI);
    FraQTDQTGUI->setGeometry(TwipsRect(2400, 1560, 1575, 1575));
    LblDecodeGUI = MakeLabel(FraQTDQTGUI, 240, 210);
    CboDecodeGUI = MakeList(FraQTDQTGUI, 240, 450, 1215);
    LblEncodeGUI = MakeLabel(FraQTDQTGUI, 240, 840);
    CboEncodeGUI = MakeList(FraQTDQTGUI, 240, 1080, 1215);
    for (QComboBox* list : {CboDecodeGUI, CboEncodeGUI}) list->setFont(PanelFont(10.5));

    lblScanGUI = MakeLabel(FraGUI, 4200, 1000);
    CboScanGUI = MakeList(FraGUI, 5280, 960);
    LblPowerGUI = MakeLabel(FraGUI, 4200, 1360);
    CboTxPowerGUI = MakeList(FraGUI, 5280, 1320);
    LblWNGUI = MakeLabel(FraGUI, 4200, 1720);
    CboWNGUI = MakeList(FraGUI, 5280, 1680);
    LblBCLGUI = MakeLabel(FraGUI, 4200, 2080);
    CboBCLGUI = MakeList(FraGUI, 5280, 2040);
    LblPttIDGUI = MakeLabel(FraGUI, 4200, 2440);
    CboPttIDGUI = MakeList(FraGUI, 5280, 2400);
    LblVoxGUI = MakeLabel(FraGUI, 4200, 2805);
    CboVoxGUI = MakeList(FraGUI, 5280, 2760);
    LblOptionGUI = MakeLabel(FraGUI, 6720, 1005, 1200);
    CboOptionGUI = MakeList(FraGUI, 8040, 960);
    LblSCRGroupGUI = MakeLabel(FraGUI, 6720, 1360, 1200);
    CboSCRGroupGUI = MakeList(FraGUI, 8040, 1320);
    // The scrambler controls are hidden but keep their row in rows_, so filling the panel still
    // runs the list's click step.
    LblSCRGroupGUI->hide();
    CboSCRGroupGUI->hide();

    fraSignalGUI = new QGroupBox(FraGUI);
    fraSignalGUI->setGeometry(TwipsRect(6600, 1680, 2655, 1575));
    // The indexes of labels and lists do not run in parallel: label 3 belongs to list 1, and label
    // 4 to the ID box. The ID label and box lie over the decode and auto-response controls, so
    // ShowSignalControls must not show both sets at once.
    LblSignalGUI[0] = MakeLabel(fraSignalGUI, 120, 405, 1300);
    CboSignalGUI[0] = MakeList(fraSignalGUI, 1440, 360, 1095);
    LblSignalGUI[2] = MakeLabel(fraSignalGUI, 120, 765, 1300);
    CboSignalGUI[2] = MakeList(fraSignalGUI, 1440, 720, 1095);
    LblSignalGUI[3] = MakeLabel(fraSignalGUI, 120, 1120, 1300);
    CboSignalGUI[1] = MakeList(fraSignalGUI, 1440, 1080, 1095);
    LblSignalGUI[4] = MakeLabel(fraSignalGUI, 120, 760, 2295);
    TxtSignalGUI = MakeBox(fraSignalGUI, TwipsRect(120, 1080, 2295, 285), kSignalIdMaxDigits);
    LblSignalGUI[1] = MakeLabel(fraSignalGUI, 240, 2160);
    TxtSignalGUI->hide();
    LblSignalGUI[1]->hide();

    // The table stores pointers to the controls, so all of them must exist by now. The connections
    // below capture references to its rows, so rows_ must not be rebuilt or resized afterwards.
    BuildRows();
    // The label follows the channel number, for the program's settings too.
    connect(TxtChannelGUI, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A number of 130 set in the hidden box shows as "B2" in the label box.
        Text1->setText(LabelOf(static_cast<int>(std::lround(text.toDouble()))));
    });
    for (const Row& row : rows_) {
        QWidget* control = row.box ? static_cast<QWidget*>(row.box) : row.list;
        // The filter on each box and list is what brings key presses and focus changes to the
        // row's commit and key checks.
        control->installEventFilter(this);
        if (row.list) connect(row.list, &QComboBox::activated, this, [this, &row] { ListClick(row); });
        // Change steps: they run for the program's settings too.
        if (row.box && row.lastField)
            connect(row.box, &QLineEdit::textChanged, this,
                    [name = row.lastField] { ChannelState().guiLastField = *name; });
        // The key filter covers typing; the validator also holds pasted text to the box's characters.
        if (const QString pattern = CharsPattern(row.chars); row.box && !pattern.isEmpty())
            row.box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), row.box));
        // Fixed captions are set once here, and ApplyLanguage leaves them alone.
        if (row.caption && row.fixedCaption) row.caption->setText(QString::fromUtf8(row.fixedCaption));
    }

    // The arrows stop at the ends instead of wrapping round: at channel 256, min(256, 257) gives
    // 256 again and the panel is merely refilled.
    connect(UDChannelUp, &QToolButton::clicked, this,
            [this] { UDChannelGUI_Change(std::min(kChannelCount, ChannelState().currentChannel + 1)); });
    connect(UDChannelDown, &QToolButton::clicked, this,
            [this] { UDChannelGUI_Change(std::max(1, ChannelState().currentChannel - 1)); });
    connect(CmdCloseGUI, &QPushButton::clicked, this, &ChannelPanel::closeRequested);
    connect(CmdClearGUI, &QPushButton::clicked, this, [this] {
        // The signal comes before InitGUI so that directly connected receivers have finished
        // before the panel reads the channel again.
        emit clearRequested();
        InitGUI();
    });
}

// Fills the table that the rest of the class loops over. A row with usedOnly is filled and enabled
// only for a channel in use, and usedOnly may name a whole group box shared by several rows. The
// receive frequency has none, so it stays open for entry on an empty channel. Each row with a box
// needs a commit, because CommitBox and CommitLastField call it without a test. Rows are filled in
// table order.
void ChannelPanel::BuildRows() {
    using enum Fill;
    using F = ChannelFieldId;
    // These names tie the numbered signalling lists to their uses, as the numbers do not follow
    // the order on screen.
    QComboBox* const autoResponse = CboSignalGUI[1];
    QComboBox* const decodeEntry = CboSignalGUI[2];
    QComboBox* const signalType = CboSignalGUI[0];
    // clang-format off
    rows_ = {
        {.box = Text1, .caption = LblChannelGUI, .captionText = txt::kCh, .chars = Chars::Label,
         .commit = &ChannelPanel::Text1_LostFocus},
        {.box = TxtChannelGUI, .fill = ChannelNumber, .lastField = &kFieldChannel,
         .commit = &ChannelPanel::TxtChannelGUI_LostFocus},
        {.box = TxtRxFreqGUI, .caption = LblRxFreqGUI, .captionText = txt::kRxFreq, .column = kColRxFreq,
         .fill = CellText, .chars = Chars::Frequency, .lastField = &kFieldRx,
         .commit = &ChannelPanel::TxtRxFreqGUI_LostFocus},
        {.list = CboDecodeGUI, .caption = LblDecodeGUI, .captionText = txt::kDecode, .column = kColDecode,
         .fill = CellText, .store = Store::ToneCode, .items = Items::ToneCodes, .usedOnly = FraQTDQTGUI},
        {.box = TxtTxFreqGUI, .caption = LblTxFreqGUI, .captionText = txt::kTxFreq, .column = kColTxFreq,
         .fill = CellText, .chars = Chars::Frequency, .usedOnly = TxtTxFreqGUI, .lastField = &kFieldTx,
         .commit = &ChannelPanel::TxtTxFreqGUI_LostFocus},
        {.list = CboEncodeGUI, .caption = LblEncodeGUI, .captionText = txt::kEncode, .column = kColEncode,
         .fill = EncodeTone, .store = Store::ToneCode, .items = Items::ToneCodes, .usedOnly = FraQTDQTGUI},
        {.list = CboTxPowerGUI, .caption = LblPowerGUI, .captionText = txt::kTxPower, .field = F::TxPower,
         .fill = CellText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboTxPowerGUI},
        {.list = CboScanGUI, .caption = lblScanGUI, .captionText = txt::kScanAdd, .field = F::ScanAdd,
         .fill = CellText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboScanGUI},
        {.list = CboWNGUI, .caption = LblWNGUI, .captionText = txt::kWN, .field = F::Bandwidth,
         .fill = CellText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboWNGUI},
        {.box = TxtChNameGUI, .caption = LblChNameGUI, .captionText = txt::kChName, .column = kColName,
         .fill = CellText, .chars = Chars::Name, .usedOnly = TxtChNameGUI, .lastField = &kFieldName,
         .commit = &ChannelPanel::TxtChNameGUI_LostFocus},
        {.list = CboBCLGUI, .caption = LblBCLGUI, .captionText = txt::kBcl, .field = F::Bcl,
         .fill = FieldText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboBCLGUI},
        {.list = CboVoxGUI, .caption = LblVoxGUI, .captionText = txt::kVox, .field = F::Vox,
         .fill = FieldText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboVoxGUI},
        {.list = CboPttIDGUI, .caption = LblPttIDGUI, .fixedCaption = "PTT ID", .field = F::PttId,
         .fill = FieldIndex, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboPttIDGUI},
        {.list = CboOptionGUI, .caption = LblOptionGUI, .captionText = txt::kOption, .field = F::Option,
         .fill = FieldText, .store = Store::FieldText, .items = Items::Translated, .usedOnly = CboOptionGUI},
        {.list = CboSCRGroupGUI, .caption = LblSCRGroupGUI, .captionText = txt::kScrambler,
         .field = F::ScramblerGroup, .fill = FieldText, .store = Store::FieldText, .items = Items::Fixed,
         .usedOnly = CboSCRGroupGUI},
        {.box = TxtSignalGUI, .caption = LblSignalGUI[4], .fixedCaption = "ID 代码",
         .fill = SignalId, .chars = Chars::Digits, .usedOnly = fraSignalGUI, .lastField = &kFieldCode,
         .commit = &ChannelPanel::TxtSignalGUI_LostFocus},
        {.list = autoResponse, .caption = LblSignalGUI[3], .captionText = kTextAutoResponse,
         .field = F::AutoResponse, .fill = FieldIndex, .store = Store::FieldIndex, .items = Items::Translated,
         .usedOnly = fraSignalGUI},
        {.list = decodeEntry, .caption = LblSignalGUI[2], .captionText = txt::kDecode,
         .field = F::DecodeEntry, .fill = FieldIndex, .store = Store::FieldIndex, .items = Items::Fixed,
         .usedOnly = fraSignalGUI},
        // Last: the type shows or hides the signalling controls filled before it.
        {.list = signalType, .caption = LblSignalGUI[0], .captionText = kTextType,
         .fill = SignalType, .store = Store::SignalType, .items = Items::SignalTypes,
         .usedOnly = fraSignalGUI},
    };
    // clang-format on
}

// A row has either a box or a list and the other pointer is null, so a null control has to be
// ruled out or it would match the first row.
const ChannelPanel::Row* ChannelPanel::RowOf(const QObject* control) const {
    for (const Row& row : rows_)
        if (control && (control == row.box || control == row.list)) return &row;
    return nullptr;
}

// A row with a field takes the column from the field's description, and only the others use their
// own column value.
int ChannelPanel::ColumnOf(const Row& row) const {
    return row.field ? Field(*row.field).column : row.column;
}

// Fills the lists whose entries do not depend on the language. It has to run before ApplyLanguage,
// which renames the first tone entry only when there is one. Refilling changes the selection
// without running ListClick, so nothing is written to the channel.
void ChannelPanel::SetupLists() {
    const QStringList tones = GetToneCodeList();
    for (const Row& row : rows_) {
        if (row.items != Items::ToneCodes && row.items != Items::Fixed) continue;
        row.list->clear();
        row.list->addItems(row.items == Items::ToneCodes ? tones : FieldChoiceTexts(Field(*row.field)));
    }
}

// Replaces texts without touching the channel. The tone and translated lists keep their selection
// because their entries are renamed in place, but the signal type list is rebuilt and falls back
// to its first entry; ShowSignalType can select the channel's type again.
void ChannelPanel::ApplyLanguage() {
    for (const Row& row : rows_) {
        if (row.caption && !row.fixedCaption) row.caption->setText(Text(row.captionText));
        switch (row.items) {
            case Items::ToneCodes:
                if (row.list->count() > 0) row.list->setItemText(0, Text(txt::kNone));
                break;
            case Items::Translated:
                SetItemTexts(row.list, FieldChoiceTexts(Field(*row.field)));
                break;
            case Items::SignalTypes:
                FillSignalTypeList();
                break;
            case Items::None:
            case Items::Fixed:
                break;
        }
    }
    LblSignalGUI[1]->setText(Text(txt::kEncode));
    fraSignalGUI->setTitle(Text(kTextOptionSignal));
    CmdClearGUI->setText(Text(txt::kClear));
}

void ChannelPanel::FillSignalTypeList() {
    FillSignalTypeList(ModelCode());
}

// Selects the first entry as a side effect of refilling, but runs no click step, so the channel's
// stored type stays as it was.
void ChannelPanel::FillSignalTypeList(uint8_t model) {
    QComboBox* list = CboSignalGUI[0];
    list->clear();
    list->addItems(SignalTypeListTexts(model));
}

// Selects the stored type without first passing through the none entry, unlike FillRow. A type
// that the list does not offer gives index -1, which hides the signalling controls and writes
// nothing.
void ChannelPanel::ShowSignalType() {
    const int n = ChannelState().currentChannel;
    if (IsChannelEmpty()) {
        SetListIndex(CboSignalGUI[0], -1);
        return;
    }
    const QString type = FieldText(Field(ChannelFieldId::SignalType), n);
    SetListIndex(CboSignalGUI[0], CboSignalGUI[0]->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The grid's receive-frequency cell decides this, not the image, so the cell must be up to date
// before the panel is filled.
bool ChannelPanel::IsChannelEmpty() const {
    return grid_.model().isCellEmpty(ChannelState().currentChannel, kColRxFreq);
}

// ---- fill and clear ----------------------------------------------------------------------------

void ChannelPanel::SetListText(QComboBox* list, const QString& text) {
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text that the list does not offer leaves the selection alone and runs no click step, so
    // the channel keeps its stored value.
    if (at >= 0) SetListIndex(list, at);
}

// setCurrentIndex does not emit activated, so the click step is run by hand. Filling a list
// therefore also writes the shown value back, and it goes to ChannelState().currentChannel: that
// must already be the channel being shown. With index -1 nothing is stored.
void ChannelPanel::SetListIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    if (const Row* row = RowOf(list)) ListClick(*row);
}

void ChannelPanel::SetFieldsEnabled(bool enabled) {
    for (const Row& row : rows_)
        if (row.usedOnly) row.usedOnly->setEnabled(enabled);
}

// Fills the panel in two passes: first the rows that apply to any channel, then, only for a
// channel in use, the rest. An empty channel gets cleared and disabled controls instead.
void ChannelPanel::InitGUI() {
    // Disabling or hiding the control that has the focus makes it lose the focus. The count keeps
    // eventFilter from taking that for the end of an entry, and being a count it survives nested
    // calls such as ClearGuiPanel.
    ++busy_;
    ChannelEditState& state = ChannelState();
    if (state.currentChannel < 1) state.currentChannel = 1;
    const int n = state.currentChannel;
    for (const Row& row : rows_)
        if (!row.usedOnly) FillRow(row, n);
    if (IsChannelEmpty()) {
        ClearGuiPanel();
    } else {
        SetFieldsEnabled(true);
        for (const Row& row : rows_)
            if (row.usedOnly) FillRow(row, n);
    }
    TxtRxFreqGUI->selectAll();
    // The receive box now counts as unchanged, so leaving it without typing applies nothing.
    state.editOldText = TxtRxFreqGUI->text();
    --busy_;
}

void ChannelPanel::FillRow(const Row& row, int n) {
    const ChannelGridModel& cells = grid_.model();
    switch (row.fill) {
        case Fill::None:
            break;
        case Fill::ChannelNumber:
            row.box->setText(QString::number(n));
            break;
        case Fill::CellText:
            if (row.box)
                row.box->setText(cells.cell(n, ColumnOf(row)));
            else
                SetListText(row.list, cells.cell(n, ColumnOf(row)));
            break;
        case Fill::FieldText:
            SetListText(row.list, FieldText(Field(*row.field), n));
            break;
        case Fill::FieldIndex: {
            // Shifts the field down and masks it to its width; >> binds tighter than &. With byte
            // 0xB4, shift 4 and width 2, 0xB4 >> 4 is 0x0B, and 0x0B & 3 selects entry 3.
            const ChannelField& field = Field(*row.field);
            SetListIndex(row.list,
                         ChannelRecordBytes(n)[field.byte] >> field.shift & ((1 << field.width) - 1));
            break;
        }
        case Fill::EncodeTone:
            ShowEncodeTone();
            break;
        case Fill::SignalId:
            // The length limit comes before the text, because setText cuts a text down to the
            // limit in force.
            row.box->setMaxLength(SignalIdMaxLength());
            if (const std::optional<QString> code = AcceptedSignalId(n)) {
                row.box->setText(*code);
            } else {
                // Without an accepted code the default is shown and passed through the box's own
                // commit, which hands it to StoreSignalId unless editOldText already holds the
                // same text.
                row.box->setText(kDefaultSignalId);
                TxtSignalGUI_LostFocus();
            }
            break;
        case Fill::SignalType: {
            // The type has to be read before index 0 is selected, because that selection runs the
            // click step and writes the first entry's type to the channel. A type found further
            // down is then selected and written back; one that the list does not offer leaves the
            // first entry in place.
            const QString type = FieldText(Field(ChannelFieldId::SignalType), n);
            SetListIndex(row.list, 0);
            const int offered = row.list->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (offered > 0) SetListIndex(row.list, offered);
            break;
        }
    }
}

// The encode tone can be chosen only while the channel has a transmit frequency. Without one the
// list shows nothing, and index -1 leaves the stored tone as it is. The transmit box's commit
// calls this too, since it may fill or empty that cell.
void ChannelPanel::ShowEncodeTone() {
    const int n = ChannelState().currentChannel;
    if (grid_.model().isCellEmpty(n, kColTxFreq)) {
        CboEncodeGUI->setEnabled(false);
        SetListIndex(CboEncodeGUI, -1);
    } else {
        CboEncodeGUI->setEnabled(true);
        SetListText(CboEncodeGUI, grid_.model().cell(n, kColEncode));
    }
}

// Blanks only the display: boxes are set without a commit, and lists go to -1, for which ListClick
// stores nothing. The channel number and the receive frequency have no usedOnly and keep their
// text.
void ChannelPanel::ClearGuiPanel() {
    ++busy_;
    SetFieldsEnabled(false);
    for (const Row& row : rows_) {
        if (!row.usedOnly) continue;
        if (row.box)
            row.box->setText({});
        else
            SetListIndex(row.list, -1);
    }
    --busy_;
}

// ---- list steps --------------------------------------------------------------------------------

void ChannelPanel::ListClick(const Row& row) {
    QComboBox* const list = row.list;
    const int position = list->currentIndex();
    // No selection counts as an empty text, which the steps below take as nothing to store.
    const QString t = position < 0 ? QString() : list->currentText();
    const int n = ChannelState().currentChannel;
    ChannelGridModel& cells = grid_.model();
    switch (row.store) {
        case Store::None:
            break;
        case Store::ToneCode:
            if (t.isEmpty()) return;
            // The column tells the two tone lists apart. The image and the cell are both set, so
            // that the grid shows the new tone without being rebuilt.
            EncodeToneCode(n, t, row.column == kColDecode ? ToneSlot::Decode : ToneSlot::Encode);
            cells.setCell(n, row.column, t);
            break;
        case Store::FieldText:
            if (t.isEmpty()) return;
            WriteFieldText(Field(*row.field), n, t);
            cells.setCell(n, ColumnOf(row), t);
            break;
        case Store::FieldIndex:
            // The position itself is the stored value, so the third entry stores 2. The order of
            // the list's entries must therefore match the field's values.
            if (position >= 0) WriteFieldValue(Field(*row.field), n, static_cast<uint8_t>(position));
            break;
        case Store::SignalType:
            SignalTypeClick();
            break;
    }
}

// Stores the chosen type and shows the controls that go with it. The comparison uses texts in the
// current language, so the list must have been filled in that same language; MSK and none fall
// through to the last branch, which hides all of them.
void ChannelPanel::SignalTypeClick() {
    QComboBox* list = CboSignalGUI[0];
    const QString t = list->currentIndex() < 0 ? QString() : list->currentText();
    if (t.isEmpty()) {
        ShowSignalControls(false, false, false);
        return;
    }
    // When the type is not accepted, the controls stay as they were.
    if (!WriteFieldText(Field(ChannelFieldId::SignalType), ChannelState().currentChannel, t)) return;
    if (t == kDtmfText) {
        ShowSignalControls(false, false, true);
    } else if (t == Text(txt::kTwoTone)) {
        ShowSignalControls(true, false, false);
    } else if (t == Text(txt::kFiveTone)) {
        ShowSignalControls(true, true, false);
    } else {
        ShowSignalControls(false, false, false);
    }
}

// Decode and idCode must not both be true, because their controls share the same place in the
// group box. Label 1 stays hidden for every type.
void ChannelPanel::ShowSignalControls(bool decode, bool autoResponse, bool idCode) {
    LblSignalGUI[1]->setHidden(true);
    LblSignalGUI[2]->setHidden(!decode);
    CboSignalGUI[2]->setHidden(!decode);
    LblSignalGUI[3]->setHidden(!autoResponse);
    CboSignalGUI[1]->setHidden(!autoResponse);
    LblSignalGUI[4]->setHidden(!idCode);
    TxtSignalGUI->setHidden(!idCode);
}

// ---- text boxes --------------------------------------------------------------------------------

void ChannelPanel::CommitLastField() {
    // Finds the box by the name that its last text change left in guiLastField and runs its commit
    // directly. This lets a pending entry be applied while the focus stays where it is.
    for (const Row& row : rows_) {
        if (!row.lastField || *row.lastField != ChannelState().guiLastField) continue;
        (this->*row.commit)();
        // The box the user is still in now holds an applied text: Esc and its own commit
        // start from it.
        if (row.box == pendingBox_) ChannelState().editOldText = row.box->text();
    }
}

void ChannelPanel::SetMenuShortcuts(const QList<QAction*>& actions) {
    menuShortcuts_.Set(actions);
}

// Turns a label into a channel number. "B5" gives 5 + 128 = 133, "A200" is held to A128, and "B0"
// becomes B1. Any first character other than A counts as bank B. A text of fewer than two
// characters brings back the label from before the entry.
void ChannelPanel::Text1_LostFocus() {
    const QString t = Text1->text();
    if (t.size() < 2) {
        Text1->setText(guiChannelOldText_);
        return;
    }
    const int k = std::clamp(LeadingNumber(t.mid(1, 3)), 1, kChannelsPerBank);
    const bool bankA = t[0] == QLatin1Char('A');
    Text1->setText(QStringLiteral("%1%2").arg(bankA ? QLatin1Char('A') : QLatin1Char('B')).arg(k));
    // Setting the hidden box rewrites the label through its textChanged connection, but does not
    // change the channel; the commit called next does that.
    TxtChannelGUI->setText(QString::number(bankA ? k : k + kChannelsPerBank));
    TxtChannelGUI_LostFocus();
}

void ChannelPanel::TxtChannelGUI_LostFocus() {
    // An empty text gives 0 and so channel 1, while 300 is held to 256.
    const int n = std::clamp(LeadingNumber(TxtChannelGUI->text()), 1, kChannelCount);
    // The up-down follows the channel shown, so only another channel moves the panel.
    if (n != ChannelState().currentChannel) UDChannelGUI_Change(n);
}

// The channel is set before the fill because InitGUI, and the click steps it runs, take the
// channel from the shared state.
void ChannelPanel::UDChannelGUI_Change(int n) {
    ChannelState().currentChannel = std::clamp(n, 1, kChannelCount);
    InitGUI();
}

// Applies an entry only when it differs from the text the box started with. ApplyRxFrequency may
// change the text it is given: if text is left, the whole panel is filled again, since the channel
// may just have come into use; if none is left, the other controls are cleared and disabled.
void ChannelPanel::TxtRxFreqGUI_LostFocus() {
    QString t = TxtRxFreqGUI->text();
    if (t == ChannelState().editOldText) return;
    grid_.ApplyRxFrequency(t);
    if (!t.isEmpty())
        InitGUI();
    else
        ClearGuiPanel();
}

void ChannelPanel::TxtTxFreqGUI_LostFocus() {
    QString t = TxtTxFreqGUI->text();
    // An empty channel has no transmit frequency to set (its box is disabled).
    if (t == ChannelState().editOldText || IsChannelEmpty()) return;
    // The pane may change the text, so the box takes it back afterwards. The rest of the panel
    // does not depend on this frequency, except for the encode list, which is brought up to date
    // last.
    grid_.ApplyTxFrequency(t);
    TxtTxFreqGUI->setText(t);
    ShowEncodeTone();
}

void ChannelPanel::TxtChNameGUI_LostFocus() {
    const QString t = TxtChNameGUI->text();
    // An unchanged name is not stored again, and an empty channel takes no name.
    if (t == ChannelState().editOldText || IsChannelEmpty()) return;
    const int n = ChannelState().currentChannel;
    // Only a valid name is stored, so the grid never shows what the image does not hold.
    if (!SetChannelName(n, t)) return;
    grid_.model().setCell(n, kColName, t);
    TxtChNameGUI->setText(t);
}

// StoreSignalId may return a text other than the typed one, and the box then shows that. When it
// returns nothing, the typed text stays in the box.
void ChannelPanel::TxtSignalGUI_LostFocus() {
    const QString t = TxtSignalGUI->text();
    if (t == ChannelState().editOldText) return;
    const std::optional<QString> shown = StoreSignalId(ChannelState().currentChannel, t);
    if (shown && *shown != t) TxtSignalGUI->setText(*shown);
}

// A commit can refill or disable controls and so move the focus. Counting it as busy keeps the
// resulting focus loss from starting another commit inside this one.
void ChannelPanel::CommitBox(const Row& row) {
    ++busy_;
    (this->*row.commit)();
    --busy_;
}

// Returns true for a key that the box must not see. Enter does not commit here: moving the focus
// on makes the box lose it, and eventFilter commits then. Escape brings back the text from before
// the entry.
bool ChannelPanel::TextBoxKeyPress(const Row& row, QKeyEvent* e) {
    const int key = e->key();
    if (IsEnter(key)) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape) {
        row.box->setText(ChannelState().editOldText);
        return true;
    }
    // Ctrl combinations pass through so that copying and pasting keep working; pasted text is held
    // back by the validator instead.
    if (key == Qt::Key_Backspace || (e->modifiers() & Qt::ControlModifier)) return false;
    const QString text = e->text();
    if (text.isEmpty() || text[0].unicode() < 0x20) return false;  // keys without a character
    for (QChar c : text)
        if (!CharsAdmit(row.chars, c)) return true;
    return false;
}

// Lets the label box take only a bank letter followed by up to three digits. Returning true
// swallows the key.
bool ChannelPanel::LabelKeyPress(QKeyEvent* e) {
    const int key = e->key();
    const QString t = Text1->text();
    if (IsEnter(key)) {
        // Commits before the focus moves on. After "B5" the second commit, on losing the focus,
        // finds channel 133 already current and does not fill the panel again.
        CommitBox(*RowOf(Text1));
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape) {
        Text1->setText(guiChannelOldText_);
        return true;
    }
    if (key == Qt::Key_Backspace || (e->modifiers() & Qt::ControlModifier)) return false;
    const QString text = e->text();
    if (text.isEmpty() || text[0].unicode() < 0x20) return false;
    // A lower-case letter counts as its capital, so it has to be inserted by hand and the original
    // key swallowed.
    const QChar c = text[0].toUpper();
    if (c == QLatin1Char('A') || c == QLatin1Char('B')) {
        // The letter is taken only as the first character: either the box is empty, or the whole
        // label is selected and insert replaces it.
        if (t.isEmpty() || Text1->selectedText() == t) Text1->insert(QString(c));
        return true;
    }
    if (c.isDigit()) {
        const bool labelled = t.startsWith(QLatin1Char('A')) || t.startsWith(QLatin1Char('B'));
        // A digit needs a bank letter before it and room after it: "A12" accepts an 8, but "A128"
        // accepts no more.
        return !(labelled && t.size() < kLabelMaxLength);
    }
    return true;
}

// Routes the events of the controls in rows_. Returning true stops an event here, while passing it
// to the base class lets the control handle it as usual.
bool ChannelPanel::eventFilter(QObject* watched, QEvent* event) {
    const Row* row = RowOf(watched);
    if (!row) return QWidget::eventFilter(watched, event);
    QLineEdit* const box = row->box;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (row->chars == Chars::Label) return LabelKeyPress(e);
            if (box) return TextBoxKeyPress(*row, e);
            // Enter in a list moves on as Tab does; the key then goes to the list as usual.
            if (IsEnter(e->key())) focusNextChild();
            break;
        }
        case QEvent::ShortcutOverride:
            // The window's menu shortcuts come before the box's own editing keys (Ctrl+X is
            // File > Exit, not Cut).
            if (box && menuShortcuts_.Runs(static_cast<QKeyEvent*>(event))) {
                // Leaving the event unaccepted and keeping it from the box lets Qt treat the key
                // as a shortcut. If the box saw the event, it could claim the key for its own
                // editing.
                event->ignore();
                return true;
            }
            break;
        case QEvent::FocusIn:
            // The focus coming back from a pop-up menu, the menu bar or another window finds the
            // box's entry still pending: it keeps the text the box had when the user came to it.
            if (box && box != pendingBox_) {
                // From here until the focus really leaves, the box counts as pending, so a return
                // from a menu neither replaces the text that Escape restores nor selects the text
                // again.
                pendingBox_ = box;
                if (row->chars == Chars::Label)
                    guiChannelOldText_ = box->text();
                else
                    ChannelState().editOldText = box->text();
                // Done after the old text is noted and only on a real arrival, so a selection made
                // during the entry survives a visit to a menu.
                SelectTextOnFocus(box);
            }
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A drop-down, another application or the menu bar taking the focus is no move to
            // another control of the window.
            const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                                reason != Qt::MenuBarFocusReason;
            if (box && leaves) {
                // The entry ends even while busy_ is above zero, so the next arrival notes a fresh
                // old text. The commit itself is left out then, because the panel is in the middle
                // of a fill or another commit.
                if (pendingBox_ == box) pendingBox_ = nullptr;
                if (busy_ == 0) CommitBox(*row);
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// setMaxLength cuts off text that is too long, so the limit never goes below the length of the
// present text: a limit of 3 with "12345" in the box becomes 5.
void ChannelPanel::SetSignalIdMaxLength(int maxLength) {
    TxtSignalGUI->setMaxLength(std::max<int>(maxLength, static_cast<int>(TxtSignalGUI->text().size())));
}

}  // namespace q4
