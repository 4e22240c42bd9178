// The pages of the optional-features dialog: their controls, the bindings of those controls to
// the option tables, and the few rules that join controls (enabling, type switches, key moves).
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/channels/KeyFilter.h"
#include "q4/core/RadioImage.h"
#include "q4/platform/Focus.h"
#include "q4/platform/Twips.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/OptionGrid.h"

namespace q4 {
namespace {

// In the PTT ID boxes the first two lengths apply to the start and end code when the type is not
// DTMF; with DTMF both boxes take seven characters.
constexpr int kMskBotLength = 4, kMskEotLength = 6, kDtmfCodeLength = 7;
constexpr int kFastCallLength = 16;
constexpr int kInhibitLength = 10;
constexpr int kMskCodeLength = 4;
constexpr int kCodeRows = 11;  // header row and ten codes
constexpr int kSelectiveCallIdLength = 3;
constexpr int kCodeSquelchIdLength = 10;
// This and the next two are positions in the combo box lists, so they must change together with
// the order of the entries in the option tables.
constexpr int kMsgModeMessage = 2;
constexpr int kPttTypeDtmf = 1;
constexpr int kDecodeSelectiveCall = 1;

// Every text box of these pages gets its key filter here, which lets SetFilter find and change it
// later.
QLineEdit* MakeBox(QWidget* parent, const QString& keys, bool upperCase, int maxLength) {
    auto* box = new QLineEdit(parent);
    KeyFilter::Install(box, keys, upperCase, maxLength);
    return box;
}

// Changes the rules of a box that already exists. A box without a key filter gets only the new
// length, and its characters stay unrestricted.
void SetFilter(QLineEdit* box, const QString& keys, int maxLength) {
    if (KeyFilter* filter = KeyFilter::Of(box)) {
        filter->SetAllowed(keys);
        filter->SetMaxLength(maxLength);
    } else {
        box->setMaxLength(maxLength);
    }
}

// The whole text is selected when a box gets the focus.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) SelectTextOnFocus(box);
        // Returning false lets the box go on with its own focus handling and lets other filters
        // see the event.
        return false;
    }
};

constexpr char kRemembered[] = "rememberedText";

// The text a box had when it got the focus, kept as a property of the box.
class RememberOnFocus : public QObject {
public:
    using QObject::QObject;
    // Each new focus overwrites the remembered text, so Esc reaches back only to the latest one.
    // Returning to the window also counts as a new focus.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) box->setProperty(kRemembered, box->text());
        return false;
    }
};

void SelectOnFocus(QLineEdit* box) {
    // The box is the filter's parent, so the filter is deleted with it.
    box->installEventFilter(new SelectAllOnFocus(box));
}

// Returns nullptr for a name that is not in the table. The callers on these pages use the result
// at once, so every control name they pass must have a row.
const OptionField* Row(std::span<const OptionField> rows, const char* control) {
    for (const OptionField& r : rows)
        if (qstrcmp(r.control, control) == 0) return &r;
    return nullptr;
}

}  // namespace

// ---- Common Set ---------------------------------------------------------------------------

