/*
 * Drives the optional features dialog and the memory map from the main window, as a user would,
 * and checks the radio image and the saved data file. Both dialogs are modal, so a test hands its
 * steps to dialogs.modalAction before triggering the action that opens one. Edits stay in the
 * dialog until its save or OK handler runs, and the assertions that follow compare the shared
 * image with a copy taken earlier. The data file tests go further: open a file, edit, save, and
 * read the file back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include "q4/channels/ChannelPanel.h"
#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/RadioImageFile.h"
#include "q4/shell/SignallingWindows.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/MemoryMap.h"
#include "q4/signalling/frmMemoryMap.h"
#include "q4/tests/CommandsWindowFixture.h"
#include "q4/tests/ImageDiff.h"

namespace q4 {
namespace {

class OptionsFromMainWindowTest : public test::CommandsWindowTest {
protected:
    void SetUp() override {
        test::CommandsWindowTest::SetUp();
        // Runs after the base SetUp because it dereferences the window and the editor.
        InstallSignallingWindows(*window, *editor);
    }
    // Program > Optional Features; edit runs on the open dialog.
    void RunDialog(const std::function<void(FrmOpSign&)>& edit) {
        // The lambda captures by reference, which works because trigger returns only after the
        // dialog has run. It is cleared afterwards so that no later dialog calls into a finished
        // frame. A failed ASSERT inside it leaves only the lambda.
        dialogs.modalAction = [&](QDialog& d) {
            auto* options = qobject_cast<FrmOpSign*>(&d);
            ASSERT_NE(options, nullptr);
            edit(*options);
        };
        window->mnuProgram_OPSign->trigger();
        dialogs.modalAction = nullptr;
    }
};

TEST_F(OptionsFromMainWindowTest, SaveSetsTheManualMarkAndTheIdBoxLengthWithoutCuttingIt) {
    window->mnuSet_Manual->setChecked(true);
    // The bit starts set so that the save has something to clear.
    RadioImage()[0x831] |= 0x10;
    QLineEdit* id = editor->Panel()->TxtSignalGUI;
    id->setMaxLength(10);
    id->setText(QStringLiteral("12345"));
    // Copied before the dialog runs, to show later that changing the box length leaves 0x2000 to
    // 0x2FFF alone.
    const ImageBytes ids(RadioImage());

    RunDialog([](FrmOpSign& d) {
        d.ChkManual->setChecked(false);
        d.CboDTMFd[0]->setCurrentIndex(1);  // Selective Call
        // Argument 0 stores the dialog's values. CloseStoresNothing uses 2, which leaves without
        // storing.
        d.CmdOps_Click(0);
    });
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("Optional Features")});
    EXPECT_FALSE(window->mnuSet_Manual->isChecked());
    EXPECT_EQ(RadioImage()[0x831] & 0x10, 0);
    EXPECT_EQ(RadioImage()[0x833] & 0x04, 0x04);
    EXPECT_EQ(id->text(), QStringLiteral("12345"));
    for (int a = 0x2000; a < 0x3000; ++a) ASSERT_EQ(RadioImage()[a], ids[a]) << std::hex << a;

    RunDialog([](FrmOpSign& d) {
        d.CboDTMFd[0]->setCurrentIndex(0);  // Code Squelch
        d.CmdOps_Click(0);
    });
    // Saving Code Squelch leaves the box accepting ten characters.
    EXPECT_EQ(id->maxLength(), 10);
}

TEST_F(OptionsFromMainWindowTest, CloseStoresNothing) {
    const ImageBytes start = RadioImage();
    RunDialog([](FrmOpSign& d) {
        d.cboSqLevel->setCurrentIndex(9);
        d.CmdOps_Click(2);
    });
    EXPECT_EQ(RadioImage(), start);
}

TEST_F(OptionsFromMainWindowTest, ToolbarGestureOpensTheMemoryMapOnlyWithAllThreeKeys) {
    // The gesture belongs to the button's widget, not to the action, so the mouse events are sent
    // there.
    QWidget* about = window->tlbActions->widgetForAction(window->ToolButton(QStringLiteral("About")));
    // Without Alt nothing may open. Only a release is sent, so the gesture cannot depend on a
    // press.
    QTest::mouseRelease(about, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shownWindows.isEmpty());
    const ImageBytes start = RadioImage();
    dialogs.modalAction = [](QDialog& d) {
        auto* map = qobject_cast<frmMemoryMap*>(&d);
        ASSERT_NE(map, nullptr);
        // Model indexes count from zero, so row 0x12 and column 4 address 0x12 * 16 + 4 = 0x124.
        map->model->setData(map->model->index(0x12, 4), QStringLiteral("07"));
        map->cmdOK_Click();
    };
    QTest::mouseRelease(about, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    dialogs.modalAction = nullptr;
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("Memory Map")});
    ImageBytes expected = start;
    expected[0x124] = 0x07;
    EXPECT_EQ(RadioImage(), expected);
}

// A data file opened, one edit saved in the dialog, File > Save: the file differs from the one
// opened in exactly the edited bytes.
TEST_F(OptionsFromMainWindowTest, DataFileRoundTripChangesOnlyTheEditedBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    ImageBytes onDisk = RadioImage();
    // Seven letters, A to G, are put in place beforehand, along with the two zero bytes below, so
    // that the dialog's save has nothing to fill in and the squelch level stays the only
    // difference.
    for (int a = 0x840; a < 0x847; ++a) onDisk[a] = 'A' + static_cast<uint8_t>(a - 0x840);
    onDisk[0xE5A] = 0;
    onDisk[0xE65] = 0;
    onDisk[0xD34] = 0x31;  // bytes no page edits
    onDisk[0xDA5] = 0x77;
    QString error;
    ASSERT_TRUE(WriteDataFile(path, onDisk, &error)) << error.toStdString();
    // The answer is queued before the Open action asks for a file name.
    dialogs.fileAnswers.push_back(path);
    window->mnuFile_Open->trigger();
    ASSERT_EQ(RadioImage(), onDisk);

    RunDialog([](FrmOpSign& d) {
        d.cboSqLevel->setCurrentIndex(9);
        d.CmdOps_Click(0);
    });
    EXPECT_TRUE(IsImageModified());
    ASSERT_TRUE(window->mnuFile_Save_Click());
    ImageBytes saved{};
    ASSERT_EQ(ReadDataFile(path, saved), DataFileRead::Ok);
    // List position 9 is stored as the byte 9, and it is the only change expected in the file.
    onDisk[0x834] = 9;
    EXPECT_EQ(saved, onDisk);
}

// A call-list entry typed as 7 with "9Z8E" pasted after it: the Z is refused and the E after it
// still fits, so the data file holds the entry the cell shows.
TEST_F(OptionsFromMainWindowTest, APastedCallListEntryKeepsWhatFollowsARefusedCharacter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    ImageBytes onDisk = RadioImage();
    // Fields the dialog's Save would fill in otherwise.
    for (int a = 0x840; a < 0x847; ++a) onDisk[a] = 'A';
    onDisk[0xE5A] = 0;
    onDisk[0xE65] = 0;
    QString error;
    ASSERT_TRUE(WriteDataFile(path, onDisk, &error)) << error.toStdString();
    dialogs.fileAnswers.push_back(path);
    window->mnuFile_Open->trigger();

    RunDialog([](FrmOpSign& d) {
        d.show();  // the call-list editor is open only while it shows
        d.SelectNode(QStringLiteral("C2"));
        d.GridMSK->setCurrentCell(1, 1);
        d.GridMSK->setFocus();
        // The first key goes to the grid, which opens the editor with that character already in
        // it. Later keys must go to the editor's own box.
        QTest::keyClicks(d.GridMSK, QStringLiteral("7"));
        QLineEdit* box = d.MskCellEditor->TextBox();
        ASSERT_EQ(box->text(), QStringLiteral("7"));
        // Created after the 7 was typed, so it records only what the paste and later steps emit.
        QSignalSpy changed(box, &QLineEdit::textChanged);
        QApplication::clipboard()->setText(QStringLiteral("9Z8E"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The refused character has to go before the length is cut. Cutting "79Z8E" to four
        // characters first would leave "79Z8" and lose the E.
        EXPECT_EQ(box->text(), QStringLiteral("798E"));
        ASSERT_FALSE(changed.isEmpty());
        // Listeners must also end up with the filtered text, not the raw paste.
        EXPECT_EQ(changed.last()[0].toString(), QStringLiteral("798E"));
        // Undo takes the paste back whole; Redo brings back only what it put in.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("7"));
        box->redo();
        EXPECT_EQ(box->text(), QStringLiteral("798E"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(d.GridMSK->item(1, 1)->text(), QStringLiteral("798E"));
        d.CmdOps_Click(0);
    });
    ASSERT_TRUE(window->mnuFile_Save_Click());
    ImageBytes saved{};
    ASSERT_EQ(ReadDataFile(path, saved), DataFileRead::Ok);
    const int entry = 0xD38;  // call-list entry 1
    // The entry takes one byte per digit, so 798E becomes 07 09 08 0E at 0xD38 to 0xD3B. Comparing
    // against the whole file also shows that nothing else moved.
    EXPECT_EQ(test::Changes(onDisk, saved),
              test::Writes(entry, {onDisk[entry], onDisk[entry + 1], onDisk[entry + 2], onDisk[entry + 3]},
                           {0x07, 0x09, 0x08, 0x0E}));
}

}  // namespace
}  // namespace q4
