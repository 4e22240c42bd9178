#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include "k6/channels/ChGrid.h"
#include "k6/channels/frmChMem.h"
#include "k6/service/frmToolCom.h"
#include "k6/shell/frmAboutSoft.h"
#include "k6/tests/shell_fixture.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6::test {
namespace {

class MainWindowTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        settings("[Setting]\r\nFirRun=0\r\nLanguage=3\r\nChannelLock=ShowNo\r\n");
        writeTemplate();
    }
    mdifrmMain& start(int language = kLangEnglish) {
        mdifrmMain& w = startMainWindow(language);
        dialogs.shownTexts.clear();
        dialogs.shownTitles.clear();
        return w;
    }
};

TEST_F(MainWindowTest, MenusAndToolbarInTheLanguage) {
    mdifrmMain& w = start(kLangSimplifiedChinese);
    EXPECT_EQ(w.mnuFile->title(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(w.mnuLockFace->text(), QStringLiteral("锁定界面(&D)"));
    EXPECT_EQ(w.mnuLangSel1->text(), QStringLiteral("中文繁体(&T)"));
    EXPECT_EQ(w.mnuFileNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(w.mnuWriteFre->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(w.mnuChLock->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    // Hidden at design and shown by nothing.
    for (QAction* hidden :
         {w.mnuPrintFile, w.mnuReadWriteFre, w.mnuAddFre, w.mnuTestMode, w.mnuTestFre, w.mnuBatchTestVal,
          w.mnuHelpTopic, w.mnuOption->menuAction(), w.mnuView->menuAction(), w.mnuWindow->menuAction()})
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();

    // New | Open Save | Read Write | Port | Exit, one separator between groups and at each end.
    QStringList shown;
    for (QAction* a : w.tlbMdiFrmMain->actions())
        if (a->isVisible()) shown << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
    EXPECT_EQ(shown.join(' '), "| FileNew | FileOpen FileSave | Read Write | Com | Exit |");
    EXPECT_EQ(w.toolButton("FileNew")->text(), QStringLiteral("新建"));
    EXPECT_EQ(w.toolButton("Help")->text(), QStringLiteral("帮助"));
    EXPECT_FALSE(w.toolButton("Print")->isVisible());
    EXPECT_EQ(w.statusComText(), QStringLiteral("COM1"));
}

// The fixed shortcut keys, pressed as a user does with the channel window (maximised inside the
// frame) holding the focus; each runs its command.
TEST_F(MainWindowTest, EachShortcutRunsItsCommand) {
    mdifrmMain& w = start();
    // Presses the key on the focused widget; a window it opens modally is answered with Cancel
    // and named.
    auto press = [this, &w](const QKeySequence& key) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }));
        QString modal;
        dialogs.modalActions = {[&modal](QDialog& d) { modal = d.metaObject()->className(); }};
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keySequence(target, key);
        QCoreApplication::processEvents();
        dialogs.modalActions.clear();
        return modal;
    };
    dialogs.msgAnswers = {MsgResult::No};
    press(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(dialogs.shownTexts, QStringList{"All data will be cleared,continue?"});

    dialogs.shownTexts.clear();
    dialogs.fileAnswers = {path("any.NDat")};
    dialogs.msgAnswers = {MsgResult::No};
    press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(dialogs.shownTexts, QStringList{"All data will be cleared,continue?"});

    dialogs.shownTexts.clear();
    dialogs.msgAnswers = {MsgResult::No};
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(dialogs.shownTexts, QStringList{"TempData has changed,Do you want to save it now?"});

    EXPECT_EQ(press(QKeySequence(Qt::CTRL | Qt::Key_R)), "k6::frmCommun");
    EXPECT_EQ(press(QKeySequence(Qt::CTRL | Qt::Key_W)), "k6::frmCommun");
    EXPECT_TRUE(w.channelWindow().isVisible());

    press(QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(Shell().ChLockState, kShowLock);
    press(QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(Shell().ChLockState, kShowNo);
}

// Read and Write hand over to the progress window, modal and owned by the main window, with
// only the button of the command showing; Write commits the grid's tone edit first.
TEST_F(MainWindowTest, ReadAndWriteOpenTheProgressWindow) {
    mdifrmMain& w = start();
    struct Seen {
        bool read = false, write = false, autoUpdate = false, owned = false;
        qint16 exitTryCom = 1;
    };
    QList<Seen> seen;
    auto inspect = [&] {
        dialogs.modalActions.push_back([&](QDialog& d) {
            auto* dialog = qobject_cast<frmCommun*>(&d);
            if (!dialog) return;
            seen << Seen{dialog->cmdRead->isVisibleTo(dialog), dialog->cmdWrite->isVisibleTo(dialog),
                         dialog->chkAutoUpdate->isVisibleTo(dialog), dialog->parentWidget() == &w,
                         Link().ExitTryCom};
        });
    };
    Link().ExitTryCom = kTrue;
    inspect();
    w.mnuReadFre->trigger();
    Link().ExitTryCom = kTrue;
    inspect();
    w.tlbMdiFrmMain_ButtonClick("Write");
    w.tlbMdiFrmMain_ButtonClick("NoSuchKey");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].read && !seen[0].write && !seen[0].autoUpdate && seen[0].owned);
    EXPECT_TRUE(!seen[1].read && seen[1].write && seen[1].autoUpdate && seen[1].owned);
    EXPECT_EQ(seen[0].exitTryCom, kFalse);
    EXPECT_EQ(seen[1].exitTryCom, kFalse);
}

// Cancelling the port dialog still rewrites panel 2 with the port.
TEST_F(MainWindowTest, PortDialogCancelledRewritesPanel) {
    mdifrmMain& w = start();
    Link().CurrentPort = 7;
    dialogs.modalActions.push_back([](QDialog& d) { d.reject(); });
    w.tlbMdiFrmMain_ButtonClick("Com");
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("Communication Port")});
    EXPECT_EQ(w.statusComText(), QStringLiteral("COM7"));
}

