/*
 * Drives the main window's New, Open, Save, Save As and exit commands with scripted dialogs and a
 * temporary folder. A test queues its answers first, then triggers a menu action, toolbar button
 * or click handler, and then looks at what the dialogs recorded. The outcome is read from the
 * program-wide state the commands share, namely the radio image, its modified state, the data file
 * name and the band limits, and from the window title and the files on disk. A dialog that finds
 * no queued answer counts as cancelled.
 */
#include <QAction>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "q4/core/AppState.h"
#include "q4/core/Eliminator.h"
#include "q4/core/RadioImage.h"
#include "q4/core/RadioImageFile.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/StubPanes.h"

namespace q4 {
namespace {

const QString kAllDataCleared = QStringLiteral("All data will be cleared.");
const QString kSaveModified = QStringLiteral("File has been modified, save it now?");
const QString kIncorrectFileType = QStringLiteral("Incorrect File Type.");

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// LoadDefaultImage builds its result in the global image, so the current image is set aside and
// put back. Tests can therefore call this in the middle of a comparison without losing the image
// they are checking.
ImageBytes DefaultImage() {
    const ImageBytes kept = RadioImage();
    LoadDefaultImage();
    const ImageBytes result = RadioImage();
    RadioImage() = kept;
    return result;
}

// Some edits a user could make: two channels, a name byte, band limits 410-480 on RX UHF.
void EditImage() {
    for (int b = 0; b < 16; ++b) RadioView().setU8(0x1000 + b, uint8_t(0x40 + b));
    RadioView().setU8(0x1010, 0x45);
    RadioView().setU8(0x0010, 'A');
    // 0x41 stands for 410 and 0x48 two bytes on for 480; the round-trip test reads these limits
    // back after Open.
    RadioView().setU8(0x0D00, 0x41);
    RadioView().setU8(0x0D02, 0x48);
    RadioView().setU8(0x3FF0, 0x00);
}

// The main window started offscreen with no serial ports; every dialog is scripted.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings of this test alone (test processes run in parallel); the exit writes them.
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        // Points all four port variables at a device that does not exist, before the window is
        // built, so that no real port of the machine is used.
        for (int n = 1; n <= 4; ++n) qputenv(PortVariable(n).constData(), "/dev/q4-no-such-port");
        window = std::make_unique<frmMain>();
        window->SetPanes(&panes);
        ASSERT_TRUE(window->Load());
    }
    void TearDown() override {
        // The window goes first, while the settings path still points into the temporary folder.
        // With the path restored earlier, the settings written at exit would land in the user's
        // own configuration.
        window.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        for (int n = 1; n <= 4; ++n) qunsetenv(PortVariable(n).constData());
    }
    // Gives Q4_COM1 to Q4_COM4. The returned array is a temporary, so callers may use its
    // constData() only within the same expression.
    static QByteArray PortVariable(int n) { return QStringLiteral("Q4_COM%1").arg(n).toLatin1(); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Saves the current image under name through File > Save As.
    void SaveAs(const QString& name) {
        // The answer must be queued before the command runs, because the dialog takes it during
        // the call.
        dialogs.fileAnswers.push_back(Path(name));
        ASSERT_TRUE(window->mnuFile_SaveAs_Click());
    }
    void Open(const QString& name) {
        dialogs.fileAnswers.push_back(Path(name));
        window->mnuFile_Open->trigger();
    }

    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    test::StubPanes panes;
    // Declared last and so destroyed first, before the panes and dialogs it works with.
    std::unique_ptr<frmMain> window;
};

TEST_F(FileCommandsTest, NewAsksEveryTimeWithCancelAsDefault) {
    RadioView().setU8(0x1000, 0x12);
    DataFileName() = Path("old.dat");
    window->mnuEdit_Paste->setEnabled(true);
    int gridCleared = 0;
    // Counts how often New clears the channel grid: not at all after Cancel, once after Ok.
    panes.clearChannelGrid = [&] { ++gridCleared; };

    window->mnuFile_New->trigger();  // unanswered: Cancel
    EXPECT_EQ(dialogs.shownTexts, QStringList{kAllDataCleared});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("alert")});
    EXPECT_EQ(dialogs.shownDefaults.back(), MsgResult::Cancel);
    EXPECT_EQ(RadioView().u8(0x1000), 0x12);
    EXPECT_EQ(DataFileName(), Path("old.dat"));
    EXPECT_EQ(gridCleared, 0);

    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();
    EXPECT_EQ(gridCleared, 1);
    // New must give exactly the default image, so the edit at 0x1000 is gone as well.
    EXPECT_EQ(RadioImage(), DefaultImage());
    EXPECT_FALSE(IsImageModified());
    EXPECT_EQ(DataFileName(), kUntitled);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: Untitled]"));
    EXPECT_FALSE(window->mnuEdit_Paste->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Paste"))->isEnabled());

    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();  // asked again although nothing changed
    EXPECT_EQ(dialogs.shownTexts.size(), 3);
}

