#include "q4/channels/ChannelPanel.h"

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
#include "q4/platform/Twips.h"

namespace q4 {
namespace {

constexpr int kFrequencyMaxLength = 9;
constexpr int kLabelMaxLength = 4;  // a letter and up to three digits
constexpr int kChannelsPerBank = 128;
constexpr int kScramblerGroups = 8;
constexpr int kDecodeEntries = 8;

constexpr int kTextType = 1709;
constexpr int kTextAutoResponse = 1676;
constexpr int kTextOptionSignal = 1233;
const QString kQtDqtCaption = QStringLiteral("QT/DQT");
const QString kPttIdCaption = QStringLiteral("PTT ID");
const QString kIdCodeCaption = QStringLiteral("ID 代码");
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

QLineEdit* MakeBox(QWidget* parent, const QRect& place, int maxLength, const QString& allowed) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(place);
    box->setMaxLength(maxLength);
    // The key filter covers typing; the validator also holds pasted text to the field's characters.
    if (!allowed.isEmpty())
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), box));
    return box;
}

void SetItemTexts(QComboBox* list, const QStringList& texts) {
    if (list->count() == 0) {
        list->addItems(texts);
        return;
    }
    for (int i = 0; i < texts.size() && i < list->count(); ++i) list->setItemText(i, texts[i]);
}

// The number a text begins with (after any blanks); 0 when it begins with none.
int LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int digits = 0;
    while (digits < t.size() && t[digits].isDigit()) ++digits;
    return digits == 0 ? 0 : t.left(digits).toInt();
}

QString LabelOf(int n) {
    return n <= kChannelsPerBank ? QStringLiteral("A%1").arg(n)
                                 : QStringLiteral("B%1").arg(n - kChannelsPerBank);
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

QStringList SignalTypeListTexts(uint8_t model) {
    QStringList texts{Text(txt::kNone), kMskText};
    if (model == kModelDtmf) texts << kDtmfText;
    if (model == kModelTwoFiveTone) texts << Text(txt::kTwoTone) << Text(txt::kFiveTone);
    return texts;
}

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
    Text1 = MakeBox(FraGUI, TwipsRect(1320, 240, 1440, 420), kLabelMaxLength, {});
    Text1->setAlignment(Qt::AlignCenter);
    TxtChannelGUI = MakeBox(FraGUI, TwipsRect(1320, 255, 1440, 420), 3, {});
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
    TxtChNameGUI =
        MakeBox(FraGUI, TwipsRect(240, 1080, 1935, 420), kChannelNameSize, QStringLiteral("[ -z]*"));
    LblRxFreqGUI = MakeLabel(FraGUI, 240, 1680, 1935);
    TxtRxFreqGUI =
        MakeBox(FraGUI, TwipsRect(240, 1920, 1935, 420), kFrequencyMaxLength, QStringLiteral("[0-9.,]*"));
    LblTxFreqGUI = MakeLabel(FraGUI, 240, 2400, 1935);
    TxtTxFreqGUI =
        MakeBox(FraGUI, TwipsRect(240, 2640, 1935, 420), kFrequencyMaxLength, QStringLiteral("[0-9.,]*"));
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
    LblSCRGroupGUI->hide();
    CboSCRGroupGUI->hide();

    fraSignalGUI = new QGroupBox(FraGUI);
    fraSignalGUI->setGeometry(TwipsRect(6600, 1680, 2655, 1575));
    LblSignalGUI[0] = MakeLabel(fraSignalGUI, 120, 405, 1300);
    CboSignalGUI[0] = MakeList(fraSignalGUI, 1440, 360, 1095);
    LblSignalGUI[2] = MakeLabel(fraSignalGUI, 120, 765, 1300);
    CboSignalGUI[2] = MakeList(fraSignalGUI, 1440, 720, 1095);
    LblSignalGUI[3] = MakeLabel(fraSignalGUI, 120, 1120, 1300);
    CboSignalGUI[1] = MakeList(fraSignalGUI, 1440, 1080, 1095);
    LblSignalGUI[4] = MakeLabel(fraSignalGUI, 120, 760, 2295);
    LblSignalGUI[4]->setText(kIdCodeCaption);
    TxtSignalGUI =
        MakeBox(fraSignalGUI, TwipsRect(120, 1080, 2295, 285), kSignalIdMaxDigits, QStringLiteral("[0-9]*"));
    LblSignalGUI[1] = MakeLabel(fraSignalGUI, 240, 2160);
    TxtSignalGUI->hide();
    LblSignalGUI[1]->hide();

    for (QLineEdit* box : {Text1, TxtRxFreqGUI, TxtTxFreqGUI, TxtChNameGUI, TxtSignalGUI})
        box->installEventFilter(this);
    for (QComboBox* list : {CboScanGUI, CboTxPowerGUI, CboWNGUI, CboBCLGUI, CboPttIDGUI, CboVoxGUI,
                            CboOptionGUI, CboSCRGroupGUI, CboDecodeGUI, CboEncodeGUI}) {
        list->installEventFilter(this);
        connect(list, &QComboBox::activated, this, [this, list] { ListClick(list); });
    }
    for (int i = 0; i < static_cast<int>(CboSignalGUI.size()); ++i) {
        CboSignalGUI[i]->installEventFilter(this);
        connect(CboSignalGUI[i], &QComboBox::activated, this, [this, i] { CboSignalGUI_Click(i); });
    }

    // Change steps: they run for the program's settings too.
    connect(TxtChannelGUI, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int n = static_cast<int>(std::lround(text.toDouble()));
        Text1->setText(LabelOf(n));
        ChannelState().guiLastField = kFieldChannel;
    });
    const std::pair<QLineEdit*, QString> changeSteps[] = {{TxtRxFreqGUI, kFieldRx},
                                                          {TxtTxFreqGUI, kFieldTx},
                                                          {TxtChNameGUI, kFieldName},
                                                          {TxtSignalGUI, kFieldCode}};
    for (const auto& [box, field] : changeSteps)
        connect(box, &QLineEdit::textChanged, this, [name = field] { ChannelState().guiLastField = name; });

    connect(UDChannelUp, &QToolButton::clicked, this,
            [this] { UDChannelGUI_Change(std::min(kChannelCount, ChannelState().currentChannel + 1)); });
    connect(UDChannelDown, &QToolButton::clicked, this,
            [this] { UDChannelGUI_Change(std::max(1, ChannelState().currentChannel - 1)); });
    connect(CmdCloseGUI, &QPushButton::clicked, this, &ChannelPanel::closeRequested);
    connect(CmdClearGUI, &QPushButton::clicked, this, [this] {
        emit clearRequested();
        InitGUI();
    });
}