// A read whose port will not open: the user picks another port in the dialog that follows, the
// read goes on there, and panel 2 names that port and its device.
TEST_F(MainWindowTest, PanelFollowsThePortPickedAfterAFailedOpen) {
    mdifrmMain& w = start();
    ASSERT_EQ(w.statusComText(), QStringLiteral("COM1"));
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    emu::FillPlausibleRadio(radio);
    qputenv("K6_COM2", radio.slaveName().toLocal8Bit());
    dialogs.modalActions.push_back([](QDialog& d) {
        d.show();
        if (auto* commun = qobject_cast<frmCommun*>(&d)) commun->cmdRead->click();
    });
    dialogs.modalActions.push_back([](QDialog& d) {
        auto* ports = qobject_cast<frmToolCom*>(&d);
        if (!ports) return;
        ports->COM1[1]->click();
        ports->cmdOk->click();
    });

    w.mnuReadFre->trigger();

    EXPECT_TRUE(dialogs.modalActions.empty());
    EXPECT_EQ(dialogs.shownWindows.value(1), QStringLiteral("Communication Port"));
    EXPECT_EQ(dialogs.shownTexts.value(0),
              QStringLiteral("Cannot open COM1 (/nonexistent/k6-port): no such "
                             "device. Check the cable, or choose another port."));
    const auto& log = radio.log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const emu::RadioFrame& f) {
        return f.command == emu::kReadDataPage;
    })) << "the read went on on the port picked";
    EXPECT_EQ(Link().CurrentPort, 2);
    EXPECT_EQ(w.statusComText(), QStringLiteral("COM2"));
    EXPECT_EQ(w.statusComDeviceText(), radio.slaveName());
    radio.stop();
}

TEST_F(MainWindowTest, HelpSaysTheFileIsMissing) {
    for (int language : {kLangTraditionalChinese, kLangEnglish}) {
        mdifrmMain& w = start(language);
        w.mnuHelpTopic->trigger();
        ASSERT_EQ(dialogs.shownTexts.size(), 1);
        EXPECT_TRUE(
            dialogs.shownTexts.first().endsWith(language == kLangEnglish ? "EngHelp.CHM" : "ChtHelp.CHM"))
            << dialogs.shownTexts.first().toStdString();
        window.reset();
    }
}