TEST_F(FileCommandsTest, SaveRightAfterNewWritesTheDefaultImage) {
    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();
    dialogs.fileAnswers.push_back(Path("new.dat"));
    window->mnuFile_Save->trigger();

    // Save on an untitled image asks for a name and proposes it with the extension, while Save As
    // proposes plain "Untitled".
    EXPECT_EQ(dialogs.saveProposals, QStringList{QStringLiteral("Untitled.dat")});
    EXPECT_EQ(DecodeDataFile(ReadFile(Path("new.dat"))), DefaultImage());
    EXPECT_EQ(DataFileName(), Path("new.dat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: new.dat]"));
    EXPECT_FALSE(IsImageModified());
}

TEST_F(FileCommandsTest, SaveOfATitledImageReplacesTheFileWithoutAsking) {
    SaveAs("shop.dat");
    WriteFile(Path("shop.dat"), QByteArray(50000, 'x'));  // longer than any stream of the image
    // Edits after the file was overwritten, so the comparison below passes only if this Save wrote
    // the current image.
    EditImage();
    window->ToolButton(QStringLiteral("Save"))->trigger();
    EXPECT_EQ(dialogs.saveProposals.size(), 1);  // only the Save As
    EXPECT_EQ(ReadFile(Path("shop.dat")), *EncodeDataFile(RadioImage()));
    EXPECT_FALSE(IsImageModified());
}

TEST_F(FileCommandsTest, SaveAsGivesATypedNameTheDataFileExtension) {
    SaveAs("q4test");
    // The extension is added before writing, and the data file name takes the extended path too.
    EXPECT_TRUE(QFileInfo::exists(Path("q4test.dat")));
    EXPECT_EQ(DataFileName(), Path("q4test.dat"));
}

