/*
 * Drives the main window's New, Open, Save and Save As commands and checks what they leave in the
 * flash image, the current file path, the status panel and the files on disk. A test queues
 * message and file answers in dialogs, then triggers a menu action, a toolbar key or the method
 * itself, and compares the texts shown with those it expects. FlashImage() and Shell() are
 * program-wide, so the tests edit them directly and compare with a copy taken before the command.
 * The last two tests start no main window: they check the factory data and the files made from it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChRecordCodec.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/DatFile.h"
#include "k6/tests/shell_fixture.h"

namespace k6::test {
namespace {

// Bytes of the data areas that no channel view rewrites.
constexpr std::size_t kOptionByte = 0xEC10;
// The tests give each of the two bytes a mark of its own, so a file that brought back just one of
// them would be noticed.
constexpr std::size_t kAlignByte = 0xF900;

// The window runs in English, which lets the tests compare prompts and the status panel with plain
// English text.
class FileCommandTest : public ShellFixture {
protected:
    // The base comes first because it sets the program folder and settings path that the start-up
    // helper writes to. The texts are cleared last: tests compare the whole list, so a text left
    // from the start-up would count against the command.
    void SetUp() override {
        ShellFixture::SetUp();
        startEnglishWithTemplate();
        dialogs.shownTexts.clear();
    }
    // A data file whose option and alignment bytes carry the marks.
    QString dataFile(const QString& name, uint8_t option, uint8_t align) {
        // WriteDatFile is given just a path and saves the live image, so the marks go in for the
        // write and the copy then puts the old bytes back. The caller gets a file that differs
        // from memory.
        const FlashBytes kept = FlashImage();
        FlashImage()[kOptionByte] = option;
        FlashImage()[kAlignByte] = align;
        // An ASSERT does not compile in a function that returns a value; going on after a failure
        // also lets the image be restored.
        EXPECT_EQ(WriteDatFile(path(name)), DatFileResult::Ok);
        FlashImage() = kept;
        return path(name);
    }
};

TEST_F(FileCommandTest, NewAnsweredNoChangesNothing) {
    // Marked after the start-up has loaded the template, so a New that ran in spite of the No
    // would overwrite it with the template's byte.
    FlashImage()[kOptionByte] = 0x5A;
    const FlashBytes before = FlashImage();
    Shell().CurrentFilePath = path("a.NDat");
    dialogs.msgAnswers = {MsgResult::No};
    window->mnuFileNew->trigger();
    EXPECT_EQ(dialogs.shownTexts, QStringList{"All data will be cleared,continue?"});
    EXPECT_EQ(FlashImage(), before);
    EXPECT_EQ(Shell().CurrentFilePath, path("a.NDat"));
    EXPECT_EQ(Shell().MsgBoxAnswer, kMsgNo);
}

// Yes keeps the band limits and the model byte and takes everything else from the template.
TEST_F(FileCommandTest, NewKeepsBandLimitsAndModel) {
    // Each byte holds the low half of its own address, 0x00 at 0xE700 up to 0x10 at 0xE710, so a
    // range kept at a shifted place fails as well as one that is lost.
    for (std::size_t a = 0xE700; a <= 0xE710; ++a) FlashImage()[a] = static_cast<uint8_t>(a);
    FlashImage()[kOptionByte] = 0x5A;
    FlashImage()[0xC800] = 0x14;
    FlashImage()[0xF800] = 0x33;
    FlashBytes expected{};
    FillNewRadioData(expected);
    dialogs.msgAnswers = {MsgResult::Yes};
    window->tlbMdiFrmMain_ButtonClick("FileNew");
    for (std::size_t a = 0xE700; a <= 0xE710; ++a) EXPECT_EQ(FlashImage()[a], static_cast<uint8_t>(a)) << a;
    // 0xE711 is the first byte after the kept range. Together with the loop above it pins the
    // border: 0xE710 stays, 0xE711 comes from the template.
    for (std::size_t a : {std::size_t{0xC800}, kOptionByte, std::size_t{0xF800}, std::size_t{0xE711}})
        EXPECT_EQ(FlashImage()[a], expected[a]) << a;
    EXPECT_EQ(Shell().CurrentFilePath, Shell().DefaultFilePath);
    EXPECT_EQ(window->statusAddressText(), "File Name:" + Shell().DefaultFilePath);
}

TEST_F(FileCommandTest, OpenCancelledChangesNothing) {
    const FlashBytes before = FlashImage();
    const QString current = Shell().CurrentFilePath;
    const QString panel = window->statusAddressText();
    window->mnuFileOpen->trigger();  // no file answer: cancelled
    // The file is chosen before the question about clearing the data, so a cancelled dialog ends
    // the command without a text.
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(FlashImage(), before);
    EXPECT_EQ(Shell().CurrentFilePath, current);
    EXPECT_EQ(window->statusAddressText(), panel);
}

// Opening replaces the channels and settings, so it asks first; No leaves everything.
TEST_F(FileCommandTest, OpenAsksBeforeReplacingTheData) {
    const QString file = dataFile("radio.NDat", 0x21, 0x42);
    const FlashBytes before = FlashImage();
    dialogs.fileAnswers = {file};
    dialogs.msgAnswers = {MsgResult::No};
    window->mnuFileOpen->trigger();
    EXPECT_EQ(dialogs.shownTexts, QStringList{"All data will be cleared,continue?"});
    EXPECT_EQ(FlashImage(), before);

    // Same file again, now answered Yes and started from the toolbar, so the menu and the toolbar
    // are both shown to lead to the same command.
    dialogs.fileAnswers = {file};
    dialogs.msgAnswers = {MsgResult::Yes};
    window->tlbMdiFrmMain_ButtonClick("FileOpen");
    EXPECT_EQ(FlashImage()[kOptionByte], 0x21);
    EXPECT_EQ(FlashImage()[kAlignByte], 0x42);
    EXPECT_EQ(Shell().CurrentFilePath, file);
    EXPECT_EQ(window->statusAddressText(), "File Name:" + file);
}

// A shortcut leaves a grid cell's editor open; what is being typed there belongs to the data that
// New or Open replaces and never lands in the new channels.
TEST_F(FileCommandTest, EntryBeingTypedNeverLandsInReplacedData) {
    // Written from the template data just loaded, in which channel 5 is blank, so a frequency
    // found there after Open must come from the typing.
    const QString file = dataFile("radio.NDat", 0x21, 0x42);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ChGrid* grid = window->channelWindow().vsfgGridCh;
    // The scroll comes first because the cell's rectangle is in viewport coordinates and the click
    // must land inside the visible part. The event rounds let work posted by the click finish
    // before the test looks for the editor.
    auto click = [grid](int channel) {
        grid->scrollTo(grid->cellIndex(channel, kColRx));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(channel, kColRx).center());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    // A case holds the complete command with its answers, so the loop can queue them after the
    // typing has begun.
    struct Case {
        const char* command;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"New",
         [&] {
             dialogs.msgAnswers = {MsgResult::Yes};
             window->tlbMdiFrmMain_ButtonClick("FileNew");
         }},
        {"Open",
         [&] {
             dialogs.fileAnswers = {file};
             dialogs.msgAnswers = {MsgResult::Yes};
             window->tlbMdiFrmMain_ButtonClick("FileOpen");
         }},
    };
    for (const Case& c : cases) {
        click(5);
        QLineEdit* editor = nullptr;
        // The grid may keep hidden editors among its children; the visible one is the one in use.
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << c.command;
        // No Enter or Tab follows, so the entry is still pending when the command replaces the
        // data.
        QTest::keyClicks(editor, QStringLiteral("146.52"));
        c.replace();
        click(10);  // whatever is open now closes
        window->channelWindow().CommitGridEntry();
        EXPECT_EQ(grid->cellText(5, kColRx), QString()) << c.command;
        // A blank cell alone would not prove that nothing was stored, so the channel's 16-byte
        // record is checked too: it must still be all 0xFF.
        EXPECT_TRUE(std::all_of(FlashImage().begin() + ChRecordAddr(5),
                                FlashImage().begin() + ChRecordAddr(5) + 16,
                                [](uint8_t b) { return b == 0xFF; }))
            << c.command;
    }
}

TEST_F(FileCommandTest, OpenOfABadFileIsRefused) {
    QFile bad(path("bad.NDat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(100, 'x'));
    bad.close();
    const FlashBytes before = FlashImage();
    const QString current = Shell().CurrentFilePath;
    for (const QString& file : {path("bad.NDat"), path("missing.NDat")}) {
        dialogs.shownTexts.clear();
        dialogs.fileAnswers = {file};
        dialogs.msgAnswers = {MsgResult::Yes};
        // Without a name OpenFile takes the one from the file dialog; with a name, as in the round
        // trip below, it opens that file directly.
        window->OpenFile(QString());
        // The question about clearing the data may come earlier in the list, so just the last text
        // is compared.
        EXPECT_EQ(dialogs.shownTexts.last(), "Wrong file type!");
        EXPECT_EQ(FlashImage(), before);
        EXPECT_EQ(Shell().CurrentFilePath, current);
    }
    // A failed open must not create the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(path("missing.NDat")));
}

// Save always asks, and Yes goes through the Save As dialog; a round trip through the file
// brings the data areas back.
TEST_F(FileCommandTest, SaveAndOpenRoundTrip) {
    FlashImage()[kOptionByte] = 0x77;
    FlashImage()[kAlignByte] = 0x88;
    dialogs.msgAnswers = {MsgResult::No};
    window->mnuFileSave->trigger();
    EXPECT_EQ(dialogs.shownTexts, QStringList{"TempData has changed,Do you want to save it now?"});
    EXPECT_FALSE(QFileInfo::exists(path("saved.NDat")));

    // Two answers for two steps: Yes to the question, then the name for the Save As dialog.
    dialogs.msgAnswers = {MsgResult::Yes};
    dialogs.fileAnswers = {path("saved.NDat")};
    window->tlbMdiFrmMain_ButtonClick("FileSave");
    ASSERT_TRUE(QFileInfo::exists(path("saved.NDat")));
    EXPECT_EQ(QFileInfo(path("saved.NDat")).size(), kDatFileBytes);
    EXPECT_EQ(Shell().CurrentFilePath, path("saved.NDat"));
    EXPECT_EQ(window->statusAddressText(), "File Name:" + path("saved.NDat"));

    const FlashBytes saved = FlashImage();
    // Both marks are wiped so that 0x77 and 0x88 can come back from the file alone.
    FlashImage()[kOptionByte] = 0;
    FlashImage()[kAlignByte] = 0;
    window->OpenFile(path("saved.NDat"));
    EXPECT_EQ(FlashImage()[kOptionByte], 0x77);
    EXPECT_EQ(FlashImage()[kAlignByte], 0x88);
    EXPECT_TRUE(std::equal(saved.begin() + kDatArea1First, saved.begin() + kDatArea1First + kDatArea1Bytes,
                           FlashImage().begin() + kDatArea1First));
}

// A failed save says so (text 86) and the previous file stays the current one.
TEST_F(FileCommandTest, FailedSaveAsKeepsThePreviousName) {
    Shell().CurrentFilePath = path("before.NDat");
    // Saving does not create the missing folder, so the file cannot be opened for writing.
    dialogs.fileAnswers = {path("no-such-folder/after.NDat")};
    window->mnuFileSaveAs->trigger();
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(86)});
    EXPECT_EQ(Shell().CurrentFilePath, path("before.NDat"));
    EXPECT_FALSE(QFileInfo::exists(path("no-such-folder/after.NDat")));

    // The one queued file name was used by the failed save, so the next dialog has no answer and
    // counts as cancelled.
    dialogs.shownTexts.clear();
    window->SaveAsFile();  // cancelled dialog: nothing
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(Shell().CurrentFilePath, path("before.NDat"));
}

// Restoring the factory defaults opens the shipped file without a dialog and makes it current.
TEST_F(FileCommandTest, FactoryDefaultsBecomeTheCurrentFile) {
    // The shipped file holds 0 here, so a leftover 0x99 would show that it was not loaded.
    FlashImage()[kOptionByte] = 0x99;
    window->OpenFile(ProgramFile(kDefRadioSetFileName));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(FlashImage()[kOptionByte], 0);
    EXPECT_EQ(Shell().CurrentFilePath, ProgramFile(kDefRadioSetFileName));
}

// The shipped files are read by New and Restore Default Setting and never written: after a
// restore, Save starts in the data folder, and choosing either shipped file is refused.
TEST_F(FileCommandTest, SaveAfterRestoringDefaultsLeavesTheShippedFilesAlone) {
    // An unreadable file gives an empty array. The size checks below must therefore come first, or
    // two missing files would compare as equal at the end.
    const auto bytes = [](const QString& name) {
        QFile f(ProgramFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray defaults = bytes(kDefRadioSetFileName), shipped = bytes(kTemplateFileName);
    ASSERT_EQ(defaults.size(), kDatFileBytes);
    ASSERT_EQ(shipped.size(), kDatFileBytes);

    window->channelWindow().settingsButton(0)->click();
    ASSERT_EQ(Shell().CurrentFilePath, ProgramFile(kDefRadioSetFileName));
    // Edited after the restore, so there is an unsaved change for the refused saves to keep.
    FlashImage()[kOptionByte] = 0x42;
    const QString dataFolder = QDir(dir.path()).filePath(kDataFolderName);
    for (const QString& chosen : {ProgramFile(kDefRadioSetFileName), ProgramFile(kTemplateFileName)}) {
        dialogs.shownTexts.clear();
        dialogs.saveDirs.clear();
        // Yes answers the save question (text 82), Ok closes the refusal (text 87).
        dialogs.msgAnswers = {MsgResult::Yes, MsgResult::Ok};
        dialogs.fileAnswers = {chosen};
        window->mnuFileSave->trigger();
        EXPECT_EQ(dialogs.saveDirs, QStringList{dataFolder}) << chosen.toStdString();
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
        EXPECT_EQ(dialogs.shownTexts, (QStringList{SoftFaceText(82), SoftFaceText(87)}))
            << chosen.toStdString();
        EXPECT_EQ(Shell().CurrentFilePath, ProgramFile(kDefRadioSetFileName));
    }
    EXPECT_EQ(bytes(kDefRadioSetFileName), defaults);
    EXPECT_EQ(bytes(kTemplateFileName), shipped);
    // The refusal keeps the edit unsaved, so the exit and the language switch still ask.
    EXPECT_TRUE(FlashChangedSinceSnapshot());

    // Any other name saves as before.
    dialogs.msgAnswers = {MsgResult::Yes};
    dialogs.fileAnswers = {QDir(dataFolder).filePath(QStringLiteral("mine.NDat"))};
    window->mnuFileSave->trigger();
    EXPECT_EQ(Shell().CurrentFilePath, QDir(dataFolder).filePath(QStringLiteral("mine.NDat")));
    EXPECT_EQ(bytes(kDefRadioSetFileName), defaults);
}

// The template is removed after the start-up has read it, so New is the first to miss it and must
// leave the image as it is.
TEST_F(FileCommandTest, MissingTemplateKeepsTheDataAreas) {
    QFile::remove(ProgramFile(kTemplateFileName));
    FlashImage()[kOptionByte] = 0x31;
    window->NewFileSol();
    EXPECT_EQ(FlashImage()[kOptionByte], 0x31);
}

TEST(ShellDefaults, NewRadioData) {
    FlashBytes image{};
    FillNewRadioData(image);
    EXPECT_TRUE(
        std::all_of(image.begin() + 0xC800, image.begin() + 0xD000, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(
        std::all_of(image.begin() + 0xD800, image.begin() + 0xE000, [](uint8_t b) { return b == 0xFF; }));
    // ReadBandLimits may return nothing, so the value is checked before it is used. The limits
    // count in steps of 0.00001 MHz: 13600000 is 136.00000 MHz.
    const std::optional<BandLimits> limits = ReadBandLimits(image);
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(*limits, (BandLimits{13600000, 17400000, 40000000, 47000000}));
    EXPECT_EQ(image[0xE710], 0);
    EXPECT_EQ(image[0xE721], 170);
    EXPECT_EQ(image[0xE72A], 80);
    EXPECT_EQ(image[0xEC58], 10);
    EXPECT_EQ(image[0x0000], 0);  // outside the data areas: untouched
}

// The files the build puts beside the program: both data files pass the checked reader, and each
// language has its picture.
TEST_F(ShellFixture, DefaultFilesBesideTheProgram) {
    // A mark in the live image shows that writing the default files leaves it as it was.
    FlashImage()[0x1234] = 0x56;
    ASSERT_TRUE(WriteDefaultDataFiles(dir.path()));
    EXPECT_EQ(FlashImage()[0x1234], 0x56);
    FlashBytes expected{};
    FillNewRadioData(expected);
    for (const QString& name : {kTemplateFileName, kDefRadioSetFileName}) {
        // Cleared before each read, so data from the first file cannot pass for the second.
        ResetImages();
        ASSERT_EQ(ReadDatFile(path(name)), DatFileResult::Ok) << name.toStdString();
        EXPECT_TRUE(std::equal(expected.begin() + kDatArea1First,
                               expected.begin() + kDatArea1First + kDatArea1Bytes,
                               FlashImage().begin() + kDatArea1First));
    }
    ASSERT_TRUE(WriteSplashPictures(dir.path()));
    for (int language : {1, 2, 3}) {
        // A file that is missing or cannot be decoded gives a null image of size 0x0, so the size
        // check covers that as well.
        const QImage picture(path(SplashPictureFileName(language)));
        EXPECT_EQ(picture.size(), QSize(399, 300)) << language;
    }
    // A language number outside 1 to 3 still gets a usable file name.
    EXPECT_EQ(SplashPictureFileName(9), QStringLiteral("Pesko_ENG_3.jpg"));
}

}  // namespace
}  // namespace k6::test