void ChannelPanel::SetupLists() {
    const QStringList tones = GetToneCodeList();
    for (QComboBox* list : {CboDecodeGUI, CboEncodeGUI}) {
        list->clear();
        list->addItems(tones);
    }
    CboSCRGroupGUI->clear();
    for (int g = 1; g <= kScramblerGroups; ++g) CboSCRGroupGUI->addItem(QString::number(g));
    CboSignalGUI[2]->clear();
    for (int e = 0; e < kDecodeEntries; ++e) CboSignalGUI[2]->addItem(QString::number(e));
}

void ChannelPanel::ApplyLanguage() {
    const std::pair<QLabel*, int> captions[] = {
        {LblChannelGUI, txt::kCh},
        {LblChNameGUI, txt::kChName},
        {LblRxFreqGUI, txt::kRxFreq},
        {LblTxFreqGUI, txt::kTxFreq},
        {LblDecodeGUI, txt::kDecode},
        {LblEncodeGUI, txt::kEncode},
        {lblScanGUI, txt::kScanAdd},
        {LblPowerGUI, txt::kTxPower},
        {LblWNGUI, txt::kWN},
        {LblBCLGUI, txt::kBcl},
        {LblVoxGUI, txt::kVox},
        {LblOptionGUI, txt::kOption},
        {LblSCRGroupGUI, txt::kScrambler},
        {LblSignalGUI[0], kTextType},
        {LblSignalGUI[1], txt::kEncode},
        {LblSignalGUI[2], txt::kDecode},
        {LblSignalGUI[3], kTextAutoResponse},
    };
    for (const auto& [label, id] : captions) label->setText(Text(id));
    LblPttIDGUI->setText(kPttIdCaption);
    fraSignalGUI->setTitle(Text(kTextOptionSignal));
    CmdClearGUI->setText(Text(txt::kClear));
    if (CboDecodeGUI->count() > 0) CboDecodeGUI->setItemText(0, Text(txt::kNone));
    if (CboEncodeGUI->count() > 0) CboEncodeGUI->setItemText(0, Text(txt::kNone));
    const std::pair<QComboBox*, ChannelFieldId> fieldLists[] = {
        {CboScanGUI, ChannelFieldId::ScanAdd},  {CboTxPowerGUI, ChannelFieldId::TxPower},
        {CboWNGUI, ChannelFieldId::Bandwidth},  {CboBCLGUI, ChannelFieldId::Bcl},
        {CboVoxGUI, ChannelFieldId::Vox},       {CboPttIDGUI, ChannelFieldId::PttId},
        {CboOptionGUI, ChannelFieldId::Option}, {CboSignalGUI[1], ChannelFieldId::AutoResponse},
    };
    for (const auto& [list, id] : fieldLists) SetItemTexts(list, FieldChoiceTexts(Field(id)));
    FillSignalTypeList();
}