void FrmOpSign::BuildCommonSet(QFrame* page) {
    // Controls are placed by hand in twips. The widest label is measured first, because the left
    // edge of all boxes depends on it.
    const int labels[] = {1666, 1528, 1728};
    int labelWidth = 0;
    for (int i = 0; i < 3; ++i) {
        LblOPSet[i] = new QLabel(Text(labels[i]), page);
        labelWidth = std::max(labelWidth, LblOPSet[i]->sizeHint().width());
    }
    // The boxes stand at their usual place unless a label of this language is wider.
    const int x = std::max(Twips(1800), Twips(120) + labelWidth + 6);
    for (int i = 0; i < 3; ++i)
        LblOPSet[i]->setGeometry(Twips(120), Twips(240 + 480 * i), labelWidth, Twips(330));
    const char* names[] = {"TxtOPSet(0)", "TxtOPSet(1)"};
    for (int i = 0; i < 2; ++i) {
        const int top = Twips(240 + 480 * i);
        TxtOPSet[i] = MakeBox(page, QStringLiteral("0123456789"), false, 4);
        TxtOPSet[i]->setGeometry(x, top, Twips(855), Twips(330));
        SelectOnFocus(TxtOPSet[i]);
        // The name ties the control to its row in the option table; loading, storing and filling
        // lists all go through this binding.
        binder_.Bind(names[i], TxtOPSet[i]);
        UDOpSetUp[i] = new QToolButton(page);
        UDOpSetUp[i]->setArrowType(Qt::UpArrow);
        // Two arrows of 165 twips stack to the 330 of the box. They start at 840 while the box is
        // 855 wide, so they overlap its edge slightly.
        UDOpSetUp[i]->setGeometry(x + Twips(840), top, Twips(240), Twips(165));
        // Without focus on the arrows, the box keeps it during a click and no editingFinished
        // comes before the step.
        UDOpSetUp[i]->setFocusPolicy(Qt::NoFocus);
        UDOpSetDown[i] = new QToolButton(page);
        UDOpSetDown[i]->setArrowType(Qt::DownArrow);
        UDOpSetDown[i]->setGeometry(x + Twips(840), top + Twips(165), Twips(240), Twips(165));
        UDOpSetDown[i]->setFocusPolicy(Qt::NoFocus);
        connect(UDOpSetUp[i], &QToolButton::clicked, this, [this, i] { UDOpSet_Click(i, true); });
        connect(UDOpSetDown[i], &QToolButton::clicked, this, [this, i] { UDOpSet_Click(i, false); });
        connect(TxtOPSet[i], &QLineEdit::editingFinished, this, [this, i] { TxtOPSet_Validate(i); });
    }
    CboOPSet = new QComboBox(page);
    CboOPSet->setGeometry(x, Twips(1200), Twips(2295), Twips(345));
    binder_.Bind("CboOPSet", CboOPSet);
    ChkOPSet = new QCheckBox(Text(1047), page);
    ChkOPSet->setGeometry(TwipsRect(120, 1680, 2295, 255));
    binder_.Bind("ChkOPSet", ChkOPSet);
    // Needs the combo box to be bound already, so it follows all the Bind calls of this page.
    binder_.FillLists(CommonSetFields());
    // The tab chain begins at the check box, although it stands lowest on the page.
    setTabOrder(ChkOPSet, TxtOPSet[0]);
    setTabOrder(TxtOPSet[0], TxtOPSet[1]);
    setTabOrder(TxtOPSet[1], CboOPSet);

    KeyRule delay;
    // The event filter consumes Enter, so the box never sees it and raises no editingFinished for
    // it. The rule therefore validates the text itself before moving on.
    delay.enter = [this] {
        TxtOPSet_Validate(0);
        FocusNext(TxtOPSet[0]);
    };
    delay.step = [this](bool up) { SetBoxText(TxtOPSet[0], StepDigitDelay(TxtOPSet[0]->text(), up)); };
    SetKeyRule(TxtOPSet[0], delay);
    KeyRule reset;
    reset.enter = [this] {
        TxtOPSet_Validate(1);
        // Enter goes straight to Save and passes over the combo box, which Tab would reach next.
        FocusSave();
    };
    reset.step = [this](bool up) { SetBoxText(TxtOPSet[1], StepAutoReset(TxtOPSet[1]->text(), up)); };
    SetKeyRule(TxtOPSet[1], reset);
}

// Index 0 is the digit delay and index 1 the auto reset; each has its own rule for correcting the
// text.
void FrmOpSign::TxtOPSet_Validate(int index) {
    QLineEdit* box = TxtOPSet[index];
    SetBoxText(box, index == 0 ? ValidateDigitDelay(box->text()) : ValidateAutoReset(box->text()));
}

// The arrow buttons use the Spin functions, which may return no value; the box then keeps its
// text. The arrow keys use the separate Step functions, which always give a text.
void FrmOpSign::UDOpSet_Click(int index, bool up) {
    QLineEdit* box = TxtOPSet[index];
    const std::optional<QString> next =
        index == 0 ? SpinDigitDelay(box->text(), up) : SpinAutoReset(box->text(), up);
    if (next) SetBoxText(box, *next);
}

