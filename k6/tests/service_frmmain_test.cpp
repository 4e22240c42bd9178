#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/modCommun.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/frmMain.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

// Counts the load step's port probe and version-table set-up instead of running them.
struct CountingServices : EditorLoadServices {
    int probes = 0, versions = 0;
    void probeConfiguredPort() override { ++probes; }
    void initSoftVersionTable() override { ++versions; }
};

// A settings file in a scratch folder and a fresh memory-editor window.
class FrmMainFixture : public ::testing::Test {
protected:
    void SetUp() override { SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def")); }
    void TearDown() override { State().reset(); }
    void settings(const QByteArray& text) {
        QFile f(SettingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Shows the memory editor, opens the FLASH cell of the address and types the text into it;
    // the cell's editor, or null when the window did not show or no editor opened.
    QWidget* typeIntoFlashCell(frmMain& w, std::size_t address, const QString& text) {
        MemEditor().ShowFlashBytes(0, 0xFF);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) return nullptr;
        const QModelIndex cell = MemEditor().gridModel(kGridFlash).indexOf(address);
        w.vsfgGridFlash->setCurrentIndex(cell);
        w.vsfgGridFlash->edit(cell);
        QWidget* editor = QApplication::focusWidget();
        if (editor) QTest::keyClicks(editor, text);
        return editor;
    }
    QTemporaryDir dir;
};

TEST_F(FrmMainFixture, LoadStepSetsUpTheLink) {
    settings("[Config]\r\nCOM=12\r\nTm=1\r\n");
    CountingServices services;
    SetEditorLoadServices(&services);
    const int& probes = services.probes;
    const int& versions = services.versions;
    EXPECT_FALSE(FrmMainLoaded());
    frmMain& w = FrmMain();
    EXPECT_TRUE(FrmMainLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&FrmMain(), &w);  // one window, loaded once
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(versions, 1);
    EXPECT_EQ(Link().CurrentPort, 12);
    EXPECT_TRUE(Link().TmEnabled);
    EXPECT_EQ(Link().ComOpenFailed, kTrue);
    EXPECT_EQ(w.cmdPort->text(), QStringLiteral("端口 12"));
    EXPECT_EQ(w.cboComBps->count(), 14);
    EXPECT_EQ(w.cboComBps->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(MemEditor().comCommun().settings(), QStringLiteral("9600,n,8,2"));
    EXPECT_EQ(w.cboFlashPage->count(), 64);
    EXPECT_EQ(w.cboFlashPage->currentText(), QStringLiteral("63"));
    EXPECT_EQ(EditorLimits().SoftEndAddr, 0xC7FF);
    EXPECT_EQ(EditorLimits().ExtRamLastAddr, 0xAFF);
    EXPECT_FALSE(w.chkStopCom->isVisibleTo(&w));
}

// Start-up loads the memory editor without its window: the probe, the link's tables and the
// serial control are there; building the window later runs none of it again.
TEST_F(FrmMainFixture, LoadStepRunsWithoutTheWindow) {
    settings("[Config]\r\nCOM=7\r\n");
    CountingServices services;
    SetEditorLoadServices(&services);
    MemEditorHost& editor = MemEditor();
    EXPECT_TRUE(MemEditorLoaded());
    EXPECT_FALSE(FrmMainLoaded());
    EXPECT_EQ(&TheLinkHost(), &editor);
    EXPECT_EQ(&ComCommun(), &editor.comCommun());
    EXPECT_EQ(ComCommun().settings(), QStringLiteral("9600,n,8,2"));
    EXPECT_EQ(Link().CurrentPort, 7);
    EXPECT_EQ(services.probes, 1);
    EXPECT_EQ(services.versions, 1);

    frmMain& w = FrmMain();
    EXPECT_EQ(&MemEditor(), &editor);
    EXPECT_EQ(w.cmdPort->text(), QStringLiteral("端口 7"));
    EXPECT_EQ(services.probes, 1);
    EXPECT_EQ(services.versions, 1);
    SetEditorLoadServices(nullptr);
}

// What the transfers did to the controls before the window was built is what it shows when
// built; from then on the user's changes reach the link and the link's reach the window.
TEST_F(FrmMainFixture, WindowBuiltLaterShowsWhatTheLinkLeft) {
    MemEditorHost& editor = MemEditor();
    editor.setPageTicked(50, true);
    editor.setPageEnabled(51, false);
    editor.setPageColor(52, QColor(0, 255, 0));
    editor.setButtonEnabled(LinkButton::ReadFlash, false);
    editor.setComStatusText(QStringLiteral("Communication success"));
    editor.setBpsText(QStringLiteral("19200,n,8,2"));
    editor.selectBaudEntry(kBaudEntry19200);
    editor.setStopComVisible(true);
    editor.countWriteRight();
    editor.countWriteRight();
    FlashImage()[0xC805] = 0x5A;
    editor.ShowFlashBytes(0xC800, 0xC80F);
    editor.MarkGridCells(GridMark::Colour, kGridFlash, 0xC800, 16);
    ASSERT_FALSE(FrmMainLoaded());

    frmMain& w = FrmMain();
    EXPECT_TRUE(w.chkFlashPage[50]->isChecked());
    EXPECT_FALSE(w.chkFlashPage[51]->isEnabled());
    EXPECT_EQ(w.chkFlashPage[52]->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(w.cmdReadFlash->isEnabled());
    EXPECT_TRUE(w.cmdWriteFlash->isEnabled());
    EXPECT_EQ(w.lblComStatus->text(), QStringLiteral("Communication success"));
    EXPECT_EQ(w.lblBpsDat->text(), QStringLiteral("19200,n,8,2"));
    EXPECT_EQ(w.cboComBps->currentText(), QStringLiteral("19200"));
    EXPECT_TRUE(w.chkStopCom->isVisibleTo(&w));
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("2"));
    EXPECT_EQ(w.vsfgGridFlash->model(), &editor.gridModel(kGridFlash));
    EXPECT_EQ(MemEditor().gridModel(kGridFlash).text(0xC805), QStringLiteral("5A"));
    EXPECT_EQ(MemEditor().gridModel(kGridFlash).colour(0xC80F), CellColour::Orange);
    EXPECT_EQ(w.vsfgGridFlash->currentIndex(), MemEditor().gridModel(kGridFlash).indexOf(0xC80F));

    w.chkFlashPage[3]->click();
    w.chkGridInRamColor->click();
    w.chkSoftShowGrid->click();
    w.txtWrRightCnt->setText(QStringLiteral("9"));
    EXPECT_TRUE(editor.pageTicked(3));
    EXPECT_EQ(editor.gridColorMode(kGridInRam), GridMark::Colour);
    EXPECT_TRUE(editor.softShowGrid());
    editor.countWriteRight();
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("10"));
    editor.setPageTicked(3, false);
    EXPECT_FALSE(w.chkFlashPage[3]->isChecked());
    editor.setComStatusText(QStringLiteral("Communication failed"));
    EXPECT_EQ(w.lblComStatus->text(), QStringLiteral("Communication failed"));
}

// Closing the window with a cell still being typed stores nothing.
TEST_F(FrmMainFixture, CloseDropsACellBeingTyped) {
    FlashImage()[0x0012] = 0x34;
    frmMain& w = FrmMain();
    ASSERT_NE(typeIntoFlashCell(w, 0x0012, QStringLiteral("AB")), nullptr);
    EXPECT_TRUE(w.close());
    QTest::qWait(0);
    EXPECT_EQ(FlashImage()[0x0012], 0x34);
}

// Every way a hex cell's edit ends: the typed byte reaches the image exactly where it was typed,
// or not at all, and no other byte of the image changes.
TEST_F(FrmMainFixture, EveryEndOfAHexCellEditStoresThatByteOrNothing) {
    enum class End { Return, Tab, BackTab, ClickElsewhere, Escape, TabSwitch, Close };
    struct Case {
        const char* name;
        End end;
        bool stored;
    };
    const Case cases[] = {
        {"Return", End::Return, true},
        {"Tab", End::Tab, true},
        {"Shift+Tab", End::BackTab, true},
        {"a click on another cell", End::ClickElsewhere, true},
        {"Esc", End::Escape, false},
        {"switching to another grid's tab", End::TabSwitch, true},
        {"closing the window", End::Close, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashImage().fill(0x5A);
        FlashImage()[0x0012] = 0x34;
        auto expected = FlashImage();
        if (c.stored) expected[0x0012] = 0xAB;

        frmMain& w = FrmMain();
        QWidget* editor = typeIntoFlashCell(w, 0x0012, QStringLiteral("AB"));
        ASSERT_NE(editor, nullptr);
        switch (c.end) {
            case End::Return:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case End::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                break;
            case End::BackTab:
                QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case End::ClickElsewhere: {
                const QModelIndex other = MemEditor().gridModel(kGridFlash).indexOf(0x0045);
                QTest::mouseClick(w.vsfgGridFlash->viewport(), Qt::LeftButton, {},
                                  w.vsfgGridFlash->visualRect(other).center());
                break;
            }
            case End::Escape:
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
            case End::TabSwitch:
                w.sstabData->setCurrentIndex(1);
                break;
            case End::Close:
                break;
        }
        QTest::qWait(0);
        EXPECT_TRUE(w.close());
        QTest::qWait(0);
        EXPECT_TRUE(FlashImage() == expected) << "byte 0x12 is " << int(FlashImage()[0x0012]);
        TearDown();  // the next case opens a window of its own
        SetUp();
    }
}

TEST_F(FrmMainFixture, PortAndTmKeysOutOfRange) {
    struct Case {
        const char* file;
        int port;
        bool tm;
    };
    const Case cases[] = {
        {"", 1, false},
        {"[Config]\r\nCOM=0\r\nTm=2\r\n", 1, false},
        {"[Config]\r\nCOM=17\r\n", 1, false},
        {"[config]\r\ncom=abc\r\ntm=x\r\n", 1, false},
        {"[Config]\r\nCOM= 5 \r\nTm=1\r\n", 5, true},
    };
    for (const Case& c : cases) {
        ResetFrmMain();
        settings(c.file);
        FrmMain();
        EXPECT_EQ(Link().CurrentPort, c.port) << c.file;
        EXPECT_EQ(Link().TmEnabled, c.tm) << c.file;
    }
}

TEST_F(FrmMainFixture, BaudListSetsThePortSettings) {
    frmMain& w = FrmMain();
    w.cboComBps->setCurrentIndex(8);
    emit w.cboComBps->activated(8);
    EXPECT_EQ(MemEditor().comCommun().settings(), QStringLiteral("19200,n,8,2"));
    MemEditor().selectBaudEntry(6);
    EXPECT_EQ(MemEditor().comCommun().settings(), QStringLiteral("9600,n,8,2"));
}

TEST_F(FrmMainFixture, CloseIsRefusedWhileATransferRuns) {
    frmMain& w = FrmMain();
    Link().ComRunning = kTrue;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(FrmMainLoaded());
    Link().ComRunning = kFalse;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(FrmMainLoaded());
    EXPECT_FALSE(MemEditorLoaded());
    QTest::qWait(0);  // lets the closed window go
    // The next use creates and loads it again.
    settings("[Config]\r\nCOM=3\r\n");
    EXPECT_EQ(FrmMain().cmdPort->text(), QStringLiteral("端口 3"));
}

TEST_F(FrmMainFixture, PageBoxesAndRangeLists) {
    frmMain& w = FrmMain();
    QTest::mouseClick(w.cmdFlashPageAll, Qt::LeftButton);
    for (int p = 0; p < 64; ++p) EXPECT_TRUE(MemEditor().pageTicked(p)) << p;
    EXPECT_EQ(w.cmdFlashPageAll->text(), QStringLiteral("全否"));
    QTest::mouseClick(w.cmdFlashPageAll, Qt::LeftButton);
    for (int p = 0; p < 64; ++p) EXPECT_FALSE(MemEditor().pageTicked(p)) << p;
    EXPECT_EQ(w.cmdFlashPageAll->text(), QStringLiteral("全选"));

    EXPECT_EQ(MemEditor().ramListIndex(RamList::WrInRamFir), -1);  // empty until filled
    w.chkInitInExtRamAddr[0]->click();
    EXPECT_EQ(w.cboWrInRamFir->count(), 208);
    EXPECT_EQ(w.cboWrInRamFir->itemText(0), QStringLiteral("48 0x30"));
    EXPECT_EQ(w.cboRdInRamLast->currentText(), QStringLiteral("255 0xFF"));
    EXPECT_EQ(w.cboWrExtRamFir->count(), 2816);
    EXPECT_EQ(w.cboWrExtRamFir->itemText(0), QStringLiteral("0 0x0"));
    EXPECT_EQ(w.cboRdExtRamLast->itemText(2815), QStringLiteral("2815 0xAFF"));
    EXPECT_EQ(MemEditor().ramListIndex(RamList::RdExtRamLast), 0xFF);

    // First after last: the list just chosen goes back to its partner.
    w.cboWrInRamLast->setCurrentIndex(0x40 - 0x30);
    w.cboWrInRamFir->setCurrentIndex(0x50 - 0x30);
    emit w.cboWrInRamFir->activated(0x50 - 0x30);
    EXPECT_EQ(MemEditor().ramListIndex(RamList::WrInRamFir), 0x40 - 0x30);
    w.cboRdExtRamFir->setCurrentIndex(0x100);
    w.cboRdExtRamLast->setCurrentIndex(0x20);
    emit w.cboRdExtRamLast->activated(0x20);
    EXPECT_EQ(MemEditor().ramListIndex(RamList::RdExtRamLast), 0x100);

    w.chkInitInExtRamAddr[1]->click();  // a refill resets the choices
    EXPECT_EQ(MemEditor().ramListIndex(RamList::WrInRamFir), 0);
    EXPECT_EQ(MemEditor().ramListIndex(RamList::RdExtRamLast), 0xFF);
}

TEST_F(FrmMainFixture, AutoWriteTimerFollowsTheIntervalText) {
    // Ticking the box writes at once; a port that cannot open ends that write straight away
    // instead of letting it try a real serial device for 25 attempts. It says why in a box.
    test::ScriptedDialogs dialogs;
    qputenv("K6_COM1", "/dev/k6-no-such-port");
    settings("[Config]\r\nCOM=1\r\n");
    frmMain& w = FrmMain();
    w.txtWrInterval->setText(QStringLiteral("1500"));
    w.chkAutoWr->click();
    EXPECT_TRUE(w.tmrAutoWr->isActive());
    EXPECT_EQ(w.tmrAutoWr->interval(), 1500);
    w.txtWrInterval->setText(QStringLiteral("200"));
    MemEditor().rearmAutoWrite();
    EXPECT_EQ(w.tmrAutoWr->interval(), 200);
    w.txtWrInterval->setText(QStringLiteral("x"));
    MemEditor().rearmAutoWrite();
    EXPECT_FALSE(w.tmrAutoWr->isActive());  // no interval, no ticks
    w.txtWrInterval->setText(QStringLiteral("300"));
    w.chkAutoWr->click();  // unticked
    EXPECT_FALSE(w.tmrAutoWr->isActive());

    w.txtWrRightCnt->setText(QStringLiteral("41"));
    MemEditor().countWriteRight();
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("42"));
    QTest::mouseClick(w.cmdZero, Qt::LeftButton);
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("0"));
    qunsetenv("K6_COM1");
}

// The engine over the real serial path: the window's serial control opens the pty that
// $K6_COM<n> names, and a scripted peer answers on the master side.
TEST_F(FrmMainFixture, EngineRunsAScriptOverAPty) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM14", pty.slaveName().toLocal8Bit());
    settings("[Config]\r\nCOM=14\r\n");
    frmMain& w = FrmMain();

