// The tuning window: page tree, save question, band-limit, gain and band pages, and its Read
// and Write against the radio emulator.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Twips.h"
#include "q4/tests/EmulatorFixture.h"
#include "q4/tests/LayoutCheck.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/Waits.h"
#include "q4/tuning/TuningRules.h"
#include "q4/tuning/TuningWindowHost.h"
#include "q4/tuning/frmAdv.h"
#include "q4/tuning/frmAdvClone.h"
#include "q4/tuning/frmLogin.h"
#include "sim/q4radio/Q4Radio.h"

namespace q4 {
namespace {

// The tests compare these with ScriptedDialogs' shownTexts, so the order of questions can be
// checked. The second is shown by NewFileHost below, so its wording matters only within this file.
const QString kSaveQuestion = QStringLiteral("Data has been changed,Save?");
const QString kNewFileQuestion = QStringLiteral("All data will be cleared.");

// File > New as the main window does it: asks, then builds the default image.
class NewFileHost : public TuningWindowHost {
public:
    // Goes up before the question is put, so a refused new file counts too. The host outlives a
    // window reopened by Open, so a test that loops must set this back to 0 itself.
    int asked = 0;
    bool NewDataFile() override {
        ++asked;
        // An answer other than Ok leaves before the image is touched; the false result tells the
        // window that no new file exists and its limits must not be stored.
        if (MsgBox(kNewFileQuestion, MsgButtons::OkCancel, MsgIcon::Exclamation, QStringLiteral("alert")) !=
            MsgResult::Ok)
            return false;
        // The default image is built from the current band limits, so the caller has to have the
        // new limits in place before this runs. The snapshot follows the load so that it holds the
        // new file, not the old one.
        LoadDefaultImage();
        SaveImageSnapshot();
        return true;
    }
};

// Pure rules ----------------------------------------------------------------------------------

TEST(TuningRules, BandLimitEntries) {
    // row and col are the grid cell, counted from 1: column 1 holds the lower limit, column 2 the
    // upper. old is the cell's text before the entry, other the opposite limit of the same row. A
    // refused entry gives back old with modified false.
    struct Case {
        int row, col;
        const char* typed;
        const char* old;
        const char* other;
        const char* shown;
        bool modified;
    };
    const Case cases[] = {
        {1, 1, "12", "400", "490", "400", true},    // raised to 400, below MAX
        {2, 2, "500", "490", "400", "490", true},   // cut to 490
        {3, 2, "300", "174", "136", "174", true},   // above 260 falls back to 174
        {4, 2, "250", "174", "136", "250", true},   // accepted
        {1, 1, "230", "400", "490", "230", true},   // 220-399 accepted unchanged
        {1, 1, "490", "400", "490", "400", false},  // equal to MAX refused
        {3, 2, "100", "174", "136", "174", false},  // 136 equals MIN, refused
        {1, 2, "490", "490", "400", "490", false},  // same text
        {1, 2, "", "490", "400", "490", false},     // empty
        {1, 1, "530", "400", "490", "400", false},  // cut to 520, above MAX: refused
        {2, 1, "219", "400", "490", "400", true},   // below 220 raised to 400
    };
    // The row, column and typed text go into the failure message, because many cases share this
    // one loop.
    for (const Case& c : cases) {
        const FreqSetEntry e = ValidateFreqSetEntry(c.row, c.col, QString::fromLatin1(c.typed),
                                                    QString::fromLatin1(c.old), QString::fromLatin1(c.other));
        EXPECT_EQ(e.text, QString::fromLatin1(c.shown)) << c.row << "," << c.col << " " << c.typed;
        EXPECT_EQ(e.modified, c.modified) << c.row << "," << c.col << " " << c.typed;
    }
}

// A fine value is two bytes, high byte first, with the high byte cut to the slot's ceiling rather
// than masked. For slot 0, 0x41 is cut to 0x3F, giving 0x3F23 = 16163; for slot 5, 0x09 is cut to
// 0x07, giving 0x0710 = 1808.
TEST(TuningRules, GainValuesAndSteps) {
    EXPECT_EQ(GainFineValue(0, 0x41, 0x23), 16163);
    EXPECT_EQ(GainFineValue(5, 0x09, 0x10), 1808);
    EXPECT_EQ(GainFineValue(5, 0x07, 0xFF), 2047);
    EXPECT_EQ(GainFineValue(3, 0x2A, 0xF8), 11000);
    // A step byte is an index into eight list entries; 0xFF lies outside them and falls back to
    // entry 0, while 7 is the last valid one.
    EXPECT_EQ(GainStepIndex(0xFF), 0);
    EXPECT_EQ(GainStepIndex(7), 7);
    // Typed text above the slot's maximum is cut to it, but stepping wraps round: up from 2047 in
    // slot 5 gives 0, and down from 0 in slot 0 gives 16383.
    EXPECT_EQ(GainFineLimited(5, QStringLiteral("3000")), 2047);
    EXPECT_EQ(GainFineLimited(0, QStringLiteral("20000")), 16383);
    EXPECT_EQ(GainFineStep(5, 2047, true), 0);
    EXPECT_EQ(GainFineStep(0, 0, false), 16383);
    // The two lists share their indexes but not their meaning: entry 0 is 0db for an input and
    // Mute for an output, so a byte that falls back to 0 silences an output.
    EXPECT_EQ(GainInputItems(),
              (QStringList{"0db", "3.2db", "6.4db", "9.6db", "12.8db", "16.0db", "19.2db", "22.4db"}));
    EXPECT_EQ(GainOutputItems(),
              (QStringList{"Mute", "-19.2db", "-16.0db", "-12.8db", "-9.6db", "-6.4db", "-3.2db", "0db"}));
}

// These addresses are where the band pages read and store their cells, so a wrong one would show
// or overwrite another cell's byte.
TEST(TuningRules, BandTableAddressesAndHeaders) {
    // Columns break at whole tens and the upper limit itself is left out: 136 to 174 starts with
    // the short column 136-139 and ends with 170-173. The last argument is no fixed count, since
    // 220 to 260 yields four headers although nine are allowed.
    EXPECT_EQ(DevColumnHeaders(400, 490, 9),
              (QStringList{"400-409", "410-419", "420-429", "430-439", "440-449", "450-459", "460-469",
                           "470-479", "480-489"}));
    EXPECT_EQ(DevColumnHeaders(136, 174, 5),
              (QStringList{"136-139", "140-149", "150-159", "160-169", "170-173"}));
    EXPECT_EQ(DevColumnHeaders(220, 260, 9), (QStringList{"220-229", "230-239", "240-249", "250-259"}));
    struct Case {
        int address, expected;
    };
    // Tuning rows 1 and 2 of a band are adjacent, six bytes per band from 0xFDC: band 1, row 2,
    // column 3 is 0xFDC + 6 + 3 + 2 = 0xFE7. Row 3 sits in a block of its own from 0xFEE, three
    // bytes per band. QtDevAddress takes the column before the row, ten bytes per column: band 0,
    // column 9, row 10 is 0xF00 + 80 + 9 = 0xF59. A band or column outside the table gives -1,
    // which must not be used as an index.
    const Case cases[] = {
        {TunCellAddress(0, 1, 1), 0xFDC},
        {TunCellAddress(0, 2, 2), 0xFE0},
        {TunCellAddress(1, 2, 3), 0xFE7},
        {TunCellAddress(2, 1, 1), 0xFE8},
        {TunCellAddress(0, 3, 1), 0xFEE},
        {TunCellAddress(2, 3, 2), 0xFF5},
        {VoiceSwingAddress(0, false), 0xFF7},
        {VoiceSwingAddress(2, true), 0xFFC},
        {QtDevAddress(0, 1, 1), 0xF00},
        {QtDevAddress(0, 9, 10), 0xF59},
        {QtDevAddress(1, 5, 1), 0xF8B},
        {QtDevAddress(1, 5, 10), 0xF94},
        {QtDevAddress(2, 1, 1), 0xFA9},
        {QtDevAddress(2, 4, 10), 0xFD0},
        {DqtAddress(0, 2), 0xF5B},
        {DqtAddress(1, 5), 0xFD5},
        {DqtAddress(2, 4), 0xFDB},
        {QtDevAddress(1, 6, 1), -1},
        {TunCellAddress(3, 1, 1), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.address, c.expected);
    // The result has to fit one byte: 300 is cut to 255, an empty entry counts as 0 and leading
    // zeros drop away.
    EXPECT_EQ(TunEntryValue(QStringLiteral("300")), 255);
    EXPECT_EQ(TunEntryValue(QString()), 0);
    EXPECT_EQ(TunEntryValue(QStringLiteral("007")), 7);
}

// Both margins are 2060, so with a width of 11745 the allowed range is 2060 to 9685. The ends
// belong to the range, as the last case shows.
TEST(TuningRules, SplitterStaysWithinItsMargins) {
    EXPECT_EQ(ClampSplitter(100, 11745), 2060);
    EXPECT_EQ(ClampSplitter(3000, 11745), 3000);
    EXPECT_EQ(ClampSplitter(11000, 11745), 11745 - 2060);
    EXPECT_EQ(ClampSplitter(11745 - 2060, 11745), 11745 - 2060);
}

// The window -----------------------------------------------------------------------------------

class TuningWindow : public ::testing::Test {
protected:
    // Builds a known state in a fixed order: settings path, ports, globals, image, then the
    // window, which reads all of these as it opens. The globals outlive a test, so they are set
    // here instead of being taken as found.
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // Points the four port variables at a device that does not exist, so a run started without
        // the emulator fails at opening and cannot reach real hardware. Tests with an emulator put
        // its port in Q4_COM1, which matches the port number set below.
        for (int n = 1; n <= 4; ++n)
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
        ComPortNumber() = 1;
        DebugMode() = 0;
        // Needed for the English captions the tests compare; the transfer status test ends with
        // language 1 selected.
        SetLanguageIndex(0);
        // The limits come before the image because LoadDefaultImage builds its records from them.
        SetDefaultBandLimits();
        LoadDefaultImage();
        // Tuning tables with every kind of byte, zeros and 0xFF among them.
        for (int a = 0xF00; a < 0x1000; ++a) RadioImage()[a] = static_cast<uint8_t>((a * 37) & 0xFF);
        // Two cells get known edge values: 0xFE0 is band 0's tuning cell (2, 2), and 0xF5B is
        // column 2 of row 11 in its deviation grid. Later tests count on the 0 and the 0xFF.
        RadioImage()[0xFE0] = 0;
        RadioImage()[0xF5B] = 0xFF;
        SaveImageSnapshot();
        Open();
    }
    // The window goes first, while the settings still lead to the temporary folder, so that
    // anything stored on closing ends up there. The settings path and the environment belong to
    // the whole process and would otherwise leak into later tests.
    void TearDown() override {
        window.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        for (int n = 1; n <= 4; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
    }
    // Can be called again within a test to get a window built from the image and limits as they
    // are now. The new window is constructed before the assignment destroys the old one, so both
    // exist for a moment. Activating it is needed for the focus checks, since
    // QApplication::focusWidget reports nothing for an inactive window.
    void Open() {
        window = std::make_unique<frmAdv>(&host);
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    // Types into a cell through its floating editor and ends with `key` (Enter, Esc).
    void Type(FloatingCellEditor* editor, int row, int col, const QString& text,
              Qt::Key key = Qt::Key_Return) {
        // The current cell has to be set first, because the editor opens over it. If it does not
        // open, the assertion leaves this helper but not the calling test.
        editor->Grid()->setCurrentCell(row, col);
        ASSERT_TRUE(editor->Open());
        // With all the old text selected, the first key replaces it. Typing an empty string would
        // send no key at all and leave the old text standing, hence the Backspace in that case.
        editor->TextBox()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor->TextBox(), Qt::Key_Backspace);
        else
            QTest::keyClicks(editor->TextBox(), text);
        QTest::keyClick(editor->TextBox(), key);
    }
    // The item has to exist; an empty grid position has none and would be dereferenced as null.
    QString Cell(QTableWidget* grid, int row, int col) { return grid->item(row, col)->text(); }
    // Pure red is the mark that the band pages put on a cell whose value is 0.
    bool Red(QTableWidget* grid, int row, int col) {
        return grid->item(row, col)->background().color() == QColor(255, 0, 0);
    }
    QString SelectedKey() { return window->TreeAdv->currentItem()->data(0, Qt::UserRole).toString(); }
    // Selects the node instead of clicking at a position, so it does not depend on the layout. The
    // window may move the selection on by itself, as with B, which ends on B1. A key without a
    // node does nothing.
    void ClickNode(const QString& key) {
        for (QTreeWidgetItemIterator it(window->TreeAdv); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) window->TreeAdv->setCurrentItem(*it);
    }
    // A run against the radio: given up only once the radio has fallen silent.
    void WaitForTransferEnd(const sim::Q4Radio& radio) {
        ASSERT_TRUE(test::AwaitTransfer(radio, [this] { return !window->TransferRunning(); }));
    }
    // A run that meets the port that will not open sends nothing; it ends on the failure.
    void WaitForFailedRunEnd() {
        ASSERT_TRUE(test::Eventually([this] { return !window->TransferRunning(); }));
    }

    // Members are destroyed in reverse order, so window comes last here: it holds a pointer to
    // host and must not outlive it.
    QTemporaryDir settingsDir;
    test::ScriptedDialogs dialogs;
    NewFileHost host;
    std::unique_ptr<frmAdv> window;
};

TEST_F(TuningWindow, OpensOnTheBandLimitPageAndTheTreeLeadsToThePages) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Advanded"));
    EXPECT_EQ(SelectedKey(), QStringLiteral("A"));
    EXPECT_EQ(window->AdvPage, frmAdv::Page::FreqSet);
    EXPECT_FALSE(window->AdvModified);
    EXPECT_TRUE(window->fraFreq->isVisible());
    // The message carries the index, as the buttons are told apart by nothing else.
    for (int i : {0, 1, 3}) EXPECT_FALSE(window->CmdAdv[i]->isVisible()) << i;
    EXPECT_EQ(window->CmdAdv[2]->text(), QStringLiteral("&Close"));
    EXPECT_EQ(window->CmdAdv[16]->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(window->CmdAdv[9]->text(), QStringLiteral("&Write"));

    // Keys without a node ("C", "B3", unknown ones) reach the handler only by a call.
    struct Case {
        const char* key;
        bool node;
        frmAdv::Page page;
        const char* selected;
    };
    // The order matters. A is selected just before the three keys without a node, and since those
    // change the page but cannot move the selection, the tree is still expected to stand on A. B
    // leads to its first band, and Root and the unknown X to the band-limit page.
    const Case cases[] = {
        {"B", true, frmAdv::Page::Band1, "B1"},  {"Root", true, frmAdv::Page::FreqSet, "A"},
        {"B0", true, frmAdv::Page::Band0, "B0"}, {"B2", true, frmAdv::Page::Band2, "B2"},
        {"A", true, frmAdv::Page::FreqSet, "A"}, {"C", false, frmAdv::Page::Analogue, "A"},
        {"B3", false, frmAdv::Page::Band3, "A"}, {"X", false, frmAdv::Page::FreqSet, "A"},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        if (c.node)
            ClickNode(key);
        else
            window->TreeAdv_NodeClick(key);
        EXPECT_EQ(window->AdvPage, c.page) << c.key;
        EXPECT_EQ(SelectedKey(), QString::fromLatin1(c.selected)) << c.key;
    }
    window->TreeAdv_NodeClick(QStringLiteral("B2"));
    EXPECT_TRUE(window->Frame1[2]->isVisible());
    EXPECT_FALSE(window->Frame1[1]->isVisible());
    EXPECT_FALSE(window->PicSet->isVisible());
    QStringList texts;
    // The iterator walks depth first, so this list fixes both the captions and the order in which
    // the nodes appear.
    for (QTreeWidgetItemIterator it(window->TreeAdv); *it; ++it) texts << (*it)->text(0);
    EXPECT_EQ(texts,
              (QStringList{"Advanced", "FreqSet", "Tuning", "Band400-490", "Band136-174", "Band220-260"}));
    // Nothing was edited, so none of the page changes above may have asked to save.
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

// Enter moves through the limits in reading order, from (1, 1) to (1, 2), then (2, 1), and from
// the last cell (4, 2) back to (1, 1). Esc drops the typed text: 15 is gone and 136 remains.
TEST_F(TuningWindow, BandLimitEditorEnterPathAndEsc) {
    FloatingCellEditor* e = window->TxtFreqSet;
    Type(e, 1, 1, QStringLiteral("12"));
    EXPECT_EQ(Cell(window->GridFreqSet, 1, 1), QStringLiteral("400"));
    EXPECT_TRUE(window->AdvModified);
    EXPECT_EQ(window->GridFreqSet->currentColumn(), 2);
    Type(e, 1, 2, QStringLiteral("480"));
    EXPECT_EQ(window->GridFreqSet->currentRow(), 2);
    EXPECT_EQ(window->GridFreqSet->currentColumn(), 1);
    Type(e, 4, 2, QStringLiteral("250"));
    EXPECT_EQ(window->GridFreqSet->currentRow(), 1);
    EXPECT_EQ(window->GridFreqSet->currentColumn(), 1);
    Type(e, 3, 1, QStringLiteral("15"), Qt::Key_Escape);
    EXPECT_EQ(Cell(window->GridFreqSet, 3, 1), QStringLiteral("136"));
    EXPECT_EQ(Cell(window->GridFreqSet, 4, 2), QStringLiteral("250"));
    // Nothing reaches the image before Apply.
    EXPECT_EQ(BandMax()[kTxVhf], 174);
}

// Yes / No / Cancel at the save question, asked by a node click, by Apply and by Write, after
// edits on all three band pages.
TEST_F(TuningWindow, SaveQuestionMatrixOnTheBandPages) {
    enum class Command { Node, Apply, Write };
    // Kept so that the nine combinations start from the same bytes; a Yes in one pass would
    // otherwise change what the next begins with. The image is put back before Open, because the
    // window fills its pages from it.
    const ImageBytes start = RadioImage();
    for (Command command : {Command::Node, Command::Apply, Command::Write}) {
        for (MsgResult answer : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}) {
            SCOPED_TRACE(testing::Message() << "command " << int(command) << " answer " << int(answer));
            RadioImage() = start;
            Open();
            ClickNode(QStringLiteral("B0"));
            const ImageBytes before = RadioImage();
            // The first edit belongs to address 0xFE0, which held 0, the second to 0xF5B, which
            // held 0xFF, so both change their byte and one of them changes it to 0.
            Type(window->TxtTun[0], 2, 2, QStringLiteral("77"));
            Type(window->TxtTun2[0], 11, 2, QStringLiteral("0"));
            // Values left typed on the other band pages.
            window->TunGrid[1]->item(3, 3)->setText(QStringLiteral("9"));
            window->QTDevGrid[2]->item(1, 1)->setText(QStringLiteral("5"));
            ASSERT_TRUE(window->AdvModified);
            // Cleared so that the count and the first text below belong to this command alone.
            dialogs.shownTexts.clear();
            dialogs.msgAnswers = {answer};

            switch (command) {
                case Command::Node:
                    ClickNode(QStringLiteral("B1"));
                    break;
                case Command::Apply:
                    window->CmdAdv[16]->click();
                    break;
                case Command::Write:
                    window->CmdAdv[5]->click();
                    break;
            }
            ASSERT_FALSE(dialogs.shownTexts.isEmpty());
            EXPECT_EQ(dialogs.shownTexts.first(), kSaveQuestion);
            // For Node, Apply and a cancelled Write there is no run, so this is satisfied at once.
            WaitForFailedRunEnd();

            // The whole image is compared, so a Yes that also changed a neighbouring byte would
            // fail as surely as one that stored too little.
            ImageBytes expected = before;
            if (answer == MsgResult::Yes) {
                expected[0xFE0] = 77;
                expected[0xF5B] = 0;
                expected[0xFF3] = 9;
                expected[0xFA9] = 5;
            }
            EXPECT_EQ(RadioImage(), expected);
            // No refuses the edits, not the command: the Write still goes ahead, with the image as
            // it was. Only Cancel stops it, and then the job stays at the value a new window
            // starts with.
            const bool ran = command == Command::Write && answer != MsgResult::Cancel;
            // A Write that goes on meets the port that will not open.
            EXPECT_EQ(dialogs.shownTexts.size(), ran ? 2 : 1);
            EXPECT_EQ(window->CloneTunStatus, ran ? kJobWriteTuning : kJobReadBandLimits);
            if (answer == MsgResult::Cancel) {
                EXPECT_EQ(window->AdvPage, frmAdv::Page::Band0);
                EXPECT_EQ(SelectedKey(), QStringLiteral("B0"));
                EXPECT_TRUE(window->AdvModified);
                // Cancel has to keep the edits as well as the page, or the user would lose the
                // work the question was meant to protect.
                EXPECT_EQ(Cell(window->TunGrid[0], 2, 2), QStringLiteral("77"));
            } else {
                EXPECT_FALSE(window->AdvModified);
                EXPECT_EQ(window->AdvPage,
                          command == Command::Node ? frmAdv::Page::Band1 : frmAdv::Page::Band0);
                // After Yes or No the pages agree with the image again: the cell shows 77 after
                // Yes and goes back to 0 after No.
                EXPECT_EQ(Cell(window->TunGrid[0], 2, 2), QString::number(RadioImage()[0xFE0]));
                EXPECT_EQ(Cell(window->TunGrid[1], 3, 3), QString::number(RadioImage()[0xFF3]));
            }
            EXPECT_TRUE(window->CmdAdv[2]->isEnabled());
            EXPECT_FALSE(window->Label2->isVisible());
        }
    }
}

TEST_F(TuningWindow, CancelAtTheQuestionAsksAgainAtTheNextCommand) {
    Type(window->TxtFreqSet, 2, 2, QStringLiteral("470"));
    // The first answer meets the node click, the second the Apply. Cancel leaves the modified flag
    // set, which is why Apply asks again; No restores 490 and clears it.
    dialogs.msgAnswers = {MsgResult::Cancel, MsgResult::No};
    ClickNode(QStringLiteral("B"));
    EXPECT_EQ(window->AdvPage, frmAdv::Page::FreqSet);
    EXPECT_EQ(SelectedKey(), QStringLiteral("A"));
    window->CmdAdv[14]->click();
    EXPECT_EQ(dialogs.shownTexts, QStringList(2, kSaveQuestion));
    EXPECT_EQ(Cell(window->GridFreqSet, 2, 2), QStringLiteral("490"));
    EXPECT_FALSE(window->AdvModified);
    window->CmdAdv[14]->click();  // nothing edited: no question
    EXPECT_EQ(dialogs.shownTexts.size(), 2);
}

// A changed limit starts a new file; the limits are stored only when the user agrees.
TEST_F(TuningWindow, ApplyingAChangedLimitAsksForANewFileFirst) {
    for (MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
        SCOPED_TRACE(int(answer));
        SetDefaultBandLimits();
        LoadDefaultImage();
        // A mark that the default image does not have, since a new file holds 255 at this address.
        // It shows whether the file was really rebuilt.
        RadioImage()[0xFE0] = 0x12;
        Open();
        const ImageBytes before = RadioImage();
        Type(window->TxtFreqSet, 4, 2, QStringLiteral("250"));
        dialogs.shownTexts.clear();
        // Yes agrees to save the edit; the second answer goes to the new-file question that a
        // changed limit brings up.
        dialogs.msgAnswers = {MsgResult::Yes, answer};
        window->CmdAdv[14]->click();
        EXPECT_EQ(dialogs.shownTexts, (QStringList{kSaveQuestion, kNewFileQuestion}));
        if (answer == MsgResult::Ok) {
            // A copy is needed, because LoadDefaultImage below overwrites RadioImage with the
            // image to compare against.
            const ImageBytes after = RadioImage();
            EXPECT_EQ(host.asked, 1);
            EXPECT_EQ(BandMax(), (BandLimits{490, 490, 174, 250}));
            LoadDefaultImage();  // the default image built with the new limit
            EXPECT_EQ(after, RadioImage());
            // Guards the comparison above, which would also hold if the file had never been
            // rebuilt.
            EXPECT_NE(after, before);
            // The pages show the new file.
            EXPECT_EQ(Cell(window->TunGrid[0], 2, 2), QStringLiteral("255"));
            EXPECT_EQ(window->FreqSetMaxText[4], QStringLiteral("250"));
            EXPECT_FALSE(window->AdvModified);
        } else {
            // Refusing the new file undoes the whole Apply: neither image nor limits change, the
            // typed 250 stays in its cell, and the flag stays set so that the next command asks
            // once more.
            EXPECT_EQ(RadioImage(), before);
            EXPECT_EQ(BandMax(), (BandLimits{490, 490, 174, 174}));
            EXPECT_EQ(Cell(window->GridFreqSet, 4, 2), QStringLiteral("250"));
            EXPECT_TRUE(window->AdvModified);
            dialogs.shownTexts.clear();
            dialogs.msgAnswers = {MsgResult::Cancel};
            ClickNode(QStringLiteral("B0"));
            EXPECT_EQ(dialogs.shownTexts, QStringList{kSaveQuestion});
        }
        host.asked = 0;
    }
}

TEST_F(TuningWindow, ApplyingUnchangedLimitsStoresThemWithoutANewFile) {
    // Set before Open, so the window takes 410 as its starting text and sees no changed limit,
    // although the image still holds the old record.
    BandMin() = {410, 400, 136, 136};  // not yet in the record
    RadioImage()[0x810] = 0x77;
    Open();
    // Going to 480 and back sets the modified flag but leaves the text as it was at the last
    // refresh. The choice between storing and starting a new file therefore rests on the texts,
    // not on the flag.
    Type(window->TxtFreqSet, 1, 2, QStringLiteral("480"));
    Type(window->TxtFreqSet, 1, 2, QStringLiteral("490"));  // back to the refreshed text
    dialogs.msgAnswers = {MsgResult::Yes};
    window->CmdAdv[14]->click();
    EXPECT_EQ(host.asked, 0);
    // Limits are stored as decimal digits, two to a byte, so 410 becomes 41 00 and its first byte
    // is 0x41.
    EXPECT_EQ(RadioImage()[0xD00], 0x41);
    EXPECT_EQ(RadioImage()[0x810], 0x41);  // VFO record reset from the RX UHF lower limit
}

TEST_F(TuningWindow, ApplyDevDatasRightAfterARefreshChangesNoByte) {
    for (uint8_t fill : {0x00, 0xFF}) {
        // Addresses divisible by 3 get their own low byte and the rest the fill, so that 0 and
        // 0xFF stand next to ordinary values. A display that altered either one would lose it on
        // the way back through ApplyDevDatas.
        for (int a = 0xF00; a < 0x1000; ++a) RadioImage()[a] = a % 3 ? fill : static_cast<uint8_t>(a);
        window->RefreshDevDatas();
        const ImageBytes before = RadioImage();
        window->ApplyDevDatas();
        EXPECT_EQ(RadioImage(), before) << int(fill);
    }
}

// Fine value i lies at 0xEF0 + 2 * i, high byte first, so the bytes set here feed boxes 0 and 5.
// Both high bytes are above their ceilings, and 0xFF at 0xEE3 is no valid step, so the page has to
// show 16163, 1808 and Mute.
TEST_F(TuningWindow, GainPageThroughKeyC) {
    LoadDefaultImage();
    RadioImage()[0xEF0] = 0x41;
    RadioImage()[0xEF1] = 0x23;
    RadioImage()[0xEFA] = 0x09;
    RadioImage()[0xEFB] = 0x10;
    RadioImage()[0xEE3] = 0xFF;
    window->RefreshAdvAll();
    window->TreeAdv_NodeClick(QStringLiteral("C"));
    ASSERT_TRUE(window->fraAnalogue->isVisible());
    QStringList outputs;
    for (QComboBox* c : window->Cbooutput) outputs << c->currentText();
    EXPECT_EQ(outputs, (QStringList{"0db", "Mute", "0db", "-12.8db", "0db", "0db", "-3.2db", "-3.2db"}));
    for (QComboBox* c : window->Cboinput) EXPECT_EQ(c->currentText(), QStringLiteral("0db"));
    QStringList fine;
    for (QLineEdit* t : window->Text1) fine << t->text();
    EXPECT_EQ(fine, (QStringList{"16163", "0", "0", "11000", "0", "1808", "3000"}));

    // Enter moves the focus on, and leaving the box is what cuts 3000 to 2047. Up from that
    // maximum wraps to 0.
    QLineEdit* tone = window->Text1[kToneTxLevel];
    tone->setFocus();
    tone->selectAll();
    QTest::keyClicks(tone, QStringLiteral("3000"));
    QTest::keyClick(tone, Qt::Key_Return);  // moves on, leaving the box
    EXPECT_EQ(tone->text(), QStringLiteral("2047"));
    EXPECT_TRUE(window->AdvModified);
    tone->setFocus();
    QTest::keyClick(tone, Qt::Key_Up);
    EXPECT_EQ(tone->text(), QStringLiteral("0"));
    QLineEdit* gain = window->Text1[0];
    gain->setFocus();
    gain->setText(QStringLiteral("0"));
    QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_EQ(gain->text(), QStringLiteral("16383"));
    // setText skips the keyboard, so the value is cut only when the focus moves to the next box.
    gain->setText(QStringLiteral("20000"));
    window->Text1[1]->setFocus();
    EXPECT_EQ(gain->text(), QStringLiteral("16383"));
    // The wrapped 0 is replaced so that the stored pair has a value that can be told apart: 2047
    // is 07 FF, just as 16383 in box 0 is 3F FF.
    tone->setText(QStringLiteral("2047"));
    window->Cbooutput[1]->setCurrentIndex(3);

    dialogs.msgAnswers = {MsgResult::Yes};
    window->TreeAdv_NodeClick(QStringLiteral("A"));
    EXPECT_EQ(dialogs.shownTexts, QStringList{kSaveQuestion});
    EXPECT_EQ(RadioImage()[0xEF0], 0x3F);
    EXPECT_EQ(RadioImage()[0xEF1], 0xFF);
    EXPECT_EQ(RadioImage()[0xEFA], 0x07);
    EXPECT_EQ(RadioImage()[0xEFB], 0xFF);
    EXPECT_EQ(RadioImage()[0xEE3], 3);
}

TEST_F(TuningWindow, BandPagesShowBytesAndTheirEditorsKeepThemInRange) {
    window->TreeAdv_NodeClick(QStringLiteral("B1"));
    QTableWidget* tun = window->TunGrid[1];
    QTableWidget* dev = window->QTDevGrid[1];
    // One column of row labels plus five frequency columns for 136 to 174.
    EXPECT_EQ(dev->columnCount(), 6);
    EXPECT_EQ(Cell(dev, 0, 5), QStringLiteral("170-173"));
    // Grid rows count from 1 and bytes from 0, hence the - 1; column 5 of band 1 begins at 0xF8B.
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(Cell(dev, r, 5), QString::number(RadioImage()[0xF8B + r - 1]));
    EXPECT_EQ(Cell(dev, 11, 5), QString::number(RadioImage()[0xFD5]));
    EXPECT_TRUE(Red(window->TunGrid[0], 2, 2));  // 0xFE0 holds 0
    EXPECT_EQ(Cell(window->TunGrid[0], 2, 2), QStringLiteral("0"));
    EXPECT_FALSE(Red(window->QTDevGrid[0], 11, 2));  // 0xF5B holds 0xFF
    EXPECT_EQ(Cell(window->QTDevGrid[0], 11, 2), QStringLiteral("255"));

    struct Case {
        const char* typed;
        const char* shown;
        bool red;
    };
    // The cases run in this order on the same cell, each starting from the text the one before
    // left behind.
    const Case cases[] = {{"300", "255", false}, {"", "0", true}, {"0", "0", true}, {"007", "7", false}};
    for (const Case& c : cases) {
        // Cleared in every pass, so the check after the loop speaks for the last case alone.
        window->AdvModified = false;
        Type(window->TxtTun[1], 1, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(Cell(tun, 1, 1), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(Red(tun, 1, 1), c.red) << c.typed;
    }
    EXPECT_TRUE(window->AdvModified);  // 007 differs from the old text 0

    // Enter in the last tuning cell goes on to the first deviation cell, and from the last
    // deviation cell to a button, so the page can be filled in without the mouse.
    Type(window->TxtTun[1], 3, 3, QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), dev);
    EXPECT_EQ(dev->currentRow(), 1);
    EXPECT_EQ(dev->currentColumn(), 1);
    Type(window->TxtTun2[1], 11, 5, QStringLiteral("6"));
    EXPECT_EQ(QApplication::focusWidget(), window->CmdAdv[18]);

    // The period key opens the deviation editor with the cell's text.
    dev->setCurrentCell(2, 2);
    dev->setFocus();
    QTest::keyClick(dev, Qt::Key_Period);
    ASSERT_TRUE(window->TxtTun2[1]->IsOpen());
    EXPECT_EQ(window->TxtTun2[1]->TextBox()->text(), Cell(dev, 2, 2));
    QTest::keyClick(window->TxtTun2[1]->TextBox(), Qt::Key_Escape);

    // Esc in a voice-swing box brings back the text it had on entry, while leaving the box keeps
    // the new text and cuts 999 to 255.
    QLineEdit* wide = window->TxtVoiceSWW[1];
    wide->setFocus();
    const QString old = wide->text();
    QTest::keyClicks(wide, QStringLiteral("12"));
    QTest::keyClick(wide, Qt::Key_Escape);
    EXPECT_EQ(wide->text(), old);
    wide->setText(QStringLiteral("999"));
    window->TxtVoiceSWN[1]->setFocus();
    EXPECT_EQ(wide->text(), QStringLiteral("255"));
}

// The job is chosen before the port is opened, so CloneTunStatus can be checked although the run
// fails. The controls have to come back after that failure, or the window would stay locked.
TEST_F(TuningWindow, ReadAndWriteChooseTheJobByThePageShown) {
    struct Case {
        const char* node;
        int button;
        uint8_t job;
    };
    const Case cases[] = {{"A", 10, kJobReadBandLimits},
                          {"A", 11, kJobWriteBandLimits},
                          {"B0", 4, kJobReadTuning},
                          {"B2", 7, kJobWriteTuning}};
    for (const Case& c : cases) {
        window->TreeAdv_NodeClick(QString::fromLatin1(c.node));
        dialogs.shownTexts.clear();
        window->CmdAdv[c.button]->click();
        EXPECT_EQ(window->CloneTunStatus, c.job) << c.button;
        // The port will not open: the reason is shown and everything is given back.
        EXPECT_EQ(dialogs.shownTexts.size(), 1);
        WaitForFailedRunEnd();
        EXPECT_FALSE(window->Label2->isVisible());
        EXPECT_TRUE(window->TreeAdv->isEnabled());
        EXPECT_TRUE(window->CmdAdv[c.button]->isEnabled());
        EXPECT_TRUE(window->CmdAdv[2]->isEnabled());
    }
}

// Against the emulator: the window is locked while the run lasts and shows what was read.
TEST_F(TuningWindow, ABandLimitReadLocksTheWindowAndShowsTheRadiosLimits) {
    sim::Q4Radio radio;
    // Eight limits of two bytes each, lower then upper for each row: 41 00 is 410 and 13 60 is
    // 136. The values differ from the defaults in several places, so the pages cannot pass by
    // keeping their old texts.
    radio.setMemory(0xD00, QByteArray::fromHex("41004700400047001360174014001700"));
    ASSERT_TRUE(radio.start());
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    Type(window->TxtFreqSet, 2, 2, QStringLiteral("470"));  // an unsaved edit: Read does not ask
    window->CmdAdv[10]->click();
    EXPECT_TRUE(window->Label2->isVisible());
    EXPECT_EQ(window->Label2->text(), QStringLiteral("Now Reading !"));
    EXPECT_FALSE(window->TreeAdv->isEnabled());
    for (QPushButton* b : window->CmdAdv) EXPECT_FALSE(b->isEnabled());
    // Closing has to be refused while the run lasts, since the transfer still works with this
    // window.
    window->close();
    EXPECT_TRUE(window->isVisible());
    WaitForTransferEnd(radio);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(BandMin(), (BandLimits{410, 400, 136, 140}));
    EXPECT_EQ(Cell(window->GridFreqSet, 1, 1), QStringLiteral("410"));
    EXPECT_EQ(Cell(window->GridFreqSet, 4, 2), QStringLiteral("170"));
    EXPECT_EQ(window->FreqSetMinText[1], QStringLiteral("410"));
    EXPECT_TRUE(window->AdvModified);  // a band-limit read leaves the flag as it was
    // The limits read from the radio are new data for the file, so the image counts as changed
    // although the user edited none of them.
    EXPECT_TRUE(IsImageModified());
    EXPECT_TRUE(window->CmdAdv[2]->isEnabled());
    // The emulator ends with this test body, before TearDown destroys the window, so the variable
    // is taken off its port first.
    qputenv("Q4_COM1", "/dev/q4-no-such-port");
}

// The status of a running transfer shows whole, in the window's big type, in either language.
TEST_F(TuningWindow, TransferStatusShowsWholeInEachLanguage) {
    sim::Q4Radio radio;
    ASSERT_TRUE(radio.start());
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    const int read = 10, write = 11;  // band-limit page
    for (int language : {0, 1}) {
        // Set before Open, so the new window is built in this language.
        SetLanguageIndex(language);
        Open();
        // The order counts: after the read the image has the radio's own limits, so the write that
        // follows has no difference to ask about and no dialog is expected.
        for (int button : {read, write}) {
            window->CmdAdv[button]->click();
            ASSERT_TRUE(window->Label2->isVisible()) << language << button;
            EXPECT_EQ(window->Label2->text(), Text(button == read ? 1652 : 1653));
            EXPECT_EQ(test::ClippedTexts(window.get()), QStringList{}) << language << button;
            EXPECT_GE(window->Label2->height(), QFontMetrics(window->Label2->font()).height()) << language;
            EXPECT_TRUE(window->rect().contains(window->Label2->geometry())) << language;
            for (QPushButton* b : window->CmdAdv) {
                // Buttons sit inside frames, so their position is mapped to the window before it
                // is compared with the label. The label's geometry is relative to its parent, so
                // this holds while that parent is the window.
                const QRect place(b->mapTo(window.get(), QPoint(0, 0)), b->size());
                // Buttons of the pages not shown may lie under the label without harm.
                if (b->isVisible()) {
                    EXPECT_FALSE(place.intersects(window->Label2->geometry())) << language;
                }
            }
            WaitForTransferEnd(radio);
        }
    }
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    qputenv("Q4_COM1", "/dev/q4-no-such-port");
}

TEST_F(TuningWindow, ATuningReadShowsTheRadiosTablesAndClearsTheFlag) {
    sim::Q4Radio radio;
    // 0x120 bytes from 0xEE0 reach exactly to 0xFFF, covering the gain values as well as the band
    // tables. The pattern i * 3 + 1 puts 245 at 0xFDC, where i is 252.
    QByteArray tuning(0x120, '\0');
    for (int i = 0; i < tuning.size(); ++i) tuning[i] = static_cast<char>(i * 3 + 1);
    radio.setMemory(0xEE0, tuning);
    ASSERT_TRUE(radio.start());
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    window->TreeAdv_NodeClick(QStringLiteral("B0"));
    // Leaves an unsaved edit, which the read replaces without a question. Unlike a band-limit
    // read, a tuning read clears the flag, as the pages then show just what the image holds.
    Type(window->TxtTun[0], 1, 1, QStringLiteral("1"));
    window->CmdAdv[4]->click();
    WaitForTransferEnd(radio);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(RadioImage().data()) + 0xEE0, 0x120), tuning);
    EXPECT_EQ(Cell(window->TunGrid[0], 1, 1), QString::number(RadioImage()[0xFDC]));
    EXPECT_EQ(window->Text1[3]->text(),
              QString::number(GainFineValue(3, RadioImage()[0xEF6], RadioImage()[0xEF7])));
    EXPECT_FALSE(window->AdvModified);
    EXPECT_TRUE(IsImageModified());
    qputenv("Q4_COM1", "/dev/q4-no-such-port");
}

// The focus sits in a voice-swing box while a read replaces its value (the locked buttons hand
// the focus on): the box remembers the value read, so neither leaving it nor Esc brings the
// old one back or asks about a change nobody made.
TEST_F(TuningWindow, AReadIntoAFocusedVoiceSwingBoxLeavesNoOldValueBehind) {
    enum class End { Leave, EscThenLeave };
    for (End end : {End::Leave, End::EscThenLeave}) {
        for (bool narrow : {false, true}) {
            SCOPED_TRACE(testing::Message() << "narrow " << narrow << " esc " << (end == End::EscThenLeave));
            // Two bytes per band from 0xFF7, wide before narrow: band 1 has 0xFF7 + 2 = 0xFF9 and
            // 0xFFA.
            const int address = narrow ? 0xFFA : 0xFF9;  // band 1
            RadioImage()[address] = 123;
            Open();
            sim::Q4Radio radio;
            QByteArray tuning(0x120, '\0');
            for (int i = 0; i < tuning.size(); ++i) tuning[i] = static_cast<char>(i * 5 + 2);
            // Set apart from the pattern, so the value read is a known 110 and differs from the
            // 123 the box remembered when it got the focus.
            tuning[address - 0xEE0] = 110;
            radio.setMemory(0xEE0, tuning);
            ASSERT_TRUE(radio.start());
            qputenv("Q4_COM1", radio.portName().toLocal8Bit());
            ClickNode(QStringLiteral("B1"));
            QLineEdit* box = narrow ? window->TxtVoiceSWN[1] : window->TxtVoiceSWW[1];
            ASSERT_EQ(box->text(), QStringLiteral("123"));
            box->setFocus();
            window->CmdAdv[4]->click();
            WaitForTransferEnd(radio);
            ASSERT_EQ(RadioImage()[address], 110);
            // The rest of the test depends on this: a box without the focus could neither take Esc
            // nor be left.
            ASSERT_EQ(window->focusWidget(), box);
            EXPECT_EQ(box->text(), QStringLiteral("110"));
            EXPECT_FALSE(window->AdvModified);
            if (end == End::EscThenLeave) QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_EQ(box->text(), QStringLiteral("110"));
            dialogs.shownTexts.clear();
            // Leaves the box before the node changes, so its check on leaving runs first. An old
            // 123 brought back there would set the flag and raise the save question.
            window->TreeAdv->setFocus(Qt::MouseFocusReason);
            ClickNode(QStringLiteral("B2"));
            EXPECT_TRUE(dialogs.shownTexts.isEmpty());
            EXPECT_EQ(window->AdvPage, frmAdv::Page::Band2);
            EXPECT_FALSE(window->AdvModified);
            EXPECT_EQ(box->text(), QStringLiteral("110"));
            // Writes the boxes back to the image, which would reveal an old value still held
            // behind the right text.
            window->ApplyDevDatas();
            EXPECT_EQ(RadioImage()[address], 110);
            qputenv("Q4_COM1", "/dev/q4-no-such-port");
        }
    }
}

TEST_F(TuningWindow, InDebugModeTheLogWindowStaysOpenAfterTheEndUntilClosed) {
    sim::Q4Radio radio;
    ASSERT_TRUE(radio.start());
    qputenv("Q4_COM1", radio.portName().toLocal8Bit());
    DebugMode() = -1;
    // Becomes null by itself when the log window is deleted, so the waiting condition below can
    // test it before use.
    QPointer<frmAdvClone> shown;
    // Just notes the dialog and leaves it open, so the run goes on and the test closes the window
    // itself later.
    dialogs.modalAction = [&](QDialog& d) { shown = qobject_cast<frmAdvClone*>(&d); };
    // Counts the end frames the radio has received. They tell a log window that merely stays open
    // from one that has been unloaded.
    const auto ends = [&radio] {
        int n = 0;
        for (const auto& f : radio.frameLog()) n += f.kind == sim::Q4Radio::Frame::End;
        return n;
    };
    window->CmdAdv[11]->click();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(test::AwaitTransfer(radio, [&] {
        return shown && shown->Text1->toPlainText().endsWith(QStringLiteral("Complete!! \n\n\n"));
    }));
    // The band question was answered Cancel (the radio's limits are not the image's), so the run
    // sent no end frame; an unload would have sent its 'E' by now.
    ASSERT_TRUE(test::RadioHasTakenAllSent(radio));
    EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("FrequencyRange has been changed!Go on?")});
    EXPECT_EQ(ends(), 0);
    // The finished text does not end the run in debug mode: it lasts until the log window is
    // closed, and that close sends the one end frame.
    EXPECT_TRUE(window->TransferRunning());
    ASSERT_TRUE(shown);
    shown->close();
    WaitForTransferEnd(radio);
    ASSERT_TRUE(test::RadioHasTakenAllSent(radio));
    EXPECT_EQ(ends(), 1);
    EXPECT_TRUE(window->CmdAdv[2]->isEnabled());
    DebugMode() = 0;
    qputenv("Q4_COM1", "/dev/q4-no-such-port");
}