void FrmOpSign::LoadCommonSet() {
    binder_.Load(CommonSetFields(), RadioView());
}

void FrmOpSign::SaveCommonSet() {
    // Validates again so that storing does not depend on the boxes having lost the focus first.
    for (int i = 0; i < 2; ++i) TxtOPSet_Validate(i);
    binder_.Store(CommonSetFields(), RadioView());
}

// ---- Function Setting and PTT ID Setting ---------------------------------------------------

void FrmOpSign::BuildFunctionSet(QFrame* page) {
    // The shared table supplies the captions here as well as the bindings, so each caption belongs
    // to the same row as its field.
    const std::span<const OptionField> rows = FunctionSetFields();
    // Creates the box, sets the member through the reference and returns it, so that one call can
    // both build a control and place it in a layout.
    auto list = [&](const char* name, QComboBox*& box) {
        box = new QComboBox(page);
        binder_.Bind(name, box);
        return box;
    };
    auto check = [&](const char* name, QCheckBox*& box) {
        box = new QCheckBox(Resolve(Row(rows, name)->label), page);
        binder_.Bind(name, box);
        return box;
    };
    auto label = [&](const char* name) { return new QLabel(Resolve(Row(rows, name)->label), page); };

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // The tables hold the addresses of the members because the boxes do not exist yet; list()
    // creates each one as its row is laid out.
    const std::pair<const char*, QComboBox**> left[] = {
        {"cboSqLevel", &cboSqLevel}, {"cboTot", &cboTot},           {"cboScanModes", &cboScanModes},
        {"CboChord", &CboChord},     {"cboBattSave", &cboBattSave}, {"cboBeepTone", &cboBeepTone}};
    const std::pair<const char*, QComboBox**> right[] = {{"cboRogerTone", &cboRogerTone},
                                                         {"cboLocalRoger", &cboLocalRoger},
                                                         {"cboLamp", &cboLamp},
                                                         {"cboChDis", &cboChDis},
                                                         {"cboCh1", &cboCh1}};
    int r = 0;
    for (const auto& [name, box] : left) {
        grid->addWidget(label(name), r, 0);
        // The row advances only here, after the label was placed, so label and box share a row.
        grid->addWidget(list(name, *box), r++, 1);
    }
    // The second column pair starts again at the top: five lists beside the six on the left.
    r = 0;
    for (const auto& [name, box] : right) {
        grid->addWidget(label(name), r, 2);
        grid->addWidget(list(name, *box), r++, 3);
    }

    auto* vox = new QGroupBox(Text(1253), page);
    auto* voxForm = new QFormLayout(vox);
    voxForm->setContentsMargins(4, 2, 4, 2);
    voxForm->addRow(label("cboVoxLevel"), list("cboVoxLevel", cboVoxLevel));
    voxForm->addRow(label("cboVoxDelay"), list("cboVoxDelay", cboVoxDelay));
    auto* power = new QGroupBox(Text(1443), page);
    auto* powerForm = new QFormLayout(power);
    powerForm->setContentsMargins(4, 2, 4, 2);
    powerForm->addRow(label("cboMsgMode"), list("cboMsgMode", cboMsgMode));
    txtPoweronmsg = MakeBox(power, MessageKeys(), false, kMessageLength);
    SelectOnFocus(txtPoweronmsg);
    binder_.Bind("txtPoweronmsg", txtPoweronmsg);
    powerForm->addRow(new QLabel(Text(1439), power), txtPoweronmsg);

    auto* checks = new QGridLayout;
    checks->setVerticalSpacing(2);
    checks->addWidget(check("chkOp", chkOp), 0, 0, 1, 2);
    checks->addWidget(check("chkRecStop", chkRecStop), 1, 0, 1, 2);
    checks->addWidget(check("ChkRelay", ChkRelay), 2, 0);
    checks->addWidget(check("ChkManual", ChkManual), 2, 1);
    checks->addWidget(check("chkSet(0)", chkSet[0]), 3, 0);
    checks->addWidget(check("chkSet(1)", chkSet[1]), 3, 1);
    // Created and bound but never shown, so its option still takes part in loading and storing
    // with the rest of the table.
    check("ChkTOTPenalty", ChkTOTPenalty)->hide();

    auto* frames = new QHBoxLayout;
    frames->addWidget(vox);
    frames->addWidget(power);
    auto* whole = new QVBoxLayout(page);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(4);
    whole->addLayout(grid);
    whole->addLayout(frames);
    whole->addLayout(checks);
    whole->addStretch();

    // The tab order; Enter moves on along it, except where a rule below sends it elsewhere.
    QWidget* order[] = {cboSqLevel,   cboTot,        cboScanModes,  CboChord,   cboBattSave, cboBeepTone,
                        cboRogerTone, cboLocalRoger, cboLamp,       cboChDis,   cboVoxLevel, cboVoxDelay,
                        cboMsgMode,   txtPoweronmsg, chkOp,         chkRecStop, ChkRelay,    ChkManual,
                        chkSet[0],    chkSet[1],     ChkTOTPenalty, cboCh1};
    // Links each control to the one before it. cboCh1 comes last although it stands in the upper
    // grid.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // Gives every control the same default rule. The calls below replace it for four of them, as a
    // widget keeps only its latest rule.
    for (QWidget* w : order) SetKeyRule(w, {[w] { FocusNext(w); }});
    SetKeyRule(CboChord, {[this] { cboBattSave->setFocus(Qt::TabFocusReason); }});
    // cboCh1 ends the tab chain, so Enter is sent back to the VOX level explicitly.
    SetKeyRule(cboCh1, {[this] { cboVoxLevel->setFocus(Qt::TabFocusReason); }});
    // The third value sets dropTyped: typing a letter cannot pick an entry, while the arrow keys
    // and the mouse still can.
    SetKeyRule(cboMsgMode, {[this] { FocusNext(cboMsgMode); }, {}, true});
    SetKeyRule(txtPoweronmsg, {[this] { chkOp->setFocus(Qt::TabFocusReason); }});
    // activated is raised by the user's choice and not by code setting the index, so loading does
    // not trigger the handler.
    connect(cboMsgMode, &QComboBox::activated, this, &FrmOpSign::cboMsgMode_Click);
}

