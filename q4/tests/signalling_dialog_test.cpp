/*
 * Drives the FrmOpSign options dialog through real Qt widgets and checks the radio image bytes it
 * loads and saves. A typical test pokes bytes into the global image, opens the dialog, which also
 * takes a baseline copy, edits controls, saves, and compares the resulting Diff of address to old
 * and new byte with the one expected. The image outlives the dialog, so differences can still be
 * read after closing. Opening must come after poking, because controls are filled from the image
 * and the baseline must already hold the poked bytes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/OptionFields.h"
#include "q4/tests/ImageDiff.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4 {
namespace {

using test::Changes;
using test::Diff;
using test::Writes;

// The dialog over the default image. The baseline is the image after one Save, so a diff shows
// only what a test's own edit changed.
class OptionsDialogTest : public ::testing::Test {
public:
    // The extra open, save and close rewrites the bytes that a first Save normalises, such as the
    // 0xFF message bytes that become spaces, so they do not turn up in later diffs.
    void SetUp() override {
        SetLanguageIndex(0);
        ModelCode() = kModelSimple;
        LoadDefaultImage();
        Open();
        dialog->CmdOps_Click(0);
        Close();
    }
    void TearDown() override { Close(); }

    // Replaces any dialog still open. The new one is constructed before the old one is destroyed,
    // so without a prior Close() both exist for a moment.
    void Open() {
        dialog = std::make_unique<FrmOpSign>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Focus checks and key handling need an active window. A failed ASSERT here returns only
        // from Open(); the calling test carries on with the old baseline.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Taken after the dialog is shown, so Changed() cannot reveal a write made while opening.
        // The default image test keeps its own earlier copy for that.
        before = RadioImage();
    }
    void Close() { dialog.reset(); }
    void Save() { dialog->CmdOps_Click(0); }
    // Compares the live image with the last baseline, not with the last Save, so an edit that is
    // saved and then undone and saved again gives an empty Diff.
    Diff Changed() const { return Changes(before, RadioImage()); }
    void Page(const char* key) { dialog->SelectNode(QString::fromLatin1(key)); }
    // Sends keys as a user would, so the control's own filtering applies. Events are processed
    // first so that focus handling has finished before the first key. Existing text is not
    // cleared; callers select it when they want it replaced.
    void Type(QWidget* w, const QString& text) {
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w, text);
    }
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so it is emitted
    // by hand to run the handlers connected to it.
    void Choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Writes consecutive bytes starting at addr, straight into the live image. A dialog that is
    // already open does not take part in this.
    void Poke(int addr, std::initializer_list<int> bytes) {
        for (int b : bytes) RadioImage()[addr++] = static_cast<uint8_t>(b);
    }

    // One row of a table-driven edit test. An empty expected Diff states that the edit must leave
    // the saved image as it was.
    struct EditCase {
        const char* name;
        std::function<void(OptionsDialogTest&, FrmOpSign&)> edit;
        Diff expected;
    };
    // Each edit, made on the default image after one Save, changes exactly its bytes at the next
    // Save. `model`, where given, is the model the dialog opens for.
    void ExpectEditsChangeExactly(std::span<const EditCase> cases, std::optional<uint8_t> model = {}) {
        for (const EditCase& c : cases) {
            // Reloading for each case keeps the rows independent, so none inherits bytes saved by
            // the one before it.
            LoadDefaultImage();
            if (model) ModelCode() = *model;
            Open();
            Save();
            // Replaces the baseline taken by Open(), which predates the normalising Save. Without
            // this, bytes such as 0xE5A going from 0xFF to 0x00 would appear in every row's Diff.
            before = RadioImage();
            c.edit(*this, *dialog);
            Save();
            EXPECT_EQ(Changed(), c.expected) << c.name;
            Close();
        }
    }

    test::ScriptedDialogs dialogs;
    std::unique_ptr<FrmOpSign> dialog;
    // Baseline for Changed(). Each successful Open() overwrites it, and some tests set it again
    // later.
    ImageBytes before{};
};

TEST_F(OptionsDialogTest, TreeFollowsTheModel) {
    struct Case {
        uint8_t model;
        QStringList signalNodes;
    };
    const Case cases[] = {
        {'0', {"Common Set", "MSK"}},
        {'7', {"Common Set", "MSK"}},
        {'1', {"Common Set", "MSK", "DTMF"}},
        {'2', {"Common Set", "MSK", "2-Tone", "5-Tone"}},
    };
    for (const Case& c : cases) {
        ModelCode() = c.model;
        Open();
        QTreeWidget* tree = dialog->TreeOPS;
        // An ASSERT rather than an EXPECT, because the lines below dereference both top-level
        // items.
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("MainSet"));
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Function Setting"));
        EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("PTT ID Setting"));
        EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Option Signal"));
        QStringList shown;
        for (int i = 0; i < tree->topLevelItem(1)->childCount(); ++i)
            shown << tree->topLevelItem(1)->child(i)->text(0);
        // The whole list is compared, so a missing node, an extra node or a changed order fails.
        // The model is a character code and prints as its digit.
        EXPECT_EQ(shown, c.signalNodes) << c.model;
    }
}

TEST_F(OptionsDialogTest, OpensOnFunctionSettingAndBranchNodesSelectTheirFirstPage) {
    Open();
    EXPECT_EQ(dialog->ShownPage, FrmOpSign::kFunction);
    EXPECT_EQ(dialog->FraOPS->title(), QStringLiteral("Function Setting"));
    for (QPushButton* b : dialog->CmdOps) EXPECT_TRUE(b->isVisible());
    struct Case {
        const char* key;
        int page;
        const char* selected;
        const char* title;
    };
    // "C" comes first because the dialog already opens on the function page; starting with "B"
    // would pass even if selecting a branch did nothing. Branch keys land on the first child, so
    // "C" selects Common Set.
    const Case cases[] = {
        {"C", FrmOpSign::kCommonSet, "Common Set", "Common Set"},
        {"B", FrmOpSign::kFunction, "Function Setting", "Function Setting"},
        {"B1", FrmOpSign::kPttId, "PTT ID Setting", "PTT ID Setting"},
        {"C2", FrmOpSign::kMsk, "MSK", "MSK"},
    };
    for (const Case& c : cases) {
        Page(c.key);
        EXPECT_EQ(dialog->ShownPage, c.page) << c.key;
        EXPECT_EQ(dialog->TreeOPS->currentItem()->text(0), QString::fromLatin1(c.selected));
        EXPECT_EQ(dialog->FraOPS->title(), QString::fromLatin1(c.title));
        // Exactly one page frame may be visible, so this also catches an old page left showing
        // underneath the new one.
        for (int i = 0; i < FrmOpSign::kPageCount; ++i) EXPECT_EQ(dialog->FraOp[i]->isVisible(), i == c.page);
    }
}

TEST_F(OptionsDialogTest, DefaultImageOpenCloseSaveAndSaveAgain) {
    // Undoes the Save made in SetUp, since this test is about what the first Save does to an
    // untouched default image.
    LoadDefaultImage();
    const ImageBytes fresh = RadioImage();
    Open();
    EXPECT_EQ(dialog->cboVoxDelay->currentText(), QStringLiteral("1sec"));  // 0x836 = 0x03
    Close();
    EXPECT_EQ(RadioImage(), fresh) << "opening and closing wrote the image";
    Open();
    Save();
    // The first Save turns seven unset message bytes into spaces. The length bytes at 0xE5A and
    // 0xE65 become 0 because both inhibit codes are empty.
    Diff expected =
        Writes(0x840, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    expected[0xE5A] = {0xFF, 0x00};
    expected[0xE65] = {0xFF, 0x00};
    EXPECT_EQ(Changes(fresh, RadioImage()), expected);
    const ImageBytes once = RadioImage();
    // Saving must be idempotent: what the first Save wrote has to load and store again as the same
    // bytes.
    Save();
    EXPECT_EQ(RadioImage(), once);
}

TEST_F(OptionsDialogTest, CommonSetLoadsAndSaves) {
    struct Case {
        int addr;
        int stored;
        const char* shown;
        int saved;
    };
    // The delay at 0xD21 is 100 plus ten times the byte, shown in steps of 50: 0x07 means 170,
    // shows as 150 and is saved as 0x05. Bytes above 0x5A (1000) fall back to 400, stored as 0x1E.
    // At 0xD20, values above 15 fall back to 10. The three modes at 0x83A are saved as different
    // bytes from the ones loaded here.
    const Case cases[] = {
        {0xD21, 0x1E, "400", 0x1E},
        {0xD21, 0x00, "100", 0x00},
        {0xD21, 0x5A, "1000", 0x5A},
        {0xD21, 0x07, "150", 0x05},
        {0xD21, 0x5F, "400", 0x1E},
        {0xD21, 0xFF, "400", 0x1E},
        {0xD20, 0x00, "Off", 0x00},
        {0xD20, 0x0F, "15", 0x0F},
        {0xD20, 0x10, "10", 0x0A},
        {0xD20, 0xFF, "10", 0x0A},
        {0x83A, 0x00, "Normal", 0xFF},
        {0x83A, 0x80, "Transceiver Inhibit", 0x55},
        {0x83A, 0xC0, "Transmit Inhit", 0xAA},
    };
    for (const Case& c : cases) {
        Poke(c.addr, {c.stored});
        Open();
        const QString shown = c.addr == 0xD21   ? dialog->TxtOPSet[0]->text()
                              : c.addr == 0xD20 ? dialog->TxtOPSet[1]->text()
                                                : dialog->CboOPSet->currentText();
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << std::hex << c.addr << " " << c.stored;
        Save();
        Diff expected;
        // A Diff holds only bytes that changed, so a value that survives the round trip must add
        // no entry.
        if (c.saved != c.stored) expected[c.addr] = {c.stored, c.saved};
        EXPECT_EQ(Changed(), expected) << std::hex << c.addr << " " << c.stored;
        Close();
    }
}

TEST_F(OptionsDialogTest, CommonSetBoxesTypingArrowsAndUpDown) {
    Open();
    Page("C0");
    QLineEdit* delay = dialog->TxtOPSet[0];
    QLineEdit* reset = dialog->TxtOPSet[1];
    struct Typed {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    };
    // Values are clamped to the box's range and the delay is rounded down to a step of 50, so 437
    // gives 400 and not the nearer 450. An empty reset box means Off. "007" is within range and
    // keeps its spelling.
    const Typed typed[] = {{delay, "2000", "1000"}, {delay, "90", "100"}, {delay, "437", "400"},
                           {reset, "0", "Off"},     {reset, "", "Off"},   {reset, "99", "15"},
                           {reset, "007", "007"}};
    for (const Typed& t : typed) {
        t.box->setFocus();
        QApplication::processEvents();
        t.box->selectAll();
        // Empties the box even for the row that types nothing, which is how the empty input is
        // tested.
        QTest::keyClick(t.box, Qt::Key_Backspace);
        QTest::keyClicks(t.box, QString::fromLatin1(t.typed));
        // The typed value is corrected when the box loses focus, so focus has to move before the
        // text is checked.
        dialog->CboOPSet->setFocus();
        EXPECT_EQ(t.box->text(), QString::fromLatin1(t.shown)) << t.typed;
    }
    Save();
    // The last row left "007" in the reset box, and it is stored as the number 7.
    EXPECT_EQ(RadioImage()[0xD20], 7);

    struct Arrow {
        QLineEdit* box;
        const char* from;
        Qt::Key key;
        const char* to;
    };
    // The arrow keys run through the list and wrap at both ends: Down from the lowest delay, 100,
    // goes to 1000, and Up from 1000 goes back to 100.
    const Arrow arrows[] = {{delay, "100", Qt::Key_Down, "1000"},
                            {delay, "1000", Qt::Key_Up, "100"},
                            {reset, "Off", Qt::Key_Down, "15"},
                            {reset, "15", Qt::Key_Up, "Off"}};
    for (const Arrow& a : arrows) {
        a.box->setText(QString::fromLatin1(a.from));
        a.box->setFocus();
        QTest::keyClick(a.box, a.key);
        EXPECT_EQ(a.box->text(), QString::fromLatin1(a.to)) << a.from;
    }

    struct Spin {
        int index;
        const char* from;
        bool up;
        const char* to;
    };
    // Unlike the arrow keys, the up and down buttons stop at the ends: 1000 stays 1000 and Off
    // stays Off. The index picks a box together with its own pair of buttons.
    const Spin spins[] = {
        {0, "400", true, "450"}, {0, "1000", true, "1000"}, {1, "1", false, "Off"}, {1, "Off", false, "Off"}};
    for (const Spin& s : spins) {
        dialog->TxtOPSet[s.index]->setText(QString::fromLatin1(s.from));
        QTest::mouseClick(s.up ? dialog->UDOpSetUp[s.index] : dialog->UDOpSetDown[s.index], Qt::LeftButton);
        EXPECT_EQ(dialog->TxtOPSet[s.index]->text(), QString::fromLatin1(s.to)) << s.from;
    }

    reset->setFocus();
    // Return moves on to the Save button and must not close the dialog, as a dialog's default key
    // handling might.
    QTest::keyClick(reset, Qt::Key_Return);
    EXPECT_TRUE(dialog->CmdOps[0]->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(OptionsDialogTest, SideToneChangesOnlyItsBit) {
    Open();
    Page("C0");
    QTest::mouseClick(dialog->ChkOPSet, Qt::LeftButton);
    Save();
    // Only bit 0x20 is added: 0x81 becomes 0xA1, and the other settings sharing this byte must
    // survive.
    EXPECT_EQ(Changed(), (Diff{{0x832, {0x81, 0xA1}}}));
    QTest::mouseClick(dialog->ChkOPSet, Qt::LeftButton);
    Save();
    EXPECT_TRUE(Changed().empty());
}

TEST_F(OptionsDialogTest, FunctionSettingLoads) {
    Poke(0x834, {0x0A});
    Poke(0x835, {0x0A});
    Poke(0x830, {0xC0});
    // The byte packs two list indexes: the delay in the high nibble and the level in the low one.
    // 0x23 is therefore delay index 2 and level index 3, which shows as "4".
    Poke(0x836, {0x23});
    Open();
    EXPECT_EQ(dialog->cboSqLevel->currentText(), QStringLiteral("5"));
    EXPECT_EQ(dialog->cboTot->currentText(), QStringLiteral("Off"));
    EXPECT_EQ(dialog->cboScanModes->currentText(), QStringLiteral("Time"));
    EXPECT_EQ(dialog->cboVoxLevel->currentText(), QStringLiteral("4"));
    EXPECT_EQ(dialog->cboVoxDelay->currentIndex(), 2);
}

TEST_F(OptionsDialogTest, FunctionSettingEditsChangeExactlyTheirBytes) {
    // In the first row, level index 7 and delay index 3 combine to 0x37. The "alarm delay 2" row
    // expects no change because 0xD27 already holds 0x02, while choosing 3 changes it.
    const EditCase cases[] = {
        {"vox 8 / 4sec",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             t.Choose(d.cboVoxLevel, 7);
             t.Choose(d.cboVoxDelay, 3);
         },
         {{0x836, {0x03, 0x37}}}},
        {"alarm delay 2", [](OptionsDialogTest& t, FrmOpSign& d) { t.Choose(d.cboCh1, 2); }, {}},
        {"alarm delay 3",
         [](OptionsDialogTest& t, FrmOpSign& d) { t.Choose(d.cboCh1, 3); },
         {{0xD27, {0x02, 0x03}}}},
        {"DTMF BOT 1*#",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             // The type must be chosen before typing, because switching it empties the code box.
             // DTMF sets bit 0x10 at 0x832, turning 0x81 into 0x91, and sends the code to 0xD90
             // instead of 0xDA0.
             t.Choose(d.CboPttID, 1);
             t.Type(d.TxtPtt1, QStringLiteral("1*#"));
         },
         [] {
             Diff d{{0x832, {0x81, 0x91}}};
             // Codes are stored one digit per byte as values, not characters, with * as 0x0E and #
             // as 0x0F. The MSK EOT field is different: it holds upper-case ASCII, so "ab1"
             // becomes 41 42 31.
             d[0xD90] = {0xFF, 0x01};
             d[0xD91] = {0xFF, 0x0E};
             d[0xD92] = {0xFF, 0x0F};
             return d;
         }()},
        {"MSK EOT ab1", [](OptionsDialogTest& t, FrmOpSign& d) { t.Type(d.TxtPtt2, QStringLiteral("ab1")); },
         Writes(0xDA8, {0xFF, 0xFF, 0xFF}, {0x41, 0x42, 0x31})},
        {"MSK BOT 12", [](OptionsDialogTest& t, FrmOpSign& d) { t.Type(d.TxtPtt1, QStringLiteral("12")); },
         Writes(0xDA0, {0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x02, 0xFF, 0xFF})},
        {"message HI",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             t.Choose(d.cboMsgMode, 2);
             // The box already holds seven spaces, so they are selected for the typing to replace
             // them. "HI" then changes two bytes and the rest stay padded with spaces.
             d.txtPoweronmsg->selectAll();
             t.Type(d.txtPoweronmsg, QStringLiteral("HI"));
         },
         [] {
             Diff d = Writes(0x840, {0x20, 0x20}, {0x48, 0x49});
             // Message mode index 2 sets the top bit of 0x833, so 0x38 becomes 0xB8.
             d[0x833] = {0x38, 0xB8};
             return d;
         }()},
        {"manual off",
         [](OptionsDialogTest&, FrmOpSign& d) { d.ChkManual->click(); },
         {{0x831, {0x17, 0x07}}}},
    };
    ExpectEditsChangeExactly(cases);
    // None of the edits may bring up a message; the scripted dialogs record the texts that are
    // shown.
    EXPECT_EQ(dialogs.shownTexts.size(), 0);
}

TEST_F(OptionsDialogTest, PttIdCodesLoadAndTypeSwitch) {
    Poke(0x832, {0x91});  // DTMF form
    // A 0xFF inside a code is skipped rather than ending it, so 01 FF 02 loads as "12".
    Poke(0xD90, {0x01, 0xFF, 0x02, 0xFF, 0xFF, 0xFF, 0xFF});
    Poke(0xDA0, {0x01, 0x02, 0x03, 0x04});
    Poke(0xDA8, {0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF});
    Open();
    EXPECT_EQ(dialog->TxtPtt1->text(), QStringLiteral("12"));
    before = RadioImage();
    // Switching to MSK and back discards the code shown and does not reload either form. The
    // following Save therefore clears the DTMF bytes, although the type ends where it began.
    dialog->CboPttID->setCurrentIndex(0);
    dialog->CboPttID_Click();
    EXPECT_EQ(dialog->TxtPtt1->text(), QString());
    dialog->CboPttID->setCurrentIndex(1);
    dialog->CboPttID_Click();
    Save();
    Diff expected = Writes(0xD90, {0x01, 0xFF, 0x02}, {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Changed(), expected);  // the MSK form at 0xDA0-0xDAD stays
}

TEST_F(OptionsDialogTest, MessageBytesOutsideTheRangeShowAsSpacesAndAreWrittenOnlyBySave) {
    Poke(0x833, {0xB8});  // message mode MSG
    // 0x1F and 0x7B are unshowable like 0xFF and appear as spaces, one per byte, so the letters
    // keep their positions.
    Poke(0x840, {0x48, 0xFF, 0x7B, 0x1F, 0x49, 0x20, 0x20});
    Open();
    EXPECT_EQ(dialog->txtPoweronmsg->text(), QStringLiteral("H   I  "));
    EXPECT_TRUE(dialog->txtPoweronmsg->isEnabled());
    dialog->CmdOps_Click(1);  // Reset
    EXPECT_EQ(Changed(), Diff{});
    Close();
    EXPECT_EQ(Changed(), Diff{});
    Open();
    Save();
    // The open and close above left the odd bytes alone; only Save replaces the three of them with
    // the spaces shown.
    EXPECT_EQ(Changed(), Writes(0x841, {0xFF, 0x7B, 0x1F}, {0x20, 0x20, 0x20}));
}

TEST_F(OptionsDialogTest, EnterRulesOfTheFunctionPage) {
    Open();
    dialog->cboCh1->setFocus();
    QTest::keyClick(dialog->cboCh1, Qt::Key_Return);
    EXPECT_TRUE(dialog->cboVoxLevel->hasFocus());
    dialog->CboChord->setFocus();
    QTest::keyClick(dialog->CboChord, Qt::Key_Return);
    EXPECT_TRUE(dialog->cboBattSave->hasFocus());
    dialog->cboSqLevel->setFocus();
    QTest::keyClick(dialog->cboSqLevel, Qt::Key_Return);
    EXPECT_TRUE(dialog->cboTot->hasFocus());
    const int mode = dialog->cboMsgMode->currentIndex();
    dialog->cboMsgMode->setFocus();
    // A Qt combo box normally jumps to an entry starting with the typed letter, which would change
    // the mode here without the user opening the list.
    QTest::keyClicks(dialog->cboMsgMode, QStringLiteral("M"));
    EXPECT_EQ(dialog->cboMsgMode->currentIndex(), mode);
    EXPECT_TRUE(dialog->isVisible());
}

// Buttons are addressed by index: 0 saves, 1 resets and 2 closes. Edits are made on two top-level
// branches to show that Reset reloads pages that are not on view.
TEST_F(OptionsDialogTest, CloseAndResetKeepTheImageAndRestoreEveryPage) {
    Open();
    Choose(dialog->cboSqLevel, 9);
    Page("C0");
    dialog->TxtOPSet[0]->setText(QStringLiteral("900"));
    dialog->CboDTMFd[2]->setCurrentIndex(3);
    dialog->CmdOps_Click(1);
    // Reset reloads the values but leaves the user on the page being shown.
    EXPECT_EQ(dialog->ShownPage, FrmOpSign::kCommonSet);
    EXPECT_EQ(dialog->cboSqLevel->currentText(), QStringLiteral("5"));
    EXPECT_EQ(dialog->TxtOPSet[0]->text(), QStringLiteral("400"));
    EXPECT_EQ(dialog->CboDTMFd[2]->currentIndex(), 0);
    Choose(dialog->cboSqLevel, 9);
    dialog->CmdOps_Click(2);
    EXPECT_FALSE(dialog->isVisible());
    Close();
    EXPECT_EQ(Changed(), Diff{});
    Open();
    Choose(dialog->cboSqLevel, 9);
    // On this page Esc closes the dialog and drops the edits, just as the Close button does.
    QTest::keyClick(dialog->cboSqLevel, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    Close();
    EXPECT_EQ(Changed(), Diff{});
}

TEST_F(OptionsDialogTest, DtmfPageLoads) {
    // Each call row takes sixteen bytes: row 1 starts at 0xDB0 and row 2 at 0xDC0. In row 2 the
    // byte 0x31 is not a digit value and is skipped, leaving "5". The controls are read without
    // selecting the page, as opening fills them all the same.
    Poke(0xDB0, {0x01, 0x02, 0x0E, 0x0F});
    Poke(0xDC0, {0x31, 0x05});
    Poke(0xD25, {0x0B});
    Poke(0xD24, {0x20});
    Open();
    EXPECT_EQ(dialog->GridDTMF->item(1, 1)->text(), QStringLiteral("12*#"));
    EXPECT_EQ(dialog->GridDTMF->item(2, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->CboDTMFd[2]->currentText(), QStringLiteral("B"));
    EXPECT_EQ(dialog->CboDTMFd[1]->currentText(), QStringLiteral("0"));
    EXPECT_FALSE(dialog->CboDTMFd[1]->isEnabled());  // Code Squelch
    Close();
    // 0x05 is a valid digit in a code but not a choice in this list, so it shows as Off, whereas
    // 0x0B shows as "B".
    Poke(0xD25, {0x05});
    Open();
    EXPECT_EQ(dialog->CboDTMFd[2]->currentText(), QStringLiteral("Off"));
}

TEST_F(OptionsDialogTest, DtmfPageEditsChangeExactlyTheirBytes) {
    const EditCase cases[] = {
        {"group #",
         [](OptionsDialogTest& t, FrmOpSign& d) { t.Choose(d.CboDTMFd[2], 6); },
         {{0xD25, {0x00, 0x0F}}}},
        {"selective call",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             // Choosing selective call adds bit 0x04 at 0x833, 0x38 to 0x3C, and enables the list
             // that code squelch keeps disabled.
             t.Choose(d.CboDTMFd[0], 1);
             EXPECT_TRUE(d.CboDTMFd[1]->isEnabled());
         },
         {{0x833, {0x38, 0x3C}}}},
        {"transmit inhibit 123",
         [](OptionsDialogTest& t, FrmOpSign& d) { t.Type(d.TxtDTMFd[0], QStringLiteral("123")); },
         [] {
             Diff d = Writes(0xE50, {0xFF, 0xFF, 0xFF}, {0x01, 0x02, 0x03});
             // The byte after the ten-digit field holds the code's length. It starts from 0x00
             // here because the first Save has already replaced the default 0xFF.
             d[0xE5A] = {0x00, 0x03};
             return d;
         }()},
        {"transceive inhibit ten digits",
         [](OptionsDialogTest& t, FrmOpSign& d) { t.Type(d.TxtDTMFd[1], QStringLiteral("1234567890")); },
         [] {
             Diff d = Writes(0xE5B, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                             {1, 2, 3, 4, 5, 6, 7, 8, 9, 0});
             // Ten digits fill 0xE5B to 0xE64 completely, so the length byte directly behind them
             // must hold 0x0A and not a digit.
             d[0xE65] = {0x00, 0x0A};
             return d;
         }()},
        {"fast call sixteen digits and a refused seventeenth",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             t.Page("C1");
             d.GridDTMF->setCurrentCell(1, 1);
             d.GridDTMF->setFocus();
             // The first key goes to the grid and opens the floating editor with that character in
             // it; the remaining keys go to the editor's own box. With the 1, that makes seventeen
             // characters, and the final 9 must be refused.
             QTest::keyClicks(d.GridDTMF, QStringLiteral("1"));
             QTest::keyClicks(d.TxtDTMF->TextBox(), QStringLiteral("234567890abcd*#9"));
             QTest::keyClick(d.TxtDTMF->TextBox(), Qt::Key_Return);
             EXPECT_EQ(d.GridDTMF->item(1, 1)->text(), QStringLiteral("1234567890ABCD*#"));
             // Return commits the entry and moves down a row.
             EXPECT_EQ(d.GridDTMF->currentRow(), 2);
         },
         Writes(
             0xDB0,
             {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF})},
        {"Esc in the editor",
         [](OptionsDialogTest& t, FrmOpSign& d) {
             t.Page("C1");
             d.GridDTMF->setCurrentCell(3, 1);
             d.GridDTMF->setFocus();
             QTest::keyClicks(d.GridDTMF, QStringLiteral("7"));
             QTest::keyClick(d.TxtDTMF->TextBox(), Qt::Key_Escape);
             // Esc in the editor abandons only the entry; it must not reach the dialog and close
             // it.
             EXPECT_TRUE(d.isVisible());
         },
         {}},
    };
    // The DTMF node is not in every model's tree, so the dialog is opened for a model suited to
    // this page.
    ExpectEditsChangeExactly(cases, kModelDtmf);
}

TEST_F(OptionsDialogTest, DtmfCodesClearedAndEmptyInhibitStoresZeroLength) {
    Poke(0xDC0, {0x01, 0x02});
    Poke(0xE50, {0x01, 0x02, 0x03});
    Poke(0xE5A, {0x03});
    Open();
    before = RadioImage();
    dialog->GridDTMF->item(2, 1)->setText({});
    dialog->TxtDTMFd[0]->clear();
    Save();
    Diff expected = Writes(0xDC0, {0x01, 0x02}, {0xFF, 0xFF});
    // Merges the second field into the same Diff. Clearing resets the digits to 0xFF, but the
    // length goes to 0, not 0xFF.
    for (auto [a, v] : Writes(0xE50, {0x01, 0x02, 0x03}, {0xFF, 0xFF, 0xFF})) expected[a] = v;
    expected[0xE5A] = {0x03, 0x00};
    EXPECT_EQ(Changed(), expected);
}

TEST_F(OptionsDialogTest, MskPage) {
    // The gaps are skipped on loading, giving "56". Call-list rows are four bytes each from 0xD38,
    // so row 10 is at 0xD38 + 9 * 4 = 0xD5C, and row 3, edited below, is at 0xD40.
    Poke(0xD30, {0x05, 0xFF, 0x06, 0xFF});
    Poke(0xD5C, {0x01, 0x02, 0x03, 0x04});
    Open();
    EXPECT_EQ(dialog->TxtMSK0->text(), QStringLiteral("56"));
    EXPECT_EQ(dialog->GridMSK->item(10, 1)->text(), QStringLiteral("1234"));
    before = RadioImage();
    Page("C2");
    dialog->TxtMSK0->selectAll();
    Type(dialog->TxtMSK0, QStringLiteral("7e"));
    EXPECT_EQ(dialog->TxtMSK0->text(), QStringLiteral("7E"));
    dialog->GridMSK->setCurrentCell(3, 1);
    dialog->GridMSK->setFocus();
    QTest::keyClicks(dialog->GridMSK, QStringLiteral("b"));
    EXPECT_EQ(dialog->MskCellEditor->TextBox()->text(), QStringLiteral("B"));
    QTest::keyClick(dialog->MskCellEditor->TextBox(), Qt::Key_Return);
    dialog->GridMSK->item(10, 1)->setText({});
    Save();
    // "7E" is written without gaps from the start of the field, and the leftover 0x06 is cleared
    // to 0xFF.
    Diff expected = Writes(0xD30, {0x05, 0xFF, 0x06, 0xFF}, {0x07, 0x0E, 0xFF, 0xFF});
    expected[0xD40] = {0xFF, 0x0B};
    for (auto [a, v] : Writes(0xD5C, {0x01, 0x02, 0x03, 0x04}, {0xFF, 0xFF, 0xFF, 0xFF})) expected[a] = v;
    EXPECT_EQ(Changed(), expected);

    dialog->GridMSK->setCurrentCell(10, 1);
    dialog->GridMSK->setFocus();
    QTest::keyClicks(dialog->GridMSK, QStringLiteral("1"));
    QTest::keyClick(dialog->MskCellEditor->TextBox(), Qt::Key_Return);
    // Row 10 is the last, so Return goes to the Save button instead of a next row.
    EXPECT_TRUE(dialog->CmdOps[0]->hasFocus());
    dialog->TxtMSK0->setFocus();
    QTest::keyClick(dialog->TxtMSK0, Qt::Key_Escape);
    // Here Esc leaves the dialog open, unlike on the function page.
    EXPECT_TRUE(dialog->isVisible());
}

// The letter that opens a call-list entry lies outside the editor's own keys; what is typed
// after it is filtered, the letter stays.
TEST_F(OptionsDialogTest, ACallListEntryOpenedByALetterKeepsItAsTheDigitsFollow) {
    struct Case {
        const char* keys;  // the first opens the editor on row 4
        std::initializer_list<int> stored;
    };
    const Case cases[] = {
        {"b12", {0x0B, 0x01, 0x02, 0xFF}},
        {"Fe9", {0x0F, 0x0E, 0x09, 0xFF}},
        {"ax1c234", {0x0A, 0x01, 0x02, 0x03}},  // x and c dropped, the fifth digit refused
        {"d", {0x0D, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Open();
        Page("C2");
        const QString keys = QString::fromLatin1(c.keys);
        dialog->GridMSK->setCurrentCell(4, 1);
        dialog->GridMSK->setFocus();
        QTest::keyClicks(dialog->GridMSK, keys.left(1));
        // Keys are sent to a named widget whatever has focus, so those after the first must be
        // addressed to the editor's box. For "d" nothing is left to send.
        QTest::keyClicks(dialog->MskCellEditor->TextBox(), keys.mid(1));
        QTest::keyClick(dialog->MskCellEditor->TextBox(), Qt::Key_Return);
        Save();
        EXPECT_EQ(Changed(), Writes(0xD44, {0xFF, 0xFF, 0xFF, 0xFF}, c.stored));
        // Puts row 4 back to 0xFF for the next case, and only after the Diff has been checked.
        RadioImage() = before;
        Close();
    }
}

// Bytes that no control can show are neither kept as text nor let a store spill over.
TEST_F(OptionsDialogTest, UnstorableBytesInEveryCodeFieldStayInsideTheirField) {
    // These bytes lie just behind the code fields, for example 0xD34 after the four bytes at 0xD30
    // and 0xD97 after the seven at 0xD90. A store that runs too long would overwrite one of them.
    const int spare[] = {0xD34, 0xD35, 0xD36, 0xD37, 0xD97, 0xD9F, 0xDA4, 0xDA5, 0xDA6, 0xDA7};
    // Bit 0x10 of 0x832 decides which PTT ID form is loaded and saved, so both are tried.
    for (const int dtmfForm : {0, 1}) {
        LoadDefaultImage();
        Poke(0x832, {dtmfForm ? 0x91 : 0x81});
        for (int a : {0xD30, 0xD38, 0xD3C, 0xD5C, 0xD90, 0xD98, 0xDA0, 0xDB0, 0xE40, 0xE50, 0xE5B})
            Poke(a, {0x31, 0x32, 0x10, 0xFE, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x09, 0x08});
        // Must follow the pokes above, because twelve bytes overrun the shorter fields and would
        // wipe the markers. The poke at 0xE5B likewise reaches 0xE66.
        for (int a : spare) Poke(a, {0x5A});
        Poke(0xE66, {0x5A});
        Open();
        Save();
        for (int a : spare) EXPECT_EQ(RadioImage()[a], 0x5A) << std::hex << a;
        EXPECT_EQ(RadioImage()[0xE66], 0x5A);
        // In DTMF form the MSK field is not written and keeps its 0x31; in MSK form it loads as
        // empty and is saved as 0xFF.
        EXPECT_EQ(RadioImage()[0xDA0], dtmfForm ? 0x31 : 0xFF);  // no decimal digit among 31 32 10 FE
        Close();
    }
}

}  // namespace
}  // namespace q4