// The positions are given in twips and converted to pixels for comparison. Dragging to 0 stops at
// 2060, and the page area begins 60 further on at 2120; dragging to 20000 stops at 11745 - 2060 =
// 9685.
TEST_F(TuningWindow, SplitterDragStopsAtItsMargins) {
    window->MoveSplitter(0);
    EXPECT_EQ(window->ImgSplit->x(), Twips(2060));
    EXPECT_EQ(window->PicTree->width(), Twips(2060));
    EXPECT_EQ(window->PicDev->x(), Twips(2120));
    window->MoveSplitter(20000);
    EXPECT_EQ(window->ImgSplit->x(), Twips(11745 - 2060));
}

// Runs without the fixture, so it redirects the settings itself and has to put the path back at
// the end.
TEST(TuningLogin, TheRightCodeOpensTheTuningWindow) {
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    bool sawWindow = false;
    // Earlier hits are kept with the or, so a further dialog after the tuning window cannot reset
    // the result.
    dialogs.modalAction = [&](QDialog& d) { sawWindow = sawWindow || qobject_cast<frmAdv*>(&d) != nullptr; };
    NewFileHost host;
    frmLogin login(nullptr, &host);
    login.txtPassword->setText(QString::fromLatin1(kDefaultTuningAccessCode));
    login.CmdOk->click();
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(login.LoginSucceeded);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace
}  // namespace q4