void ChannelPanel::FillSignalTypeList() {
    QComboBox* list = CboSignalGUI[0];
    list->clear();
    list->addItems(SignalTypeListTexts(ModelCode()));
}

void ChannelPanel::ShowSignalType() {
    const int n = ChannelState().currentChannel;
    if (IsChannelEmpty()) {
        SetListIndex(CboSignalGUI[0], -1);
        return;
    }
    const QString type = FieldText(Field(ChannelFieldId::SignalType), n);
    SetListIndex(CboSignalGUI[0], CboSignalGUI[0]->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool ChannelPanel::IsChannelEmpty() const {
    return grid_.model().isCellEmpty(ChannelState().currentChannel, kColRxFreq);
}

// ---- fill and clear ----------------------------------------------------------------------------

void ChannelPanel::SetListText(QComboBox* list, const QString& text) {
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) SetListIndex(list, at);
}

void ChannelPanel::SetListIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    for (int i = 0; i < static_cast<int>(CboSignalGUI.size()); ++i) {
        if (list == CboSignalGUI[i]) {
            CboSignalGUI_Click(i);
            return;
        }
    }
    ListClick(list);
}

void ChannelPanel::SetFieldsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             TxtTxFreqGUI, TxtChNameGUI, FraQTDQTGUI, CboScanGUI, CboTxPowerGUI, CboWNGUI, CboBCLGUI,
             CboVoxGUI, CboPttIDGUI, CboOptionGUI, CboSCRGroupGUI, fraSignalGUI})
        w->setEnabled(enabled);
}

void ChannelPanel::InitGUI() {
    ++busy_;
    ChannelEditState& state = ChannelState();
    if (state.currentChannel < 1) state.currentChannel = 1;
    const int n = state.currentChannel;
    const ChannelGridModel& cells = grid_.model();
    TxtChannelGUI->setText(QString::number(n));
    TxtRxFreqGUI->setText(cells.cell(n, kColRxFreq));
    if (cells.isCellEmpty(n, kColRxFreq)) {
        ClearGuiPanel();
    } else {
        SetFieldsEnabled(true);
        SetListText(CboDecodeGUI, cells.cell(n, kColDecode));
        TxtTxFreqGUI->setText(cells.cell(n, kColTxFreq));
        if (cells.isCellEmpty(n, kColTxFreq)) {
            CboEncodeGUI->setEnabled(false);
            SetListIndex(CboEncodeGUI, -1);
        } else {
            CboEncodeGUI->setEnabled(true);
            SetListText(CboEncodeGUI, cells.cell(n, kColEncode));
        }
        SetListText(CboTxPowerGUI, cells.cell(n, kColTxPower));
        SetListText(CboScanGUI, cells.cell(n, kColScanAdd));
        SetListText(CboWNGUI, cells.cell(n, kColWideNarrow));
        TxtChNameGUI->setText(cells.cell(n, kColName));
        const auto rec = ChannelRecordBytes(n);
        SetListText(CboBCLGUI, FieldText(Field(ChannelFieldId::Bcl), n));
        SetListText(CboVoxGUI, FieldText(Field(ChannelFieldId::Vox), n));
        const ChannelField& pttId = Field(ChannelFieldId::PttId);
        SetListIndex(CboPttIDGUI, rec[pttId.byte] >> pttId.shift & ((1 << pttId.width) - 1));
        SetListText(CboOptionGUI, FieldText(Field(ChannelFieldId::Option), n));
        SetListText(CboSCRGroupGUI, FieldText(Field(ChannelFieldId::ScramblerGroup), n));

        TxtSignalGUI->setMaxLength(SignalIdMaxLength());
        if (const std::optional<QString> code = AcceptedSignalId(n)) {
            TxtSignalGUI->setText(*code);
        } else {
            TxtSignalGUI->setText(kDefaultSignalId);
            TxtSignalGUI_LostFocus();
        }
        const ChannelField& autoResponse = Field(ChannelFieldId::AutoResponse);
        SetListIndex(CboSignalGUI[1], rec[autoResponse.byte] >> autoResponse.shift & 1);
        const ChannelField& decodeEntry = Field(ChannelFieldId::DecodeEntry);
        SetListIndex(CboSignalGUI[2],
                     rec[decodeEntry.byte] >> decodeEntry.shift & ((1 << decodeEntry.width) - 1));
        const QString type = FieldText(Field(ChannelFieldId::SignalType), n);
        SetListIndex(CboSignalGUI[0], 0);
        const int offered = CboSignalGUI[0]->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (offered > 0) SetListIndex(CboSignalGUI[0], offered);
    }
    TxtRxFreqGUI->selectAll();
    state.editOldText = TxtRxFreqGUI->text();
    --busy_;
}