// Locking disables every page frame, shows text 116 and stores the state; a second choice unlocks.
TEST_F(MainWindowTest, LockToggleIsStored) {
    mdifrmMain& w = start();
    frmChMem& ch = w.channelWindow();
    w.mnuLockFace->trigger();
    EXPECT_TRUE(w.mnuLockFace->isChecked());
    EXPECT_TRUE(w.mnuChLock->isChecked());
    EXPECT_EQ(Shell().ChLockState, kShowLock);
    EXPECT_EQ(setting("Setting", "ChannelLock"), kShowLock);
    EXPECT_EQ(w.statusNoticeText(), "Interface Locked");
    EXPECT_TRUE(w.tmrChLockBlink->isActive());
    for (int tab = 0; tab < frmChMem::kPageCount; ++tab) EXPECT_FALSE(ch.pageFrame(tab)->isEnabled());
    EXPECT_EQ(ch.vsfgGridCh->palette().color(QPalette::Highlight), ch.ChGridBackColor);

    w.mnuChLock->trigger();  // the twin item unlocks
    EXPECT_FALSE(w.mnuLockFace->isChecked());
    EXPECT_FALSE(w.mnuChLock->isChecked());
    EXPECT_EQ(setting("Setting", "ChannelLock"), kShowNo);
    EXPECT_EQ(w.statusNoticeText(), "Ready");
    EXPECT_FALSE(w.tmrChLockBlink->isActive());
    for (int tab = 0; tab < frmChMem::kPageCount; ++tab) EXPECT_TRUE(ch.pageFrame(tab)->isEnabled());
    EXPECT_EQ(ch.vsfgGridCh->palette().color(QPalette::Highlight), ch.ChGridSelColor);
}

TEST_F(MainWindowTest, LockTimersBlinkThePanel) {
    mdifrmMain& w = start();
    w.tmrChLock_Timer();  // unlocked: nothing
    EXPECT_EQ(w.statusNoticeText(), "Ready");
    w.mnuLockFace->trigger();
    EXPECT_EQ(w.statusNoticeText(), "Interface Locked");
    // From phase 0: the locked text stays one more tick, then the texts alternate.
    const QStringList expected{"Interface Locked", "Ready", "Interface Locked", "Ready"};
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        w.tmrChLockBlink_Timer();
        seen << w.statusNoticeText();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(w.statusNoticeText(), "Ready");
    w.tmrChLock_Timer();  // locked and showing Ready: locked text at once
    EXPECT_EQ(w.statusNoticeText(), "Interface Locked");
}

// Another language is stored, announced in English under "Message", and the program restarts
// without the exit question.
const QString kSaveQuestion = QStringLiteral("TempData has changed,Do you want to save it now?");

// A language switch restarts the program: changed data is offered for saving first, and a
// save that does not happen keeps the program running in its language with nothing stored.
TEST_F(MainWindowTest, LanguageSwitchOffersToSaveChangedData) {
    mdifrmMain& w = start();
    FlashImage()[0xC810] = 0x5A;

    dialogs.msgAnswers = {MsgResult::Yes};  // save; the file dialog is cancelled
    w.mnuLangSel0->trigger();
    EXPECT_EQ(dialogs.shownTexts, QStringList{kSaveQuestion});
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(CurrentLanguage(), kLangEnglish);
    EXPECT_TRUE(w.mnuLangSel2->isChecked());
    EXPECT_FALSE(w.mnuLangSel0->isChecked());
    EXPECT_EQ(setting("Setting", "Language"), "3");
    EXPECT_EQ(FlashImage()[0xC810], 0x5A);

    dialogs.shownTexts.clear();
    const QString file = dir.filePath(QStringLiteral("kept.NDat"));
    dialogs.msgAnswers = {MsgResult::Yes, MsgResult::Ok};
    dialogs.fileAnswers = {file};
    w.mnuLangSel0->trigger();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(setting("Setting", "Language"), "1");
}

TEST_F(MainWindowTest, LanguageSwitchWithoutSavingRestartsAndUnchangedDataAsksNothing) {
    mdifrmMain& w = start();
    w.mnuLangSel0->trigger();  // nothing changed since the template was loaded
    EXPECT_EQ(dialogs.shownTexts, QStringList{"Language has changed, you need to restart the software."});
    EXPECT_EQ(restarts, 1);

    ResetShellState();  // the new program starts with the shell's values at their start
    mdifrmMain& again = start();
    FlashImage()[0xC810] = 0x5A;
    dialogs.msgAnswers = {MsgResult::No, MsgResult::Ok};
    again.mnuLangSel1->trigger();
    EXPECT_EQ(dialogs.shownTexts.first(), kSaveQuestion);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(setting("Setting", "Language"), "2");
}

TEST_F(MainWindowTest, ExitAsksToSaveOnlyAfterAChange) {
    mdifrmMain& w = start();
    dialogs.msgAnswers = {MsgResult::No};
    w.close();
    EXPECT_EQ(dialogs.shownTexts, QStringList{"Are you sure want to exit?"});

    dialogs.shownTexts.clear();
    FlashImage()[0xC810] = 0x5A;
    dialogs.msgAnswers = {MsgResult::Yes};  // save, but the file dialog is cancelled
    w.close();
    EXPECT_EQ(dialogs.shownTexts, QStringList{kSaveQuestion});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(FlashImage()[0xC810], 0x5A);
}

