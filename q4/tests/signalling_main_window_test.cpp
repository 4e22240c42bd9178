#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>

#include "q4/channels/ChannelPanel.h"
#include "q4/core/RadioImageFile.h"
#include "q4/shell/SignallingWindows.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/MemoryMap.h"
#include "q4/signalling/frmMemoryMap.h"
#include "q4/tests/CommandsWindowFixture.h"

namespace q4 {
namespace {

class OptionsFromMainWindowTest : public test::CommandsWindowTest {
protected:
    void SetUp() override {
        test::CommandsWindowTest::SetUp();
        InstallSignallingWindows(*window, *editor);
    }
    // Program > Optional Features; edit runs on the open dialog.
    void RunDialog(const std::function<void(FrmOpSign&)>& edit) {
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
    RadioImage()[0x831] |= 0x10;
    QLineEdit* id = editor->Panel()->TxtSignalGUI;
    id->setMaxLength(10);
    id->setText(QStringLiteral("12345"));
    const ImageBytes ids(RadioImage());

    RunDialog([](FrmOpSign& d) {
        d.ChkManual->setChecked(false);
        d.CboDTMFd[0]->setCurrentIndex(1);  // Selective Call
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
    QWidget* about = window->tlbActions->widgetForAction(window->ToolButton(QStringLiteral("About")));
    QTest::mouseRelease(about, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shownWindows.isEmpty());
    const ImageBytes start = RadioImage();
    dialogs.modalAction = [](QDialog& d) {
        auto* map = qobject_cast<frmMemoryMap*>(&d);
        ASSERT_NE(map, nullptr);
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
    for (int a = 0x840; a < 0x847; ++a) onDisk[a] = 'A' + static_cast<uint8_t>(a - 0x840);
    onDisk[0xE5A] = 0;
    onDisk[0xE65] = 0;
    onDisk[0xD34] = 0x31;  // bytes no page edits
    onDisk[0xDA5] = 0x77;
    QString error;
    ASSERT_TRUE(WriteDataFile(path, onDisk, &error)) << error.toStdString();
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
    onDisk[0x834] = 9;
    EXPECT_EQ(saved, onDisk);
}

}  // namespace
}  // namespace q4