// Shares the table and the load and save handlers of Function Setting, so this page has none of
// its own. It must be built second, as it completes the bindings for both.
void FrmOpSign::BuildPttId(QFrame* page) {
    const std::span<const OptionField> rows = FunctionSetFields();
    ChkPTTID = new QCheckBox(Resolve(Row(rows, "ChkPTTID")->label), page);
    binder_.Bind("ChkPTTID", ChkPTTID);
    CboPttID = new QComboBox(page);
    binder_.Bind("CboPttID", CboPttID);
    // Both boxes start with the DTMF rules; SetPttBoxLengths replaces these at the first load
    // according to the stored type.
    TxtPtt1 = MakeBox(page, DigitKeys(DigitSet::Dtmf), true, kDtmfCodeLength);
    TxtPtt2 = MakeBox(page, DigitKeys(DigitSet::Dtmf), true, kDtmfCodeLength);
    binder_.Bind("TxtPtt1", TxtPtt1);
    binder_.Bind("TxtPtt2", TxtPtt2);
    for (QLineEdit* box : {TxtPtt1, TxtPtt2}) SelectOnFocus(box);
    auto* form = new QFormLayout;
    form->addRow(ChkPTTID);
    form->addRow(new QLabel(Resolve(Row(rows, "CboPttID")->label), page), CboPttID);
    form->addRow(new QLabel(Text(1661), page), TxtPtt1);
    form->addRow(new QLabel(Text(1662), page), TxtPtt2);
    auto* whole = new QVBoxLayout(page);
    whole->addLayout(form);
    whole->addStretch();
    // Fills the lists of Function Setting too, which BuildFunctionSet left empty, because only now
    // are the controls of the whole table bound.
    binder_.FillLists(rows);

    setTabOrder(ChkPTTID, CboPttID);
    setTabOrder(CboPttID, TxtPtt1);
    setTabOrder(TxtPtt1, TxtPtt2);
    SetKeyRule(ChkPTTID, {[this] { FocusNext(ChkPTTID); }});
    SetKeyRule(CboPttID, {[this] { FocusNext(CboPttID); }});
    SetKeyRule(TxtPtt1, {[this] { FocusNext(TxtPtt1); }});
    // Last control of the page: Enter goes to Save instead of the next control.
    SetKeyRule(TxtPtt2, {[this] { FocusSave(); }});
    connect(CboPttID, &QComboBox::activated, this, &FrmOpSign::CboPttID_Click);
}