void ChannelPanel::ClearGuiPanel() {
    ++busy_;
    SetFieldsEnabled(false);
    TxtTxFreqGUI->setText({});
    TxtChNameGUI->setText({});
    for (QComboBox* list :
         {CboDecodeGUI, CboEncodeGUI, CboScanGUI, CboTxPowerGUI, CboWNGUI, CboBCLGUI, CboVoxGUI, CboPttIDGUI,
          CboOptionGUI, CboSCRGroupGUI, CboSignalGUI[0], CboSignalGUI[1], CboSignalGUI[2]})
        SetListIndex(list, -1);
    TxtSignalGUI->setText({});
    --busy_;
}

// ---- list steps --------------------------------------------------------------------------------

void ChannelPanel::ListClick(QComboBox* list) {
    const QString t = list->currentText();
    if (list->currentIndex() < 0 || t.isEmpty()) return;
    const int n = ChannelState().currentChannel;
    ChannelGridModel& cells = grid_.model();
    if (list == CboDecodeGUI || list == CboEncodeGUI) {
        const bool decode = list == CboDecodeGUI;
        EncodeToneCode(n, t, decode ? ToneSlot::Decode : ToneSlot::Encode);
        cells.setCell(n, decode ? kColDecode : kColEncode, t);
        return;
    }
    const std::pair<QComboBox*, int> columns[] = {
        {CboTxPowerGUI, kColTxPower}, {CboScanGUI, kColScanAdd},       {CboWNGUI, kColWideNarrow},
        {CboBCLGUI, kColBcl},         {CboPttIDGUI, kColPttId},        {CboVoxGUI, kColVox},
        {CboOptionGUI, kColOption},   {CboSCRGroupGUI, kColScrambler},
    };
    for (const auto& [l, column] : columns) {
        if (l != list) continue;
        if (const ChannelField* field = FieldOfColumn(column)) WriteFieldText(*field, n, t);
        cells.setCell(n, column, t);
        return;
    }
}

void ChannelPanel::CboSignalGUI_Click(int index) {
    QComboBox* list = CboSignalGUI[index];
    const int position = list->currentIndex();
    const int n = ChannelState().currentChannel;
    if (index == 1 || index == 2) {
        if (position < 0) return;
        const ChannelFieldId id = index == 1 ? ChannelFieldId::AutoResponse : ChannelFieldId::DecodeEntry;
        WriteFieldValue(Field(id), n, static_cast<uint8_t>(position));
        return;
    }
    const QString t = position < 0 ? QString() : list->currentText();
    if (t.isEmpty()) {
        ShowSignalControls(false, false, false);
        return;
    }
    if (!WriteFieldText(Field(ChannelFieldId::SignalType), n, t)) return;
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
    const QString& field = ChannelState().guiLastField;
    if (field == kFieldChannel)
        TxtChannelGUI_LostFocus();
    else if (field == kFieldRx)
        TxtRxFreqGUI_LostFocus();
    else if (field == kFieldTx)
        TxtTxFreqGUI_LostFocus();
    else if (field == kFieldName)
        TxtChNameGUI_LostFocus();
    else if (field == kFieldCode)
        TxtSignalGUI_LostFocus();
}

void ChannelPanel::Text1_LostFocus() {
    const QString t = Text1->text();
    if (t.size() < 2) {
        Text1->setText(guiChannelOldText_);
        return;
    }
    const int k = std::clamp(LeadingNumber(t.mid(1, 3)), 1, kChannelsPerBank);
    const bool bankA = t[0] == QLatin1Char('A');
    Text1->setText(QStringLiteral("%1%2").arg(bankA ? QLatin1Char('A') : QLatin1Char('B')).arg(k));
    TxtChannelGUI->setText(QString::number(bankA ? k : k + kChannelsPerBank));
    TxtChannelGUI_LostFocus();
}