    QByteArray firstSeen, secondSeen;
    std::thread peer([&] {
        firstSeen = pty.readExactly(3, 3000);
        pty.write(QByteArray::fromHex("5a13c1c2"));
        secondSeen = pty.readExactly(4, 3000);
        pty.write(QByteArray::fromHex("5a23"));
    });
    OpenCom();
    ASSERT_EQ(Link().ComOpenFailed, kFalse) << MemEditor().comCommun().errorString().toStdString();
    ConvComCode(QStringLiteral("TX5A3174RX5A13VAVATX5A32VAVARX5A23EN"));
    ProtocolCom();
    CloseCom();
    peer.join();
    qunsetenv("K6_COM14");

    EXPECT_EQ(Link().ComErr, kFalse);
    EXPECT_EQ(firstSeen, QByteArray::fromHex("5a3174"));
    EXPECT_EQ(secondSeen, QByteArray::fromHex("5a320000"));  // VA positions 3-4: shared with the replies
    EXPECT_EQ(w.lblBpsDat->text(), QStringLiteral("9600,n,8,2"));
    EXPECT_FALSE(MemEditor().comCommun().portOpen());
}

TEST_F(FrmMainFixture, SilentPeerOverAPtyFailsWithinTheProbeBudget) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM15", pty.slaveName().toLocal8Bit());
    settings("[Config]\r\nCOM=15\r\n");
    FrmMain();
    Link().ComProbing = kTrue;
    OpenCom();
    ASSERT_EQ(Link().ComOpenFailed, kFalse);
    ConvComCode(QStringLiteral("TX5A31RX5A13EN"));
    ProtocolCom();
    CloseCom();
    qunsetenv("K6_COM15");
    EXPECT_EQ(Link().ComErr, kTrue);
}

}  // namespace
}  // namespace k6