// Only the DTMF entry gives both boxes the same rules. Any other choice, also no selection, allows
// four decimal digits in the first and six text characters in the second.
void FrmOpSign::SetPttBoxLengths() {
    if (CboPttID->currentIndex() == kPttTypeDtmf) {
        SetFilter(TxtPtt1, DigitKeys(DigitSet::Dtmf), kDtmfCodeLength);
        SetFilter(TxtPtt2, DigitKeys(DigitSet::Dtmf), kDtmfCodeLength);
    } else {
        SetFilter(TxtPtt1, DigitKeys(DigitSet::Decimal), kMskBotLength);
        SetFilter(TxtPtt2, DigitKeys(DigitSet::Text), kMskEotLength);
    }
}

// A code typed for one type need not fit the other: a DTMF code may have seven characters where
// the other form allows four digits. So a choice by the user applies the new rules and clears both
// boxes.
void FrmOpSign::CboPttID_Click() {
    SetPttBoxLengths();
    SetBoxText(TxtPtt1, {});
    SetBoxText(TxtPtt2, {});
}

void FrmOpSign::ShowMessageFromImage() {
    // Bytes outside 32-122 show as spaces; the image keeps them until Save.
    const OptionField* row = Row(FunctionSetFields(), "txtPoweronmsg");
    binder_.Show(*row, LoadField(*row, RadioView()));
}

// Leaving message mode only disables the box and keeps its text. Choosing message mode, even when
// it was already chosen, shows the text from the image again and so replaces typing that was not
// saved.
void FrmOpSign::cboMsgMode_Click() {
    const bool message = cboMsgMode->currentIndex() == kMsgModeMessage;
    txtPoweronmsg->setEnabled(message);
    if (message) ShowMessageFromImage();
}

void FrmOpSign::LoadFunctionSet() {
    const ImageView image = RadioView();
    // The type decides the boxes' lengths before the codes of its form fill them.
    binder_.Load(FunctionSetThroughPttType(), image);
    SetPttBoxLengths();
    binder_.Load(FunctionSetAfterPttType(), image);
    // Set here as well, because loading the list does not run cboMsgMode_Click.
    txtPoweronmsg->setEnabled(cboMsgMode->currentIndex() == kMsgModeMessage);
}

void FrmOpSign::SaveFunctionSet() {
    // The whole table is stored, including the controls of the PTT ID page.
    binder_.Store(FunctionSetFields(), RadioView());
    // Sent after the store, so a receiver that reads the image finds the new setting.
    emit manualMarkChanged(ChkManual->isChecked());
}

// ---- DTMF and MSK --------------------------------------------------------------------------

void FrmOpSign::NextCodeRow(QTableWidget* grid, int row) {
    // Rows run from 1 to 10. Enter in row 3 goes to row 4 in the code column, and Enter in row 10
    // goes to Save.
    if (row >= kCodeRows - 1)
        FocusSave();
    else
        grid->setCurrentCell(row + 1, 1);
}

