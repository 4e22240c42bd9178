/*
 * Follows the start-up from the settings file to a working main window, checking the language,
 * caption font, port, lock state and splash picture. Most tests write the settings, call the
 * splash's Form_Load and take over the main window it made; then they either stop the timer and
 * look at the result, or show the splash and wait until the timed part has closed it. Others skip
 * the splash and go through startMainWindow or SoftInit. The settings must be written before the
 * load. Tests that start several windows in a loop destroy each one before resetting the shell
 * state.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/DatFile.h"
#include "k6/platform/Twips.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/frmSplash.h"
#include "k6/tests/Waits.h"
#include "k6/tests/shell_fixture.h"

namespace k6::test {
namespace {

using StartupTest = ShellFixture;

// The country decides along with the language: Chinese gives Traditional for Taiwan and Simplified
// for China, while Hong Kong gets English like the other locales here.
TEST(ShellLocale, LanguageOfTheSystemLocale) {
    struct Case {
        QLocale locale;
        int language;
    };
    const Case cases[] = {
        {QLocale(QLocale::Chinese, QLocale::Taiwan), kLangTraditionalChinese},
        {QLocale(QLocale::Chinese, QLocale::China), kLangSimplifiedChinese},
        {QLocale(QLocale::Chinese, QLocale::HongKong), kLangEnglish},
        {QLocale(QLocale::English, QLocale::UnitedStates), kLangEnglish},
        {QLocale(QLocale::Japanese, QLocale::Japan), kLangEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale.name().toStdString();
}

// Three starts on a folder without a settings file: the first creates it and ends, the second
// settles the language from the locale, the third writes nothing of the two.
TEST_F(StartupTest, MissingSettingsFileNeedsTwoStarts) {
    // Stays the same for all three starts, so the third one shows that a stored language wins over
    // the locale.
    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan);
    {
        frmSplash splash;
        splash.systemLocale = taiwan;
        // False means that the program should end: there is no main window and the timer is not
        // running.
        EXPECT_FALSE(splash.Form_Load());
        EXPECT_EQ(splash.mainWindow(), nullptr);
        EXPECT_FALSE(splash.tmrSoftInit->isActive());
    }
    EXPECT_EQ(setting("Setting", "FirRun"), "1");
    EXPECT_EQ(setting("Setting", "Language"), "<absent>");
    {
        frmSplash splash;
        splash.systemLocale = taiwan;
        ASSERT_TRUE(splash.Form_Load());
        // The test owns the main window from here. Being declared after the splash, it is
        // destroyed before it.
        std::unique_ptr<mdifrmMain> main(splash.mainWindow());
        EXPECT_EQ(CurrentLanguage(), kLangTraditionalChinese);
        EXPECT_TRUE(main->mnuLangSel1->isChecked());
        EXPECT_FALSE(main->mnuLangSel0->isChecked());
        // A text read in Traditional Chinese shows that the text table was loaded for the
        // language, not just its number set.
        EXPECT_EQ(SoftFaceText(94), QStringLiteral("就緒"));
        EXPECT_EQ(splash.tmrSoftInit->interval(), frmSplash::kSoftInitDelayMs);
        EXPECT_TRUE(splash.tmrSoftInit->isActive());
        // The delayed part is not wanted here, so the timer is stopped before an event loop can
        // fire it.
        splash.tmrSoftInit->stop();
    }
    EXPECT_EQ(setting("Setting", "FirRun"), "0");
    EXPECT_EQ(setting("Setting", "Language"), "2");
    // Replaces the whole file with a different language, so the last start cannot pass on what the
    // second one stored.
    settings("[Setting]\r\nFirRun=0\r\nLanguage=3\r\n");
    {
        frmSplash splash;
        splash.systemLocale = taiwan;
        ASSERT_TRUE(splash.Form_Load());
        std::unique_ptr<mdifrmMain> main(splash.mainWindow());
        splash.tmrSoftInit->stop();
        EXPECT_EQ(CurrentLanguage(), kLangEnglish);
    }
    EXPECT_EQ(setting("Setting", "Language"), "3");
}

TEST_F(StartupTest, LanguageKeyAndItsCheckMark) {
    struct Case {
        const char* stored;  // nullptr: no Language key
        int language;
    };
    // A number outside 1 to 3 gives English, so "0", "4" and "123456789" all end at 3. A missing
    // key or a text that is no number gives 2. The first run is over in these files, so the locale
    // is left unset.
    const Case cases[] = {{nullptr, 2}, {"1", 1}, {"2", 2},         {"3", 3},  {"0", 3},
                          {"4", 3},     {"9", 3}, {"123456789", 3}, {"abc", 2}};
    for (const Case& c : cases) {
        QByteArray text = "[Setting]\r\nFirRun=0\r\n";
        if (c.stored) text += "Language=" + QByteArray(c.stored) + "\r\n";
        settings(text);
        frmSplash splash;
        ASSERT_TRUE(splash.Form_Load());
        std::unique_ptr<mdifrmMain> main(splash.mainWindow());
        splash.tmrSoftInit->stop();
        EXPECT_EQ(CurrentLanguage(), c.language) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(main->mnuLangSel0->isChecked(), c.language == 1);
        EXPECT_EQ(main->mnuLangSel1->isChecked(), c.language == 2);
        EXPECT_EQ(main->mnuLangSel2->isChecked(), c.language == 3);
        // The fallback applies in memory alone: "9" runs as English but stays "9" in the file.
        EXPECT_EQ(setting("Setting", "Language"), c.stored ? QString::fromLatin1(c.stored) : "<absent>");
    }
}

TEST_F(StartupTest, CaptionFontOfTheLanguage) {
    // EngFont is present in both files. Simplified Chinese ignores it and uses its own font, while
    // Traditional Chinese takes the stored one.
    settings("[Setting]\r\nFirRun=0\r\nLanguage=1\r\nEngFont=Arial\r\n");
    {
        frmSplash splash;
        ASSERT_TRUE(splash.Form_Load());
        std::unique_ptr<mdifrmMain> main(splash.mainWindow());
        splash.tmrSoftInit->stop();
        EXPECT_EQ(Shell().UiFontName, QStringLiteral("宋体"));
    }
    settings("[Setting]\r\nFirRun=0\r\nLanguage=2\r\nEngFont=Arial\r\n");
    frmSplash splash;
    ASSERT_TRUE(splash.Form_Load());
    std::unique_ptr<mdifrmMain> main(splash.mainWindow());
    splash.tmrSoftInit->stop();
    EXPECT_EQ(Shell().UiFontName, QStringLiteral("Arial"));
}

// The whole sequence through the timer: the splash closes, the frame stands at its working size
// around its centre with the channel window inside, the data folder exists, the template is loaded.
TEST_F(StartupTest, TimedStartUpShowsTheMainWindow) {
    settings("[Setting]\r\nFirRun=0\r\nLanguage=1\r\n[Config]\r\nCOM=3\r\n[Soft]\r\nUpdate=1\r\n");
    writeTemplate();
    // Replaces the fixture's set, in which no port opens. Port 1 is usable too, so COM3 in the
    // status bar proves that the stored port was kept and not simply the first that opens.
    PortsOnly ports{1, 3};
    FlashImage()[0xC800] = 0x12;  // a channel byte the template replaces
    // On the heap because the splash deletes itself when it closes. The QPointer turns null at
    // that moment, which is what the wait below looks for.
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmSplash> alive(splash);
    ASSERT_TRUE(splash->Form_Load());
    // Handed to the fixture's member, so TearDown destroys the window even if a later check ends
    // the test.
    window.reset(splash->mainWindow());
    splash->show();
    ASSERT_TRUE(Eventually([&] { return alive.isNull(); }));

    mdifrmMain& w = *window;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), TwipsSize(13215, 9590));
    // The memory editor's start-up duties ran; its window waits until the user opens it.
    EXPECT_TRUE(MemEditorLoaded());
    EXPECT_FALSE(FrmMainLoaded());
    ASSERT_TRUE(w.channelWindowLoaded());
    ASSERT_EQ(w.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(w.mdiArea->subWindowList().first()->widget(), &w.channelWindow());
    EXPECT_TRUE(w.mdiArea->subWindowList().first()->isMaximized());

    EXPECT_TRUE(w.windowTitle().startsWith(SoftFaceText(16)));
    EXPECT_EQ(w.statusNoticeText(), QStringLiteral("就绪"));
    EXPECT_EQ(w.statusComText(), QStringLiteral("COM3"));
    // PortsOnly put the pseudo-terminal's name in this variable, so the panel must show the device
    // behind COM3.
    EXPECT_EQ(w.statusComDeviceText(), QString::fromLocal8Bit(qgetenv("K6_COM3")));
    const QString untitled = QDir(path("Data")).filePath("Untitled.NDat");
    EXPECT_EQ(w.statusAddressText(), QStringLiteral("文件名:") + untitled);
    EXPECT_EQ(Shell().CurrentFilePath, untitled);
    EXPECT_TRUE(QDir(path("Data")).exists());
    EXPECT_EQ(setting("Soft", "Update"), "0");
    EXPECT_EQ(Link().BaudIndex, 6);
    // The 0x12 set before the start is gone, so the template was really loaded into the image.
    EXPECT_EQ(FlashImage()[0xC800], 0xFF);
    // The limits are held as whole numbers with five decimal places: 13600000 appears in the first
    // band box as 136.00000.
    EXPECT_EQ(FreBandLimit(), (BandLimits{13600000, 17400000, 40000000, 47000000}));
    EXPECT_EQ(w.channelWindow().txtFreBand[0]->text(), QStringLiteral("136.00000"));
    // The grid paints frequencies in the band boxes' colours.
    EXPECT_EQ(ChGridColors().vhfFre, QColor(0, 0, 255));
    EXPECT_EQ(ChGridColors().uhfFre, QColor(192, 64, 0));
}

TEST_F(StartupTest, MainWindowKeepsItsCentre) {
    settings("[Setting]\r\nFirRun=0\r\n");
    // Built directly, without startMainWindow, so that it can be placed and shown before SoftInit
    // resizes it.
    window = std::make_unique<mdifrmMain>();
    window->setGeometry(200, 150, 300, 200);
    window->show();
    const QPoint centre = window->geometry().center();
    window->SoftInit(nullptr);
    EXPECT_EQ(window->size(), TwipsSize(13215, 9590));
    // Centres are whole pixels, so each axis may be off by a little after the resize. At the start
    // x runs from 200 to 499, with its centre at 349 and not 349.5.
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 2);
}

// Damaged values never stop the start-up: each takes its default.
TEST_F(StartupTest, BrokenSettingsFileStillStarts) {
    // FirRun=xx counts as a first run: the key ends as 0 and the language comes from the United
    // States locale set below. Past the first run, an unreadable Language would have given 2.
    settings(
        "[Setting]\r\nFirRun=xx\r\nLanguage=zz\r\nChannelLock=ShowLockX\r\nDefColor=blue\r\n"
        "FreBandFre0=abc\r\nFreBandFre3=\r\nVolumeMode=?\r\n[Config]\r\nCOM=banana\r\nTm=\r\n"
        "[ChInfo]\r\n5000=nine\r\n5002=-4\r\n\x01\x02garbage line\r\n");
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmSplash> alive(splash);
    splash->systemLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    ASSERT_TRUE(splash->Form_Load());
    window.reset(splash->mainWindow());
    splash->show();
    ASSERT_TRUE(Eventually([&] { return alive.isNull(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(setting("Setting", "FirRun"), "0");
    EXPECT_EQ(CurrentLanguage(), kLangEnglish);
    // "banana" is no port number and falls back to 1. The fixture lets no port open, so there is
    // no usable one to take its place.
    EXPECT_EQ(Link().CurrentPort, 1);
    EXPECT_FALSE(Link().TmEnabled);
    // The stored word must match in full: ShowLockX does not lock.
    EXPECT_EQ(Shell().ChLockState, kShowNo);
    EXPECT_EQ(ChGridColors().gridDef, QColor(Qt::black));
    EXPECT_EQ(window->statusNoticeText(), QStringLiteral("Ready"));
}

// The configured port cannot be opened: the first usable one is taken, stored and shown.
TEST_F(StartupTest, UnusablePortIsReplaced) {
    settings("[Setting]\r\nFirRun=0\r\n[Config]\r\nCOM=5\r\n");
    // Port 5 is among those that fail, so the search has to move on to 2.
    PortsOnly ports{2};
    mdifrmMain& w = startMainWindow();
    EXPECT_EQ(Link().CurrentPort, 2);
    EXPECT_EQ(setting("Config", "COM"), "2");
    EXPECT_EQ(w.statusComText(), "COM2");
}

TEST_F(StartupTest, PortNumberOutsideItsRange) {
    // Values below 1 or above 16 become port 1; 16 itself, checked after the loop, is the highest
    // one kept.
    for (const char* stored : {"0", "17", "-3"}) {
        settings("[Config]\r\nCOM=" + QByteArray(stored) + "\r\n");
        EXPECT_EQ(ReadConfigPort(), 1) << stored;
    }
    settings("[Config]\r\nCOM=16\r\n");
    EXPECT_EQ(ReadConfigPort(), 16);
}

TEST_F(StartupTest, StoredLockState) {
    struct Case {
        const char* stored;
        bool locked;
    };
    // The match is exact and depends on case, so "showlock" leaves the channels unlocked.
    for (const Case& c :
         {Case{"ShowLock", true}, Case{"showlock", false}, Case{"NoMenu", false}, Case{"", false}}) {
        settings("[Setting]\r\nChannelLock=" + QByteArray(c.stored) + "\r\n");
        mdifrmMain& w = startMainWindow();
        EXPECT_EQ(w.mnuChLock->isChecked(), c.locked) << c.stored;
        EXPECT_EQ(w.mnuLockFace->isChecked(), c.locked) << c.stored;
        EXPECT_EQ(Shell().ChLockState, c.locked ? kShowLock : kShowNo) << c.stored;
        EXPECT_EQ(w.channelWindow().pageFrame(0)->isEnabled(), !c.locked) << c.stored;
        // The first case locks, so its state would spoil the unlocked ones after it. The window
        // goes before the shell state is reset, so it never runs on the cleared state.
        window.reset();
        ResetShellState();
    }
}

// The picture shown is the language's file pixel for pixel, or the built-in one when the file is
// missing or is no picture.
TEST_F(StartupTest, PictureOfTheLanguageOrTheBuiltInOne) {
    ASSERT_TRUE(WriteSplashPictures(dir.path()));
    const QString englishFile = dir.filePath(SplashPictureFileName(kLangEnglish));
    const QImage english(englishFile);
    ASSERT_FALSE(english.isNull());
    struct Case {
        int language;
        const char* fileText;  // nullptr: the file as written; "": no file
        bool builtIn;
    };
    // The order matters: the last two cases remove or spoil the English file and nothing writes it
    // again, so the intact English case must come before them.
    for (const Case& c : {Case{kLangSimplifiedChinese, nullptr, false},
                          Case{kLangTraditionalChinese, nullptr, false}, Case{kLangEnglish, nullptr, false},
                          Case{kLangEnglish, "", true}, Case{kLangEnglish, "no picture", true}}) {
        const QString file = dir.filePath(SplashPictureFileName(c.language));
        if (c.fileText) {
            QFile::remove(file);
            // An empty text leaves the file removed; other text is written in its place, giving a
            // file that exists but cannot be decoded.
            if (*c.fileText) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.fileText);
            }
        }
        settings("[Setting]\r\nFirRun=0\r\nLanguage=" + QByteArray::number(c.language) + "\r\n");
        frmSplash splash;
        ASSERT_TRUE(splash.Form_Load());
        std::unique_ptr<mdifrmMain> main(splash.mainWindow());
        splash.tmrSoftInit->stop();
        // Comparing two QImage objects also compares their pixel formats, so both sides are
        // brought to the same one first.
        const QImage shown = splash.picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = c.builtIn ? MakeSplashPicture(c.language) : QImage(file);
        EXPECT_EQ(shown, expected.convertToFormat(QImage::Format_RGB32)) << c.language << " " << !!c.fileText;
        EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
        // The window is destroyed while the splash still exists, and the reset then lets the next
        // case start without this one's language and font.
        main.reset();
        ResetShellState();
    }
}

}  // namespace
}  // namespace k6::test
