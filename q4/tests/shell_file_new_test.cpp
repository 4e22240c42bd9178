/*
 * Runs File > New, Open and a finished radio read against a window that holds the real channel
 * editor, and checks what each leaves in the image, the grid, the panel and the Manual mark. SetUp
 * keeps a copy of the default image as the expected result, then changes the model, two channels,
 * the cursor and the file name so that New has something to undo. Answers for message boxes and
 * file dialogs are queued before a menu action is triggered, because the trigger runs the whole
 * command. Image, channel state and file name are global, so they are reached without going
 * through the window.
 */
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "q4/channels/ChannelPanel.h"
#include "q4/core/AppState.h"
#include "q4/core/RadioImageFile.h"
#include "q4/shell/frmClone.h"
#include "q4/tests/CommandsWindowFixture.h"

namespace q4 {
namespace {

// File > New with the real channel editor in the window.
class FileNewTest : public test::CommandsWindowTest {
protected:
    void SetUp() override {
        CommandsWindowTest::SetUp();
        LoadDefaultImage();
        // The copy has to be taken here, between loading the default image and the edits below,
        // since the first test compares the whole image with it.
        defaultImage = RadioImage();
        // A file with a two-tone model and some channels, the cursor somewhere in the middle.
        ModelCode() = kModelTwoFiveTone;
        // ModelCode() was written directly, which no control notices. The refresh brings the model
        // buttons in line, and the first test relies on button 2 being checked before New.
        window->RefreshChannelGrid();
        MakeChannel(5, QStringLiteral("438.0125"), QStringLiteral("SHOP"));
        MakeChannel(200, QStringLiteral("145.5"));
        pane->SetCurrentCell(7, kColScanAdd);
        DataFileName() = QStringLiteral("C:\\Radio\\Shop.dat");
    }
    void TearDown() override {
        // The name outlives the window, so a later test would start with this file's name in its
        // caption.
        DataFileName() = kUntitled;
        CommandsWindowTest::TearDown();
    }

    // Goes through the channels from 1 and the columns from 1, leaving out column 0, which holds
    // the channel number rather than data. It ends at the first cell with text.
    bool AllCellsEmpty() {
        for (int n = 1; n <= kChannelCount; ++n)
            for (int c = 1; c < kGridColumnCount; ++c)
                if (!Cell(n, c).isEmpty()) return false;
        return true;
    }