// Builds the grid used by both the DTMF and the MSK page. The real headers are hidden and row 0
// carries the captions as fixed cells, so code n stands in row n + 1.
QTableWidget* FrmOpSign::BuildCodeGrid(QWidget* parent, int headerRight) {
    auto* grid = new QTableWidget(kCodeRows, 2, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    auto fixedCell = [&](int row, int col, const QString& text) { SetFixedCell(grid, row, col, text); };
    fixedCell(0, 0, Text(1048));
    fixedCell(0, 1, Text(headerRight));
    for (int r = 1; r < kCodeRows; ++r) {
        // The number shown is one less than the row: row 1 shows 0 and row 10 shows 9.
        fixedCell(r, 0, QString::number(r - 1));
        GridItem(grid, r, 1);
    }
    // Starts on the first code, since row 0 holds only captions.
    grid->setCurrentCell(1, 1);
    return grid;
}

void FrmOpSign::BuildDtmf(QFrame* page) {
    auto* encode = new QGroupBox(Text(1212), page);
    GridDTMF = BuildCodeGrid(encode, 1050);
    // Only the first column gets a width, its caption plus a margin; the code column stretches
    // over the rest.
    GridDTMF->setColumnWidth(0, GridDTMF->fontMetrics().horizontalAdvance(Text(1048)) + 16);
    (new QVBoxLayout(encode))->addWidget(GridDTMF);
    binder_.Bind("GridDTMF", GridDTMF);
    // One editor serves the whole grid, so at most one code cell is being edited at a time.
    TxtDTMF = new FloatingCellEditor(GridDTMF, FloatingCellEditor::Kind::Text);
    TxtDTMF->SetKeyFilter(DigitKeys(DigitSet::Dtmf), true, kFastCallLength);
    connect(TxtDTMF, &FloatingCellEditor::enterCommitted, this,
            [this](int row, int) { NextCodeRow(GridDTMF, row); });
    // Enter pressed on the grid itself moves on just as Enter in the open editor does, so the user
    // can step through codes without editing them.
    connect(TxtDTMF, &FloatingCellEditor::gridEnterPressed, this,
            [this](int row, int) { NextCodeRow(GridDTMF, row); });

    auto* decode = new QGroupBox(Text(1211), page);
    auto* form = new QFormLayout(decode);
    const char* lists[] = {"CboDTMFd(0)", "CboDTMFd(1)", "CboDTMFd(2)"};
    const int listLabels[] = {1516, 1519, 1520};
    for (int i = 0; i < 3; ++i) {
        CboDTMFd[i] = new QComboBox(decode);
        binder_.Bind(lists[i], CboDTMFd[i]);
        form->addRow(new QLabel(Text(listLabels[i]), decode), CboDTMFd[i]);
        // All three lists share the handler. It reads only the first one, so a change in the
        // others leaves the enabling as it was.
        connect(CboDTMFd[i], &QComboBox::activated, this, &FrmOpSign::CboDTMFd_Click);
        SetKeyRule(CboDTMFd[i], {[this, i] { FocusNext(CboDTMFd[i]); }});
    }
    const char* boxes[] = {"TxtDTMFd(0)", "TxtDTMFd(1)"};
    const int boxLabels[] = {1734, 1733};
    for (int i = 0; i < 2; ++i) {
        TxtDTMFd[i] = MakeBox(decode, DigitKeys(DigitSet::Dtmf), true, kInhibitLength);
        binder_.Bind(boxes[i], TxtDTMFd[i]);
        form->addRow(new QLabel(Text(boxLabels[i]), decode), TxtDTMFd[i]);
        SelectOnFocus(TxtDTMFd[i]);
        TxtDTMFd[i]->installEventFilter(this);
    }
    // Esc puts back the text the box had when it got the focus.
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = TxtDTMFd[i];
        // Passes the focus event on, so remembering the text and selecting it both happen on the
        // same focus.
        box->installEventFilter(new RememberOnFocus(box));
        // The second function handles Esc, and the event filter then consumes the key. So Esc in
        // these boxes restores the text and does not close the dialog.
        SetKeyRule(box, {[this, i] {
                             if (i == 0)
                                 FocusNext(TxtDTMFd[0]);
                             else
                                 FocusSave();
                         },
                         [box] { SetBoxText(box, box->property(kRemembered).toString()); }});
    }
    binder_.FillLists(DtmfFields());

    auto* whole = new QHBoxLayout(page);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(encode, 1);
    whole->addWidget(decode, 1);
}

