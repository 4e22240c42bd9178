/*
 * Drives the real alignment window and the windows it opens, with fakes for the serial link and
 * scripted answers for modal prompts and file dialogs. A typical test writes settings, gets the
 * window from AdjModeWindow(), which creates it on first use, operates its controls, and then
 * checks the flash image, the link state or the recorded dialogs. Settings read at creation must
 * therefore be written before that first call, and answers must be queued before the click that
 * needs them. The image, link state and windows are shared by the whole process, so the fixtures
 * reset them after each test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/ShowAdjData.h"
#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/alignment/frmVitualKey.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/service/frmFlashSoft.h"
#include "k6/service/frmMain.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/LayoutCheck.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/tests/shell_fixture.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The user's choice in a list: the selection and the signal the window listens to.
void choose(QComboBox* box, int index) {
    // Qt emits activated only for a choice made by the user, so setting the index alone would not
    // reach the window's handler. Tests that want just the selection call setCurrentIndex
    // directly.
    box->setCurrentIndex(index);
    emit box->activated(index);
}
void tick(QCheckBox* box, bool ticked) {
    // As with the lists, setChecked does not emit clicked, so the handler has to be triggered
    // separately.
    box->setChecked(ticked);
    emit box->clicked(ticked);
}
// Answers the next access prompt with `code`.
void Answer(test::ScriptedDialogs& dialogs, const QString& code) {
    // The action runs later, while the click that opened the prompt is still blocked in it, so the
    // code is captured by value. Queue one answer per expected prompt; tests check that the queue
    // is empty to prove each was used.
    dialogs.modalActions.push_back([code](QDialog& d) {
        auto* p = qobject_cast<frmInputCode*>(&d);
        ASSERT_NE(p, nullptr) << "the next modal window is not the access prompt";
        p->txtInputCode->setText(code);
        p->close();
    });
}

// Gives each test its own settings file and production folder, a fake link and scripted dialogs.
// Nothing here creates the alignment window, so a test can still add settings that are read on
// creation.
class AdjModeWindow_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        root = dir.filePath(QStringLiteral("production"));
        set("Config", "ProductionRoot", root);
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        AdjModeData().reset();
        InstallShowAdjData();
    }
    // The windows go first, while the state they use is still there. Clearing both hooks keeps a
    // later test from being called through them.
    void TearDown() override {
        AdjModeData().reset();
        AdjMoreWindow().hide();
        State().reset();
        SetDatFileReadListener(nullptr);
        SetAlignmentWindowLoad(nullptr);
    }
    void set(const char* section, const char* key, const QString& value) {
        WriteProfileString(QString::fromLatin1(section), QString::fromLatin1(key), value, SettingsFilePath());
    }
    QString setting(const char* key) {
        // The default text tells a key that was not written from one written with an empty value.
        return ReadProfileString(QStringLiteral("Config"), QString::fromLatin1(key), QStringLiteral("<none>"),
                                 100, SettingsFilePath());
    }

    // Declared first and so destroyed last: the folder outlives the link and dialog fakes.
    QTemporaryDir dir;
    QString root;
    test::LinkBench link;
    test::ScriptedDialogs dialogs;
};

TEST_F(AdjModeWindow_, LoadsItsListsAndFoldersAndStartsAtRest) {
    for (int k : {0, 1, 2})
        set("Config", QByteArray::number(k).constData(), QStringLiteral("Model %1").arg(k));
    set("Config", "LastSel", QStringLiteral("2"));
    set("Config", "AutoWrInterval", QStringLiteral("4500"));
    set("CompanyName", "3", QStringLiteral("Acme"));
    frmAdjMode& w = AdjModeWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.cboModel->count(), 3);
    EXPECT_EQ(w.cboModel->currentIndex(), 2);
    EXPECT_EQ(w.txtWrInterval->text(), QStringLiteral("4500"));
    ASSERT_EQ(w.cboCompanName->count(), 251);
    EXPECT_EQ(w.cboCompanName->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(w.cboCompanName->itemText(3), QStringLiteral("Acme"));
    // The empty name stands for the root itself; creating the window has to make the root and the
    // three series folders.
    for (const char* series : {"", "1846S系列", "1846系列", "1845系列"})
        EXPECT_TRUE(QDir(QDir(root).filePath(QString::fromUtf8(series))).exists()) << series;
    EXPECT_FALSE(w.cmdRead->isEnabled());
    EXPECT_FALSE(w.cmdWrite->isEnabled());
    EXPECT_TRUE(w.cmdWrite->isDefault());
    EXPECT_FALSE(w.tmrAutoWr->isActive());
    EXPECT_FALSE(w.tmrAutoShowFlash->isActive());
    EXPECT_TRUE(w.tmrMarquee->isActive());
    EXPECT_EQ(AdjMoreWindow().findChildren<QComboBox*>().isEmpty(), false);
    EXPECT_FALSE(AdjMoreWindow().isVisible());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    // Options 2 and 3 each enable one of the two buttons and disable the other, whereas at the
    // start both are off.
    w.optRwSort[2]->click();
    EXPECT_TRUE(w.cmdRead->isEnabled());
    EXPECT_FALSE(w.cmdWrite->isEnabled());
    w.optRwSort[3]->click();
    EXPECT_FALSE(w.cmdRead->isEnabled());
    EXPECT_TRUE(w.cmdWrite->isEnabled());
}

TEST_F(AdjModeWindow_, EmptyModelListOrBadLastSelChoosesNoModel) {
    set("Config", "LastSel", QStringLiteral("0"));
    EXPECT_EQ(AdjModeWindow().cboModel->currentIndex(), -1);
    // Without this reset the next call would return the window already built, and the new settings
    // would not be read.
    AdjModeData().reset();
    set("Config", "0", QStringLiteral("Only"));
    set("Config", "LastSel", QStringLiteral("7"));
    EXPECT_EQ(AdjModeWindow().cboModel->currentIndex(), -1);
}

TEST_F(AdjModeWindow_, OptionControlsWriteTheirBytes) {
    frmAdjMode& w = AdjModeWindow();
    auto& img = FlashImage();
    // The list index goes into the top two bits and the lower six stay: 0x7F is 01 111111, and
    // index 2 makes it 10 111111, which is 0xBF.
    img[0xECA2] = 0x7F;
    choose(w.cboCryFre, 2);  // "25.6MHz"
    EXPECT_EQ(img[0xECA2], 0xBF);
    // This box owns bit 1 of the same byte, so clearing it turns 0xBF into 0xBD and leaves the
    // list's two bits alone.
    tick(w.chkRadioFre, false);
    EXPECT_EQ(img[0xECA2], 0xBD);
    tick(w.chkRadioFre, true);
    EXPECT_EQ(img[0xECA2], 0xBF);

    // Ticked is stored as 0 and unticked as 150, not as 1 and 0.
    tick(w.chkBpsHlPara, true);
    EXPECT_EQ(img[0xE890], 0);
    tick(w.chkBpsHlPara, false);
    EXPECT_EQ(img[0xE890], 150);

    struct Band {
        int j;
        int position;
        uint8_t byte;
    };
    for (const Band& b : {Band{0, 0, 255}, Band{1, 0, 150}, Band{2, 0, 150}, Band{0, 1, 150}, Band{1, 1, 255},
                          Band{2, 1, 255}}) {
        // The three bands have consecutive bytes from 0xE95D. Band 0 uses 255 and 150 the opposite
        // way round from bands 1 and 2.
        choose(w.cboFreBand[b.j], b.position);
        EXPECT_EQ(img[0xE95D + b.j], b.byte) << b.j << "/" << b.position;
    }
    choose(w.cboCompanName, 250);
    EXPECT_EQ(img[0xEA0A], 250);
}

TEST_F(AdjModeWindow_, PowerChoiceStoresByteAndCheckWordWithoutSendingWhenOffline) {
    frmAdjMode& w = AdjModeWindow();
    auto& img = FlashImage();
    // The check word must follow at once: 0x5A5A + 1 = 0x5A5B, low byte first.
    choose(w.cboPwrAdj[0], 1);
    EXPECT_EQ(img[0xF800], 0x01);
    EXPECT_EQ(img[0xF833], 0x5B);
    EXPECT_EQ(img[0xF834], 0x5A);
    choose(w.cboPwrAdj[20], 200);
    EXPECT_EQ(img[0xF814], 200);
    // Both choices count towards the sum: 0x5A5A + 1 + 200 = 0x5B23.
    EXPECT_EQ(img[0xF833] | img[0xF834] << 8, 0x5A5A + 1 + 200);
    EXPECT_TRUE(link.comm.sent.isEmpty());
    EXPECT_EQ(link.comm.openCount, 0);
}

TEST_F(AdjModeWindow_, PowerCombosSitInTheirBandsHighAboveLow) {
    frmAdjMode& w = AdjModeWindow();
    w.show();
    QCoreApplication::processEvents();
    // Combo index: first column of the 400 MHz band low 1, high 14; 134 MHz low 27, high 32; 200 MHz low 37,
    // high 44. Within a frame, high power lies above low power and columns run left to right.
    struct Case {
        int high, low;
    };
    // Tests the first and last column of each band. High minus low is constant within a band, 13,
    // 5 and 7, which is also its number of columns; twice their sum plus combo 0 gives the 51
    // combos.
    for (const Case& c :
         {Case{14, 1}, Case{26, 13}, Case{32, 27}, Case{36, 31}, Case{44, 37}, Case{50, 43}}) {
        QWidget* hi = w.cboPwrAdj[c.high];
        QWidget* lo = w.cboPwrAdj[c.low];
        // y() and x() are relative to the parent, so the comparisons below mean something only if
        // both combos share one.
        EXPECT_EQ(hi->parentWidget(), lo->parentWidget()) << c.high;
        EXPECT_LT(hi->y(), lo->y()) << c.high;
        EXPECT_EQ(hi->x(), lo->x()) << c.high;
    }
    EXPECT_LT(w.cboPwrAdj[1]->x(), w.cboPwrAdj[2]->x());
    EXPECT_EQ(w.cboPwrAdj[0]->parentWidget(), static_cast<QWidget*>(w.fraOption));
}

TEST_F(AdjModeWindow_, CollapseAndExpand) {
    frmAdjMode& w = AdjModeWindow();
    // A lower bound, since the window may open taller. It is above the 6000 limit of the toggle,
    // so the first click collapses.
    EXPECT_GE(w.heightTwips(), 6885);
    w.cmdAdjPwr->click();
    EXPECT_EQ(w.heightTwips(), 3315);
    w.cmdAdjPwr->click();
    // Expanding goes to a fixed height of its own, not back to the height the window opened with.
    EXPECT_EQ(w.heightTwips(), 7395);
    w.cmdAdjPwr->click();
    EXPECT_EQ(w.heightTwips(), 3315);
}

TEST_F(AdjModeWindow_, NothingClipsAndCollapseShowsOnlyTheReadWriteArea) {
    frmAdjMode& w = AdjModeWindow();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(test::ClippedTexts(&w).join('|').toStdString(), "");
    // The controls are nested in frames, so their positions are mapped to the window before
    // comparing. The bottom is the first row below the control, hence equality with the window
    // height still fits.
    const auto bottomOf = [&w](QWidget* c) { return c->mapTo(&w, QPoint(0, c->height())).y(); };
    const auto topOf = [&w](QWidget* c) { return c->mapTo(&w, QPoint(0, 0)).y(); };
    w.cmdAdjPwr->click();
    // The option frame is not checked for being hidden: it only has to begin below the lower edge
    // of the collapsed window.
    EXPECT_GE(topOf(w.fraOption), w.height());
    EXPECT_LE(bottomOf(w.cmdAdjPwr), w.height());
    w.cmdAdjPwr->click();
    for (QComboBox* c : w.cboPwrAdj) EXPECT_LE(bottomOf(c), w.height());
    // The power frame shows whole, its lower edge too, in the expanded window.
    EXPECT_LE(bottomOf(w.fraPwrAdj), w.height());
}

// The tool windows open centred on the alignment window, within the screen; one already on show
// stays where it is. The parameter page opens at the size its pages need, within the screen.
TEST_F(AdjModeWindow_, ToolWindowsOpenCentredOnTheAlignmentWindow) {
    set("Config", "FactoryCode", QStringLiteral("13572468"));
    frmAdjMode& w = AdjModeWindow();
    w.show();
    const QRect screen = w.screen()->availableGeometry();
    // Close to the corner, so that centring a larger tool window would push it off the screen and
    // the limit to the screen is exercised too.
    w.move(screen.left() + 40, screen.top() + 30);
    QCoreApplication::processEvents();
    struct Case {
        const char* name;
        QPushButton* button;
        const char* code;
        // A function rather than a reference, so that the tool window is looked up only after its
        // button was clicked.
        std::function<QWidget&()> window;
    };
    const Case cases[] = {
        {"parameter page", w.codeButtons[0], "13572468", []() -> QWidget& { return AdjMoreWindow(); }},
        {"memory editor", w.codeButtons[2], "13572468FLASH", []() -> QWidget& { return FrmMain(); }},
        {"radio software", w.codeButtons[4], nullptr, []() -> QWidget& { return FrmFlashSoft(); }},
    };
    for (const Case& c : cases) {
        if (c.code) Answer(dialogs, QString::fromLatin1(c.code));
        c.button->click();
        QCoreApplication::processEvents();
        QWidget& tool = c.window();
        ASSERT_TRUE(tool.isVisible()) << c.name;
        const QRect frame = tool.frameGeometry();
        // Centred on the owner unless that would put it off the screen; before its first showing
        // the window's frame is an estimate.
        const QPoint want = w.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
        // std::clamp needs its lower limit not to exceed the upper one. A frame of 1000 on a
        // screen 800 wide starting at 0 would give an upper limit of -200; the max raises it to 0,
        // so the window starts at the left edge. The + 1 is there because QRect::right() is the
        // last pixel inside.
        const QPoint kept(
            std::clamp(want.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())),
            std::clamp(want.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height())));
        EXPECT_LE((frame.topLeft() - kept).manhattanLength(), 30) << c.name;
        // Moved off centre, so that a second centring would show as a changed position.
        tool.move(tool.pos() + QPoint(7, 5));
        const QPoint moved = tool.pos();
        // The button asks for the code again even while its window is open, so a second answer is
        // needed.
        if (c.code) Answer(dialogs, QString::fromLatin1(c.code));
        c.button->click();
        EXPECT_EQ(tool.pos(), moved) << c.name << ": reopened while on show";
        tool.hide();
    }
    frmAdjMore& page = AdjMoreWindow();
    // The wanted size is cut to the screen first, and the checks then allow 16 pixels of width and
    // 40 of height to be lost on a small screen.
    const QSize need = page.sizeHint().boundedTo(screen.size());
    EXPECT_GE(page.width(), std::min(need.width(), screen.width() - 2 * 8)) << "parameter page";
    EXPECT_GE(page.height(), std::min(need.height(), screen.height() - 40)) << "parameter page";
}

TEST_F(AdjModeWindow_, IntervalDoubleClickAndAutoWriteTimer) {
    frmAdjMode& w = AdjModeWindow();
    struct Case {
        const char* typed;
        const char* saved;
    };
    // The corrected text must reach both the box and the settings file: 5 is below the limit of 10
    // and zz is no number, so both become 2500.
    for (const Case& c : {Case{"5", "2500"}, Case{"12", "12"}, Case{"zz", "2500"}}) {
        w.txtWrInterval->setText(QString::fromLatin1(c.typed));
        QTest::mouseDClick(w.txtWrInterval, Qt::LeftButton);
        EXPECT_EQ(w.txtWrInterval->text(), QString::fromLatin1(c.saved)) << c.typed;
        EXPECT_EQ(setting("AutoWrInterval"), QString::fromLatin1(c.saved)) << c.typed;
    }

    w.txtWrInterval->setText(QStringLiteral("40"));
    w.chkAutoWr->click();
    EXPECT_TRUE(w.tmrAutoWr->isActive());
    EXPECT_EQ(w.tmrAutoWr->interval(), 40);
    // The double click accepts and saves 90, but does not restart the timer.
    w.txtWrInterval->setText(QStringLiteral("90"));  // a running timer keeps its interval ...
    QTest::mouseDClick(w.txtWrInterval, Qt::LeftButton);
    EXPECT_EQ(w.tmrAutoWr->interval(), 40);
    w.chkAutoWr->click();  // ... until the box is clicked
    EXPECT_FALSE(w.tmrAutoWr->isActive());
    w.txtWrInterval->setText(QStringLiteral("0"));
    w.chkAutoWr->click();
    EXPECT_FALSE(w.tmrAutoWr->isActive());  // no whole number 1-32767: the timer stays off
}

TEST_F(AdjModeWindow_, RefreshHighSpeedAndExitTry) {
    frmAdjMode& w = AdjModeWindow();
    w.chkAutoShowFlash->click();
    EXPECT_TRUE(w.tmrAutoShowFlash->isActive());
    EXPECT_EQ(w.tmrAutoShowFlash->interval(), 1000);
    w.chkAutoShowFlash->click();
    EXPECT_FALSE(w.tmrAutoShowFlash->isActive());
    w.chkAutoShowFlash->click();
    EXPECT_TRUE(w.tmrAutoShowFlash->isActive());

    w.chkBps->click();
    // The box switches between table entries 8 and 6. The host's entry and the port settings are
    // checked as well, because the index alone would not prove that the port was changed.
    EXPECT_EQ(Link().BaudIndex, 8);
    EXPECT_EQ(link.host.baudEntry, 8);
    EXPECT_EQ(link.comm.settings(), QStringLiteral("19200,n,8,2"));
    w.chkBps->click();
    EXPECT_EQ(Link().BaudIndex, 6);
    EXPECT_EQ(link.comm.settings(), QStringLiteral("9600,n,8,2"));

    w.chkExitTryCom->click();
    EXPECT_EQ(Link().ExitTryCom, kTrue);
    w.chkExitTryCom->click();
    EXPECT_EQ(Link().ExitTryCom, kFalse);
}

TEST_F(AdjModeWindow_, MarqueePositionOutlivesTheWindow) {
    frmAdjMode& w = AdjModeWindow();
    // The timer's handler is called directly, so the test does not wait for real ticks. Each call
    // shows one more character.
    for (int k = 0; k < 3; ++k) w.tmrMarquee_Timer();
    const QString shown = w.lblShowCompanyTag->text();
    EXPECT_EQ(shown.size(), 3);
    w.close();
    // close() only schedules the deletion, and no event loop runs here to carry it out. Without
    // this line the old window would still exist and be returned below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AdjModeWindowExists());
    frmAdjMode& again = AdjModeWindow();
    // The new window starts with the three characters already shown, so the position is held
    // outside the window; the next tick goes on to four.
    EXPECT_EQ(again.lblShowCompanyTag->text(), shown);
    again.tmrMarquee_Timer();
    EXPECT_EQ(again.lblShowCompanyTag->text().size(), 4);
}

TEST_F(AdjModeWindow_, ProductionFilesReadAndSaveInTheModelsFolder) {
    for (int k = 0; k < 20; ++k)
        set("Config", QByteArray::number(k).constData(), QStringLiteral("M%1").arg(k));
    set("Config", "LastSel", QStringLiteral("18"));
    // Needed for the controls to load from the image after the file is read; without it the load
    // leaves them alone.
    Link().TmEnabled = true;
    frmAdjMode& w = AdjModeWindow();
    const QString folder = QDir(root).filePath(QStringLiteral("1846系列"));

    auto& img = FlashImage();
    // Two marker bytes, power entry 20 (0xF800 + 20) and the company number. After ResetImages()
    // below they can return only from the saved file.
    img[0xF814] = 77;
    img[0xEA0A] = 9;
    const QString saved = QDir(folder).filePath(QStringLiteral("unit.Dat6i19"));
    dialogs.fileAnswers.push_back(saved);
    w.cmdSaveDat->click();
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(w.lblFileName->text(), QDir::toNativeSeparators(saved));

    ResetImages();
    w.lblFileName->clear();
    dialogs.fileAnswers.push_back(saved);
    w.cmdReadDat->click();
    // Position 18 selects both the folder and the extension number 19, so the save made above is
    // found under the model's own filter.
    EXPECT_EQ(dialogs.fileDirs.last(), folder);
    EXPECT_EQ(dialogs.fileFilters.last(), QStringLiteral("Dat6i19(*.Dat6i19)"));
    EXPECT_EQ(img[0xF814], 77);
    EXPECT_EQ(w.lblFileName->text(), QDir::toNativeSeparators(saved));
    EXPECT_EQ(w.cboPwrAdj[20]->currentIndex(), 77);  // the controls reload from the file
    EXPECT_EQ(w.cboCompanName->currentIndex(), 9);

    // No file chosen: nothing; a file that is no data file: text 83, the name stays.
    w.cboModel->setCurrentIndex(5);
    // No answer is queued, so the dialog counts as cancelled, yet the folder it was opened with is
    // recorded. The model is read at the click: setCurrentIndex sent no signal.
    w.cmdReadDat->click();
    EXPECT_EQ(dialogs.fileDirs.last(), QDir(root).filePath(QStringLiteral("1845系列")));
    const QString junk = dir.filePath(QStringLiteral("junk.Dat5i6"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a data file");
    f.close();
    dialogs.fileAnswers.push_back(junk);
    w.cmdReadDat->click();
    // The list covers both reads, so one entry also proves that the cancelled one showed no
    // message.
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(83)});
    EXPECT_EQ(w.lblFileName->text(), QDir::toNativeSeparators(saved));

    // A file that cannot be written: text 86, the name stays.
    dialogs.shownTexts.clear();
    dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("no/such/folder/x.Dat5i6")));
    w.cmdSaveDat->click();
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(86)});
    EXPECT_EQ(w.lblFileName->text(), QDir::toNativeSeparators(saved));
}

TEST_F(AdjModeWindow_, ModelBeyondTheTableKeepsTheFolderAndAFolderThatCannotBeMadeIsReported) {
    // Enough models that position 155 exists, past the last table position of 149.
    for (int k = 0; k < 160; ++k)
        set("Config", QByteArray::number(k).constData(), QStringLiteral("M%1").arg(k));
    frmAdjMode& w = AdjModeWindow();
    w.cboModel->setCurrentIndex(120);
    w.cmdReadDat->click();
    w.cboModel->setCurrentIndex(155);
    // The series is empty for this model, so the dialog must open in the folder left by position
    // 120.
    w.cmdReadDat->click();
    ASSERT_EQ(dialogs.fileDirs.size(), 2);
    EXPECT_EQ(dialogs.fileDirs[1], QDir(root).filePath(QStringLiteral("1846S系列")));
    EXPECT_EQ(dialogs.fileFilters[1], QStringLiteral("(*.)"));

    // An ordinary file takes the place of a parent folder, so file/below cannot be created. The
    // root is changed while the window exists, which works only because the click reads the
    // setting again.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    set("Config", "ProductionRoot", dir.filePath(QStringLiteral("file/below")));
    w.cboModel->setCurrentIndex(3);
    w.cmdReadDat->click();
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(dialogs.shownTexts[0].contains(QStringLiteral("below")))
        << dialogs.shownTexts[0].toStdString();
    // With no usable production folder the dialog falls back to the home folder, and does not
    // reuse the previous one.
    EXPECT_EQ(dialogs.fileDirs.last(), QDir::homePath());
}

TEST_F(AdjModeWindow_, LoadFromTheImageWritesBackInOwnFormAndNeverSends) {
    Link().TmEnabled = true;
    frmAdjMode& w = AdjModeWindow();
    w.chkOnlineAdj->setChecked(true);
    // Raises the baud entry to 8, so that the load has something to bring back to 6.
    tick(w.chkBps, true);
    auto& img = FlashImage();
    // The values run from 0 to 150, so they fit a byte and each combo gets a different one.
    for (int i = 0; i < 51; ++i) img[0xF800 + i] = static_cast<uint8_t>(i * 3);
    img[0xF833] = img[0xF834] = 0;  // a stale check word
    img[0xE890] = 0;
    img[0xE95D] = 0x40;
    img[0xE95E] = 150;
    img[0xE95F] = 7;
    img[0xECA2] = 0x82;
    img[0xEA0A] = 0xFF;  // beyond the list: the selection stays
    // Sets the selection without the signal, so the 0xFF in the image is not overwritten by 4. The
    // list ends at 250.
    w.cboCompanName->setCurrentIndex(4);
    ShowAdjData();

    EXPECT_EQ(w.cboPwrAdj[50]->currentIndex(), 150);
    // The bytes sum to 3 * 1275 = 0x0EF1, and 0x5A5A + 0x0EF1 = 0x694B replaces the stale word.
    EXPECT_EQ(img[0xF833] | img[0xF834] << 8, (0x5A5A + 3 * (50 * 51 / 2)) & 0xFFFF);
    // The load leaves this box unticked, so the byte 0 set above ends as 150, the unticked form.
    EXPECT_EQ(img[0xE890], 150);
    EXPECT_FALSE(w.chkBpsHlPara->isChecked());
    EXPECT_FALSE(w.chkBps->isChecked());
    EXPECT_EQ(Link().BaudIndex, 6);
    EXPECT_EQ(w.cboFreBand[0]->currentIndex(), 0);
    // 0x40 reads as position 0, which band 0 writes as 255. In the same way the 7 of band 2 reads
    // as position 1 and comes back as 255, while 150 in band 1 is already in the window's own
    // form.
    EXPECT_EQ(img[0xE95D], 255);
    EXPECT_EQ(w.cboFreBand[1]->currentIndex(), 0);
    EXPECT_EQ(img[0xE95E], 150);
    EXPECT_EQ(w.cboFreBand[2]->currentIndex(), 1);
    EXPECT_EQ(img[0xE95F], 255);
    EXPECT_EQ(w.cboCryFre->currentIndex(), 2);
    EXPECT_TRUE(w.chkRadioFre->isChecked());
    // 0x82 is 10 000010: index 2 and bit 1 set. Writing both controls back gives the same byte,
    // and the other bits stay 0.
    EXPECT_EQ(img[0xECA2], 0x82);
    EXPECT_EQ(w.cboCompanName->currentIndex(), 4);
    EXPECT_EQ(img[0xEA0A], 0xFF);
    EXPECT_TRUE(link.comm.sent.isEmpty());  // "在线调试" ticked, yet nothing goes to the radio
    EXPECT_EQ(link.comm.openCount, 0);

    // A second load with unchanged power bytes leaves a check word edited elsewhere alone.
    img[0xF833] = 0x11;
    ShowAdjData();
    EXPECT_EQ(img[0xF833], 0x11);
}

TEST_F(AdjModeWindow_, WithoutTmTheImageLoadsNothing) {
    frmAdjMode& w = AdjModeWindow();
    FlashImage()[0xF805] = 9;
    FlashImage()[0xE890] = 3;
    // A full copy taken after the window was created, so the comparison covers the load alone and
    // finds a change at any address.
    const FlashBytes before = FlashImage();
    ShowAdjData();
    // No selection at all, which differs from position 0, the choice for a stored zero.
    EXPECT_EQ(w.cboPwrAdj[5]->currentIndex(), -1);
    EXPECT_TRUE(FlashImage() == before);
}

TEST_F(AdjModeWindow_, ImageLoadCreatesTheWindowHidden) {
    Link().TmEnabled = true;
    FlashImage()[0xF801] = 42;
    ShowAdjData();
    // Must be asked before AdjModeWindow() is called, as that call would create the window itself
    // and prove nothing about the load.
    ASSERT_TRUE(AdjModeWindowExists());
    EXPECT_FALSE(AdjModeWindow().isVisible());
    EXPECT_EQ(AdjModeWindow().cboPwrAdj[1]->currentIndex(), 42);
}

TEST_F(AdjModeWindow_, CodeButtonsOpenTheirWindows) {
    set("Config", "FactoryCode", QStringLiteral("13572468"));
    frmAdjMode& w = AdjModeWindow();
    w.show();
    QPushButton* devSql = w.codeButtons[0];
    QPushButton* key = w.codeButtons[1];
    QPushButton* flash = w.codeButtons[2];
    QPushButton* autoTest = w.codeButtons[3];
    QPushButton* soft = w.codeButtons[4];
    // The buttons are known here only by index, so the captions of the first and last one are
    // checked before the order is relied on.
    ASSERT_EQ(devSql->text(), QStringLiteral("调静噪"));
    ASSERT_EQ(soft->text(), QStringLiteral("S"));

    Answer(dialogs, QStringLiteral("50948859"));  // the default no longer opens anything
    devSql->click();
    EXPECT_FALSE(AdjMoreWindow().isVisible());
    Answer(dialogs, QStringLiteral("13572468"));
    devSql->click();
    EXPECT_TRUE(AdjMoreWindow().isVisible());

    // The bare code opens the parameter page, but this button also wants its own word appended, so
    // it opens nothing.
    Answer(dialogs, QStringLiteral("13572468"));
    flash->click();
    // The loaded check comes first, so that FrmMain() is not called for a window that was not
    // loaded.
    EXPECT_FALSE(FrmMainLoaded() && FrmMain().isVisible());
    Answer(dialogs, QStringLiteral("13572468flash"));
    flash->click();
    ASSERT_TRUE(FrmMainLoaded());
    EXPECT_TRUE(FrmMain().isVisible());

    Answer(dialogs, QStringLiteral("13572468"));
    key->click();
    EXPECT_EQ(VirtualKeypadWindow(), nullptr);
    Answer(dialogs, QStringLiteral("13572468Key"));  // the prompt upper-cases what is typed
    key->click();
    ASSERT_NE(VirtualKeypadWindow(), nullptr);
    EXPECT_TRUE(VirtualKeypadWindow()->isVisible());
    VirtualKeypadWindow()->close();

    EXPECT_EQ(dialogs.shownWindows.size(), 6);  // one prompt for each click above
    EXPECT_TRUE(dialogs.modalActions.empty());

    dialogs.shownWindows.clear();
    soft->click();
    EXPECT_TRUE(dialogs.shownWindows.isEmpty()) << "no prompt before the software window";
    ASSERT_TRUE(FrmFlashSoftLoaded());
    EXPECT_TRUE(FrmFlashSoft().isVisible());

    // Windows closed above may still await deletion. Clearing them first gives a steady count to
    // compare with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int before = static_cast<int>(QApplication::topLevelWidgets().size());
    Answer(dialogs, QStringLiteral("13572468"));
    autoTest->click();
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("输入密码")});
    EXPECT_TRUE(dialogs.modalActions.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This button asks for the code, but even the right one leaves no additional top-level window
    // behind.
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), before);
    EXPECT_TRUE(InputCode().isEmpty());
}

}  // namespace
}  // namespace k6

namespace k6 {
namespace {

// The road from the channel window: its captionless button, the prompt, the installation's code.
class FactoryRoad : public test::ShellFixture {
protected:
    void TearDown() override {
        // The alignment windows are put away before the shell fixture's own teardown, which has to
        // be called explicitly because this override replaces it.
        AdjModeData().reset();
        AdjMoreWindow().hide();
        test::ShellFixture::TearDown();
    }
};

TEST_F(FactoryRoad, ChannelWindowButtonOpensTheAlignmentWindowOnTheCode) {
    writeTemplate();
    mdifrmMain& m = startMainWindow();
    // Written after the main window has started, so the code must be read when it is asked for and
    // not at startup.
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("FactoryCode"), QStringLiteral("24681357"),
                       SettingsFilePath());
    QPushButton* hidden = m.channelWindow().settingsButton(4);
    struct Case {
        const char* typed;
        bool opens;
    };
    // The comparison is exact: one digit short or one blank too many is refused. The matching case
    // must stay last, because the window it opens remains on show and would make the refused cases
    // look accepted.
    for (const Case& c : {Case{"", false}, Case{"50948859", false}, Case{"2468135", false},
                          Case{"24681357 ", false}, Case{"24681357", true}}) {
        Answer(dialogs, QString::fromLatin1(c.typed));
        hidden->click();
        // The existence check comes first because AdjModeWindow() would otherwise create the
        // window whose absence is being tested.
        EXPECT_EQ(AdjModeWindowExists() && AdjModeWindow().isVisible(), c.opens) << c.typed;
        EXPECT_TRUE(InputCode().isEmpty()) << c.typed;
        EXPECT_TRUE(dialogs.modalActions.empty()) << c.typed;
    }
    frmAdjMode* first = &AdjModeWindow();
    Answer(dialogs, QStringLiteral("24681357"));
    hidden->click();
    EXPECT_TRUE(dialogs.modalActions.empty());
    EXPECT_EQ(&AdjModeWindow(), first);  // the open window comes forward, no second one
}

}  // namespace
}  // namespace k6