    ImageBytes defaultImage{};
};

TEST_F(FileNewTest, EmptiesTheGridAndPutsTheCursorOnChannelOneWithoutARefresh) {
    // trigger() runs the command to its end, so the reply has to be waiting before the message box
    // asks for it.
    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();

    EXPECT_EQ(RadioImage(), defaultImage);
    EXPECT_TRUE(AllCellsEmpty());
    EXPECT_EQ(ChannelState().currentChannel, 1);
    EXPECT_EQ(ChannelState().currentColumn, kColRxFreq);
    EXPECT_EQ(pane->ChannelGrid->currentIndex(), Grid().indexOf(1, kColRxFreq));
    // The labels stay.
    EXPECT_EQ(Grid().headerData(199, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("B72"));
    // New resets ModelCode but does not refresh: the model buttons keep the old model.
    EXPECT_EQ(ModelCode(), kModelSimple);
    EXPECT_TRUE(window->OptModel[2]->isChecked());
    EXPECT_FALSE(IsImageModified());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: Untitled]"));

    // The emptied rows behave as empty channels: a frequency typed into one creates it anew.
    QString rx = QStringLiteral("439");
    pane->SetCurrentCell(5, kColRxFreq);
    pane->ApplyRxFrequency(rx);
    EXPECT_EQ(Cell(5, kColDecode), QStringLiteral("None"));
    // A new channel's name reads as seven blanks, not as an empty string.
    EXPECT_EQ(GetChannelName(5), QStringLiteral("       "));
}

// The mark mirrors bit 0x10 of the byte at 0x0831. With the default byte 0x17 the bit is set, so
// the file before New holds 0x07 and the mark starts unchecked. New must check it, one click must
// give 0x07 again and a second click 0x17.
TEST_F(FileNewTest, TheManualMarkFollowsTheNewImageAndEachClickWritesTheBitItShows) {
    constexpr int kFunctionSettings = 0x0831;
    constexpr uint8_t kManualBit = 0x10;
    const uint8_t fresh = defaultImage[kFunctionSettings];
    const bool freshManual = fresh & kManualBit;
    // The file open before New holds the other setting, and the mark shows it.
    RadioImage()[kFunctionSettings] = fresh ^ kManualBit;
    // The byte was changed behind the window's back; the mark follows only after the refresh. The
    // assertion then makes sure New really has a mark to change.
    window->RefreshChannelGrid();
    ASSERT_EQ(window->mnuSet_Manual->isChecked(), !freshManual);

    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();
    EXPECT_EQ(window->mnuSet_Manual->isChecked(), freshManual);

    window->mnuSet_Manual->trigger();
    EXPECT_EQ(window->mnuSet_Manual->isChecked(), !freshManual);
    // Comparing the whole byte also proves that the click leaves the other seven bits as they
    // were.
    EXPECT_EQ(RadioImage()[kFunctionSettings], fresh ^ kManualBit);
    window->mnuSet_Manual->trigger();
    EXPECT_EQ(window->mnuSet_Manual->isChecked(), freshManual);
    EXPECT_EQ(RadioImage()[kFunctionSettings], fresh);
}

// Runs four cases, two ways of bringing an image times two settings of the bit. Each starts from
// the opposite mark, so a mark that is merely left alone fails.
TEST_F(FileNewTest, OpenAndAReadSetTheManualMarkFromTheImageTheyBring) {
    constexpr int kFunctionSettings = 0x0831;
    constexpr uint8_t kManualBit = 0x10;
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // The transfer form is only a source of the read signal here. It has to be attached to the
    // window first, or the signal would reach nobody.
    frmClone transfer(window.get());
    transfer.AttachMainWindow(*window);
    struct Source {
        const char* name;
        std::function<void(const ImageBytes&)> bring;
    };
    const Source sources[] = {
        {"open",
         [&](const ImageBytes& image) {
             const QString path = files.filePath(QStringLiteral("manual.dat"));
             QString error;
             // A failed ASSERT leaves only this lambda, not the test. The check of the image byte
             // after the call to bring() is what stops the test then.
             ASSERT_TRUE(WriteDataFile(path, image, &error)) << error.toStdString();
             dialogs.fileAnswers.push_back(path);
             window->mnuFile_Open->trigger();
         }},
        {"read",
         [&](const ImageBytes& image) {
             // The signal carries no image, so the new one has to be in place before it is
             // emitted.
             RadioImage() = image;
             emit transfer.machine.readCommitted();
         }},
    };
    for (const Source& source : sources) {
        for (const bool manual : {true, false}) {
            // The mark shows the other setting before the new image comes.
            RadioImage()[kFunctionSettings] = manual ? 0 : kManualBit;
            SaveImageSnapshot();  // nothing unsaved: Open goes straight to the file
            window->RefreshChannelGrid();
            ASSERT_EQ(window->mnuSet_Manual->isChecked(), !manual);

            ImageBytes image = defaultImage;
            // Only the one bit is set or cleared; the rest of the byte stays that of the default
            // image.
            image[kFunctionSettings] =
                manual ? (image[kFunctionSettings] | kManualBit) : (image[kFunctionSettings] & ~kManualBit);
            source.bring(image);
            ASSERT_EQ(RadioImage()[kFunctionSettings], image[kFunctionSettings]) << source.name;
            EXPECT_EQ(window->mnuSet_Manual->isChecked(), manual) << source.name;

            // The next click flips what the new image holds.
            window->mnuSet_Manual->trigger();
            EXPECT_EQ(bool(RadioImage()[kFunctionSettings] & kManualBit), !manual) << source.name;
            EXPECT_EQ(window->mnuSet_Manual->isChecked(), !manual) << source.name;
        }
    }
}

// The counterpart of the first test: there the cursor goes to channel 1, while an open panel keeps
// its channel 5 current and shows it emptied.
TEST_F(FileNewTest, WithThePanelShownThePanelsChannelStaysCurrent) {
    pane->SetCurrentCell(5, kColRxFreq);
    editor->mnuSet_GUI_Click();
    ASSERT_TRUE(editor->IsPanelShown());
    // Five decimals are the panel's own form of the 438.0125 entered in SetUp, which shows that
    // the panel took over channel 5.
    ASSERT_EQ(editor->Panel()->TxtRxFreqGUI->text(), QStringLiteral("438.01250"));

    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();

    EXPECT_TRUE(AllCellsEmpty());
    EXPECT_EQ(ChannelState().currentChannel, 5);
    EXPECT_EQ(editor->Panel()->TxtChannelGUI->text(), QStringLiteral("5"));
    EXPECT_EQ(editor->Panel()->TxtRxFreqGUI->text(), QString());
}

// Needs no window, as the caption is built from the global file name alone. Both slash and
// backslash end a folder, whatever the platform.
TEST(FileCaption, NamesTheFileWithoutItsFolder) {
    const struct {
        const char* path;
        const char* caption;
    } cases[] = {
        {"Untitled", "Q4 [File Name: Untitled]"},
        {"C:\\Radio\\Shop.dat", "Q4 [File Name: Shop.dat]"},
        {"/home/tech/radios/Shop.dat", "Q4 [File Name: Shop.dat]"},
        {"Shop.dat", "Q4 [File Name: Shop.dat]"},
    };
    for (const auto& c : cases) {
        DataFileName() = QString::fromLatin1(c.path);
        EXPECT_EQ(BuildCaption(), QString::fromLatin1(c.caption)) << c.path;
    }
    DataFileName() = kUntitled;
}

}  // namespace
}  // namespace q4