void ChannelPanel::TxtChannelGUI_LostFocus() {
    const int n = std::clamp(LeadingNumber(TxtChannelGUI->text()), 1, kChannelCount);
    // The up-down follows the channel shown, so only another channel moves the panel.
    if (n != ChannelState().currentChannel) UDChannelGUI_Change(n);
}

void ChannelPanel::UDChannelGUI_Change(int n) {
    ChannelState().currentChannel = std::clamp(n, 1, kChannelCount);
    InitGUI();
}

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
    grid_.ApplyTxFrequency(t);
    TxtTxFreqGUI->setText(t);
    if (t.isEmpty()) {
        CboEncodeGUI->setEnabled(false);
        SetListIndex(CboEncodeGUI, -1);
    } else {
        CboEncodeGUI->setEnabled(true);
        SetListText(CboEncodeGUI, grid_.model().cell(ChannelState().currentChannel, kColEncode));
    }
}

void ChannelPanel::TxtChNameGUI_LostFocus() {
    const QString t = TxtChNameGUI->text();
    if (t == ChannelState().editOldText || IsChannelEmpty()) return;
    const int n = ChannelState().currentChannel;
    // Only a valid name is stored, so the grid never shows what the image does not hold.
    if (!SetChannelName(n, t)) return;
    grid_.model().setCell(n, kColName, t);
    TxtChNameGUI->setText(t);
}

void ChannelPanel::TxtSignalGUI_LostFocus() {
    const QString t = TxtSignalGUI->text();
    if (t == ChannelState().editOldText) return;
    const std::optional<QString> shown = StoreSignalId(ChannelState().currentChannel, t);
    if (shown && *shown != t) TxtSignalGUI->setText(*shown);
}

void ChannelPanel::CommitBox(QLineEdit* box) {
    ++busy_;
    if (box == Text1)
        Text1_LostFocus();
    else if (box == TxtRxFreqGUI)
        TxtRxFreqGUI_LostFocus();
    else if (box == TxtTxFreqGUI)
        TxtTxFreqGUI_LostFocus();
    else if (box == TxtChNameGUI)
        TxtChNameGUI_LostFocus();
    else if (box == TxtSignalGUI)
        TxtSignalGUI_LostFocus();
    --busy_;
}

bool ChannelPanel::TextBoxKeyPress(QLineEdit* box, QKeyEvent* e) {
    const int key = e->key();
    if (IsEnter(key)) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape) {
        box->setText(ChannelState().editOldText);
        return true;
    }
    if (key == Qt::Key_Backspace || (e->modifiers() & Qt::ControlModifier)) return false;
    const QString text = e->text();
    if (text.isEmpty() || text[0].unicode() < 0x20) return false;  // keys without a character
    for (QChar c : text) {
        const bool ok = box == TxtChNameGUI   ? c.unicode() >= kNameCharMin && c.unicode() <= kNameCharMax
                        : box == TxtSignalGUI ? c.isDigit()
                                              : c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',');
        if (!ok) return true;
    }
    return false;
}

bool ChannelPanel::LabelKeyPress(QKeyEvent* e) {
    const int key = e->key();
    const QString t = Text1->text();
    if (IsEnter(key)) {
        CommitBox(Text1);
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
    const QChar c = text[0].toUpper();
    if (c == QLatin1Char('A') || c == QLatin1Char('B')) {
        if (t.isEmpty() || Text1->selectedText() == t) Text1->insert(QString(c));
        return true;
    }
    if (c.isDigit()) {
        const bool labelled = t.startsWith(QLatin1Char('A')) || t.startsWith(QLatin1Char('B'));
        return !(labelled && t.size() < kLabelMaxLength);
    }
    return true;
}

bool ChannelPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    auto* list = qobject_cast<QComboBox*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (box == Text1) return LabelKeyPress(e);
            if (box) return TextBoxKeyPress(box, e);
            // Enter in a list moves on as Tab does; the key then goes to the list as usual.
            if (list && IsEnter(e->key())) focusNextChild();
            break;
        }
        case QEvent::FocusIn:
            if (box) {
                if (box == Text1)
                    guiChannelOldText_ = box->text();
                else
                    ChannelState().editOldText = box->text();
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            }
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A drop-down, another application or the menu bar taking the focus is no move to
            // another control of the window.
            const bool leaves = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                                reason != Qt::MenuBarFocusReason;
            if (box && leaves && busy_ == 0) CommitBox(box);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void ChannelPanel::SetSignalIdMaxLength(int maxLength) {
    TxtSignalGUI->setMaxLength(std::max<int>(maxLength, static_cast<int>(TxtSignalGUI->text().size())));
}

}  // namespace q4