// The second list applies only to selective call and is disabled for any other choice in the
// first.
void FrmOpSign::CboDTMFd_Click() {
    const bool selective = CboDTMFd[0]->currentIndex() == kDecodeSelectiveCall;
    CboDTMFd[1]->setEnabled(selective);
    QPalette grey = CboDTMFd[1]->palette();
    // Only the colours of the disabled state change, so the list looks normal again once it is
    // enabled.
    grey.setColor(QPalette::Disabled, QPalette::Button, QColor(128, 128, 128));
    grey.setColor(QPalette::Disabled, QPalette::Base, QColor(128, 128, 128));
    CboDTMFd[1]->setPalette(grey);
}

void FrmOpSign::LoadDtmfSet() {
    // An open editor is dropped first, so its unfinished text cannot end up in the freshly loaded
    // grid.
    if (TxtDTMF->IsOpen()) TxtDTMF->Cancel();
    binder_.Load(DtmfFields(), RadioView());
    // Loading does not raise activated, so the enabling has to be brought in line by hand.
    CboDTMFd_Click();
}

void FrmOpSign::SaveDtmfSet() {
    binder_.Store(DtmfFields(), RadioView());
    // The length follows the choice just stored: 3 for selective call, 10 for any other entry.
    emit signalIdLengthChanged(CboDTMFd[0]->currentIndex() == kDecodeSelectiveCall ? kSelectiveCallIdLength
                                                                                   : kCodeSquelchIdLength);
}

void FrmOpSign::BuildMsk(QFrame* page) {
    TxtMSK0 = MakeBox(page, QStringLiteral("0123456789E"), true, kMskCodeLength);
    TxtMSK0->setFixedWidth(Twips(855));
    binder_.Bind("TxtMSK(0)", TxtMSK0);
    SelectOnFocus(TxtMSK0);
    // The empty second function is deliberate: because it is set, Esc is consumed here and does
    // not close the dialog. Leaving it out would let the key through.
    SetKeyRule(TxtMSK0, {[this] { FocusNext(TxtMSK0); }, [] {}});
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(Resolve(kTextIdCode), page));
    idRow->addWidget(TxtMSK0);
    idRow->addStretch();

    auto* list = new QGroupBox(Text(1049), page);
    GridMSK = BuildCodeGrid(list, 1049);
    (new QVBoxLayout(list))->addWidget(GridMSK);
    binder_.Bind("GridMSK", GridMSK);
    MskCellEditor = new FloatingCellEditor(GridMSK, FloatingCellEditor::Kind::Text);
    // Cells of the call list take the same characters and length as the own ID above.
    MskCellEditor->SetKeyFilter(QStringLiteral("0123456789E"), true, kMskCodeLength,
                                DigitKeys(DigitSet::Hex));
    // As in the DTMF grid, both ways of pressing Enter lead to the next row, and from the last row
    // to Save.
    connect(MskCellEditor, &FloatingCellEditor::enterCommitted, this,
            [this](int row, int) { NextCodeRow(GridMSK, row); });
    connect(MskCellEditor, &FloatingCellEditor::gridEnterPressed, this,
            [this](int row, int) { NextCodeRow(GridMSK, row); });

    auto* whole = new QVBoxLayout(page);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addLayout(idRow);
    // The list takes all spare height, and the ID row keeps its natural size.
    whole->addWidget(list, 1);
}

void FrmOpSign::LoadMskSet() {
    // Cancelled before the load for the same reason as in LoadDtmfSet: old typing must not reach
    // the new cells.
    if (MskCellEditor->IsOpen()) MskCellEditor->Cancel();
    binder_.Load(MskFields(), RadioView());
}

// One table serves the own ID and the call list, so both are written together.
void FrmOpSign::SaveMskSet() {
    binder_.Store(MskFields(), RadioView());
}

}  // namespace q4