TEST_F(MainWindowTest, LanguageSwitchStoresAndRestarts) {
    mdifrmMain& w = start(kLangSimplifiedChinese);
    w.mnuLangSel1->trigger();
    EXPECT_EQ(setting("Setting", "Language"), "2");
    EXPECT_EQ(dialogs.shownTexts, QStringList{"Language has changed, you need to restart the software."});
    EXPECT_EQ(dialogs.shownTitles, QStringList{"Message"});
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(CurrentLanguage(), kLangTraditionalChinese);
    EXPECT_TRUE(w.mnuLangSel1->isChecked());
    EXPECT_FALSE(w.mnuLangSel0->isChecked());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Shell().AppClosing, 1);
}

// While the memory editor's transfer holds the port the program does not close, so no second
// instance may start beside it; the stored language takes effect at the next start.
TEST_F(MainWindowTest, LanguageSwitchDuringATransferStartsNoSecondInstance) {
    mdifrmMain& w = start();
    Link().ComRunning = kTrue;
    w.mnuLangSel0->trigger();
    EXPECT_EQ(setting("Setting", "Language"), "1");
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(Shell().ExitWithoutPrompt);
    Link().ComRunning = kFalse;
    dialogs.msgAnswers = {MsgResult::No};
    dialogs.shownTexts.clear();
    w.close();  // a later exit still asks
    EXPECT_EQ(dialogs.shownTexts, QStringList{"Are you sure want to exit?"});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, ChoosingTheCurrentLanguageDoesNothing) {
    mdifrmMain& w = start();
    w.mnuLangSel2->trigger();
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(w.mnuLangSel2->isChecked());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(setting("Setting", "Language"), "3");
}

TEST_F(MainWindowTest, ExitAnsweredNoKeepsEverything) {
    mdifrmMain& w = start();
    FlashImage()[0xEC10] = 0x42;
    dialogs.msgAnswers = {MsgResult::No, MsgResult::No};  // do not save, do not exit
    w.mnuExit->trigger();
    EXPECT_EQ(dialogs.shownTexts, (QStringList{kSaveQuestion, "Are you sure want to exit?"}));
    EXPECT_EQ(dialogs.shownTitles, (QStringList{"Notice", "Notice"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.channelWindowLoaded());
    EXPECT_TRUE(MemEditorLoaded());
    EXPECT_EQ(Shell().AppClosing, 0);
    EXPECT_EQ(FlashImage()[0xEC10], 0x42);
}

// Yes closes every window, the channel window and the memory editor included, and writes nothing.
TEST_F(MainWindowTest, ExitAnsweredYesClosesEveryWindow) {
    mdifrmMain& w = start();
    const QByteArray before = [&] {
        QFile f(SettingsFilePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    w.channelWindow().close();  // on its own the channel window refuses
    EXPECT_TRUE(w.channelWindow().isVisible());

    dialogs.msgAnswers = {MsgResult::Yes};
    w.tlbMdiFrmMain_ButtonClick("Exit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Shell().AppClosing, 1);
    EXPECT_FALSE(w.channelWindowLoaded());
    EXPECT_FALSE(FrmMainLoaded());
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(MainWindowTest, ExitWaitsForARunningTransfer) {
    mdifrmMain& w = start();
    Link().ComRunning = kTrue;
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
    Link().ComRunning = kFalse;
}

TEST_F(MainWindowTest, AboutBoxInEachLanguage) {
    struct Case {
        int language;
        const char* caption;
        const char* version;
        const char* ok;
    };
    const Case cases[] = {{1, "关于", "中英文版: V1.0", "确定"},
                          {2, "關於", "中英文版: V1.0", "確定"},
                          {3, "About", "Version: V1.0", "OK"}};
    for (const Case& c : cases) {
        CurrentLanguage() = c.language;
        Shell().UiFontName = QStringLiteral("Arial");
        frmAboutSoft about;
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(about.lblVersion->text(), QString::fromUtf8(c.version));
        EXPECT_EQ(about.cmdOk->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(about.lblTitle->font().pointSize(), 14);
        EXPECT_EQ(about.lblTitle->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(about.lblDescription->text().isEmpty());
    }
}

TEST_F(MainWindowTest, AboutCommandOpensAndClosesTheBox) {
    mdifrmMain& w = start();
    w.mnuAboutSoft->trigger();
    frmAboutSoft* about = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAboutSoft*>(top); a && a->isVisible()) about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->parentWidget(), nullptr);
    QPointer<frmAboutSoft> alive(about);
    QTest::mouseClick(about->cmdOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace k6::test