TEST_F(FileCommandsTest, SaveAsProposesTheCurrentName) {
    EXPECT_FALSE(window->mnuFile_SaveAs_Click());  // cancelled
    SaveAs("a.dat");
    EXPECT_FALSE(window->mnuFile_SaveAs_Click());  // cancelled again
    // One entry for each time the dialog opened. The cancelled first call leaves the name at
    // "Untitled", so the second proposes it again; after the save the full path is proposed.
    EXPECT_EQ(dialogs.saveProposals,
              (QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled"), Path("a.dat")}));
    EXPECT_EQ(DataFileName(), Path("a.dat"));
}

TEST_F(FileCommandsTest, CancelledOrFailedSaveChangesNothing) {
    EditImage();
    EXPECT_FALSE(window->mnuFile_Save_Click());  // dialog cancelled
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    // The folder does not exist, so the name is accepted but the write fails. Unlike a cancel,
    // this shows a message.
    dialogs.fileAnswers.push_back(Path("missing/folder/x.dat"));
    EXPECT_FALSE(window->mnuFile_Save_Click());
    ASSERT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Q4")});
    EXPECT_FALSE(dialogs.shownTexts.first().isEmpty());
    EXPECT_EQ(DataFileName(), kUntitled);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: Untitled]"));
    // The edits must still count as unsaved, or a later Open or exit would drop them without a
    // question.
    EXPECT_TRUE(IsImageModified());
}

TEST_F(FileCommandsTest, FilesRoundTripThroughSaveAndOpenByteForByte) {
    EditImage();
    const ImageBytes edited = RadioImage();
    SaveAs("a.dat");
    dialogs.msgAnswers.push_back(MsgResult::Ok);
    window->mnuFile_New->trigger();
    // Moves the band limits away from the edited ones, so the 410 and 480 checked below can only
    // come from Open.
    SetDefaultBandLimits();
    ASSERT_NE(RadioImage(), edited);

    Open("a.dat");
    EXPECT_TRUE(dialogs.shownTexts.size() == 1);  // only the New question
    EXPECT_EQ(RadioImage(), edited);
    EXPECT_EQ(BandMin()[kRxUhf], 410);
    EXPECT_EQ(BandMax()[kRxUhf], 480);
    EXPECT_FALSE(IsImageModified());
    EXPECT_EQ(DataFileName(), Path("a.dat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: a.dat]"));

    SaveAs("b.dat");
    // The same image must always give the same file, with nothing in it that depends on the name
    // or the moment of saving.
    EXPECT_EQ(ReadFile(Path("a.dat")), ReadFile(Path("b.dat")));
}

TEST_F(FileCommandsTest, ForeignFilesAreRefusedAndLeaveTheImageAlone) {
    const QByteArray plain = BuildRadioImageFile(DefaultImage());
    QByteArray otherSignature = plain;
    // Keeps the length and changes one signature letter, so this file decompresses properly and
    // fails on the signature alone.
    otherSignature.replace(0, 6, "NWQFEX");
    WriteFile(Path("signature.dat"), *EliminatorEncode(otherSignature));
    WriteFile(Path("short.dat"), *EliminatorEncode(plain.left(plain.size() - 1)));
    WriteFile(Path("plain.dat"), plain);
    WriteFile(Path("other.dat"), QByteArray("[Setting]\r\nLanguage=1\r\n"));
    WriteFile(Path("empty.dat"), QByteArray());

    SaveAs("current.dat");
    EditImage();
    // Takes the edited image as the saved state. Otherwise each Open would first ask about unsaved
    // changes and that text would end up in the recorded ones.
    SaveImageSnapshot();  // nothing to ask about before the open dialog
    const ImageBytes before = RadioImage();
    const QString title = window->windowTitle();
    const struct {
        const char* file;
        bool refused;  // shows "Incorrect File Type."; else nothing at all
    } cases[] = {
        {"signature.dat", true}, {"short.dat", true},  {"plain.dat", true},
        {"other.dat", true},     {"empty.dat", false}, {"missing.dat", false},
    };
    for (const auto& c : cases) {
        // The dialogs keep adding to these lists, so they are emptied to hold just this case's
        // messages.
        dialogs.shownTexts.clear();
        dialogs.shownTitles.clear();
        Open(QString::fromLatin1(c.file));
        if (c.refused) {
            EXPECT_EQ(dialogs.shownTexts, QStringList{kIncorrectFileType}) << c.file;
            EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Error")}) << c.file;
        } else {
            EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << c.file;
        }
        EXPECT_EQ(RadioImage(), before) << c.file;
        EXPECT_EQ(DataFileName(), Path("current.dat")) << c.file;
        EXPECT_EQ(window->windowTitle(), title) << c.file;
    }
}

TEST_F(FileCommandsTest, OpenOverUnsavedWorkGoesOnOnlyWhenItIsSafe) {
    ImageBytes onDisk = DefaultImage();
    // Differs from both the default image and the edited one, which has 0x40 here, so the final
    // comparison tells whether the file was loaded.
    onDisk[0x1000] = 0x77;
    QString error;
    ASSERT_TRUE(WriteDataFile(Path("a.dat"), onDisk, &error));

    const struct {
        const char* what;
        MsgResult answer;
        QString saveTo;  // empty: the save dialog is cancelled
        bool opened;
    } cases[] = {
        {"Cancel", MsgResult::Cancel, {}, false},
        {"No", MsgResult::No, {}, true},
        {"Yes, save dialog cancelled", MsgResult::Yes, {}, false},
        {"Yes, save failed", MsgResult::Yes, Path("missing/folder/x.dat"), false},
        {"Yes, saved", MsgResult::Yes, Path("saved.dat"), true},
    };
    for (const auto& c : cases) {
        // An earlier case may have loaded the file or changed the name, so each one starts from an
        // untitled default image, a fresh snapshot and then the edits.
        RadioImage() = DefaultImage();
        SaveImageSnapshot();
        DataFileName() = kUntitled;
        EditImage();
        const ImageBytes edited = RadioImage();
        dialogs.openProposals.clear();
        dialogs.shownTexts.clear();
        dialogs.fileAnswers.clear();
        dialogs.msgAnswers = {c.answer};
        // The save dialog comes before the open dialog, so its answer has to be queued first. An
        // empty path cancels it.
        if (c.answer == MsgResult::Yes) dialogs.fileAnswers.push_back(c.saveTo);
        // Queued even where the command should stop earlier; the leftover is cleared at the start
        // of the next case.
        dialogs.fileAnswers.push_back(Path("a.dat"));

        window->mnuFile_Open->trigger();
        ASSERT_FALSE(dialogs.shownTexts.isEmpty()) << c.what;
        EXPECT_EQ(dialogs.shownTexts.first(), kSaveModified) << c.what;
        // The open dialog may appear only once the unsaved work was saved or given up. After a
        // cancelled or failed save it must not be shown at all.
        EXPECT_EQ(dialogs.openProposals.size(), c.opened ? 1 : 0) << c.what;
        EXPECT_EQ(RadioImage(), c.opened ? onDisk : edited) << c.what;
        if (c.saveTo == Path("saved.dat")) {
            // Memory now holds the opened file, so the edits can be found only in the file saved
            // on the way.
            EXPECT_EQ(DecodeDataFile(ReadFile(c.saveTo)), edited) << c.what;
        }
    }
}

TEST_F(FileCommandsTest, ExitQuestionSavesThroughTheSaveCommand) {
    // Gives the image a file name, so that answering Yes at exit saves straight to it without a
    // file dialog.
    SaveAs("exit.dat");
    EditImage();
    const ImageBytes edited = RadioImage();
    window->show();
    dialogs.msgAnswers.push_back(MsgResult::Yes);
    // close() returns true only if the window accepted the close, so the save must have succeeded
    // by then.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(DecodeDataFile(ReadFile(Path("exit.dat"))), edited);
}

}  // namespace
}  // namespace q4
