/*
 * Checks how one of sixteen serial ports is probed, picked, stored and shown. A fixture puts a
 * fake serial control in place of the real one, acts as the port panel itself and keeps the
 * settings in a temporary folder. The tests therefore follow a choice through the current port,
 * the stored COM setting and the panel text. Later tests drive the port dialog and the memory
 * editor over the same state, and the last one swaps the fake for the real control on a
 * pseudo-terminal.
 */
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include "k6/link/LinkState.h"
#include "k6/link/PortChoice.h"
#include "k6/link/Profile.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/link/modCommun.h"
#include "k6/platform/IniFile.h"
#include "k6/platform/PortName.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/frmMain.h"
#include "k6/service/frmToolCom.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

// A serial control on which only the listed ports open.
class PortsComm : public test::FakeComm {
public:
    explicit PortsComm(test::FakeClock& clock) : FakeComm(clock) {}
    std::set<int> present;
    // Whether the open fails is worked out afresh on each call from the port selected at that
    // moment, so a test can change the present set between two probes.
    bool setPortOpen(bool open) override {
        openFails = !present.count(commPort());
        return FakeComm::setPortOpen(open);
    }
};

class PortFixture : public ::testing::Test, public PortPanel {
protected:
    void ShowPort(const QString& text) override { panel << text; }
    void SetUp() override {
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        // The settings file lies in the fixture's own temporary folder, so a test starts with no
        // stored port and leaves the user's settings alone.
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        SetComCommun(&comm);
        SetPortPanel(this);
    }
    void TearDown() override {
        // The panel and the control registered in SetUp are this fixture and its member, so both
        // pointers are withdrawn before the fixture is destroyed.
        SetPortPanel(nullptr);
        SetComCommun(nullptr);
        State().reset();
    }
    // An empty result means that no port has been stored, which lets a test tell "not written"
    // from a written number.
    std::optional<QString> configCom() const {
        return IniReadValue(SettingsFilePath(), QStringLiteral("Config"), QStringLiteral("COM"));
    }

    QTemporaryDir dir;
    // Must stay declared before comm, which is constructed with a reference to it.
    test::FakeClock clock;
    PortsComm comm{clock};
    QStringList panel;
};

TEST_F(PortFixture, ProbeRecordsEveryPortAndLeavesThemClosed) {
    comm.present = {3, 16};
    // 0 and 17 lie just outside the valid range 1 to 16.
    ProbePort(0);
    ProbePort(17);
    EXPECT_EQ(comm.openCount, 0);
    ProbeAllPorts();
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(PortStatus(n), (n == 3 || n == 16) ? kPortOpened : kPortFailed) << n;
    EXPECT_FALSE(comm.portOpen());
    // Two of the sixteen opens succeed, ports 3 and 16, and each of them is closed again.
    EXPECT_EQ(comm.closeCount, 2);

    // Never while a transfer holds the port.
    ResetPortStatus();
    // Port 3 is present and its status has just been reset, so a probe that ran in spite of the
    // transfer would show it as opened.
    Link().ComRunning = kTrue;
    ProbeAllPorts();
    EXPECT_EQ(PortStatus(3), kPortNotProbed);
}

TEST_F(PortFixture, AutoSelectTakesTheFirstPortThatOpens) {
    comm.present = {3, 7};
    Link().CurrentPort = 1;
    AutoSelectPort();
    EXPECT_EQ(Link().CurrentPort, 3);
    EXPECT_EQ(configCom(), QStringLiteral("3"));
    EXPECT_EQ(panel, QStringList{QStringLiteral("COM3")});

    // With no port to open, the current port, the stored 3 and the single panel line all stay as
    // they were.
    comm.present.clear();
    Link().CurrentPort = 5;
    AutoSelectPort();
    EXPECT_EQ(Link().CurrentPort, 5);
    EXPECT_EQ(configCom(), QStringLiteral("3"));
    EXPECT_EQ(panel.size(), 1);
}

TEST_F(PortFixture, StartUpProbeFallsBackOnlyWhenTheConfiguredPortFails) {
    comm.present = {2, 9};
    // Port 9 opens, so it is kept although 2 is lower, and nothing is written. Port 4 below is
    // absent, so the lowest port that opens, 2, is taken and stored.
    Link().CurrentPort = 9;
    ProbeConfiguredPort();
    EXPECT_EQ(Link().CurrentPort, 9);
    EXPECT_FALSE(configCom());
    Link().CurrentPort = 4;
    ProbeConfiguredPort();
    EXPECT_EQ(Link().CurrentPort, 2);
    EXPECT_EQ(configCom(), QStringLiteral("2"));
}

TEST_F(PortFixture, DialogShowsTheProbeAndTicksTheCurrentPort) {
    comm.present = {1, 2, 12};
    Link().CurrentPort = 5;  // absent: ticked and greyed
    frmToolCom dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Communication Port"));
    EXPECT_EQ(dlg.cmdOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.cmdCancel->text(), QStringLiteral("Cancel"));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dlg.COM1[i]->text(), QStringLiteral("COM%1").arg(i + 1));
        EXPECT_EQ(dlg.COM1[i]->isEnabled(), comm.present.count(i + 1) == 1) << i;
        // Option index i stands for port i + 1, so port 5 is index 4.
        EXPECT_EQ(dlg.COM1[i]->isChecked(), i == 4) << i;
    }
    // OK stores the ticked port even when its option is greyed.
    dlg.cmdOk->click();
    EXPECT_EQ(Link().CurrentPort, 5);
    EXPECT_EQ(configCom(), QStringLiteral("5"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The port numbers are the program's own on Linux: each option tells the device behind it.
TEST_F(PortFixture, DialogTellsTheDeviceOfEachPort) {
    comm.present = {2, 12};
    qputenv("K6_COM2", "/dev/ttyUSB0");
    qputenv("K6_COM12", "/dev/ttyACM1");
    frmToolCom dlg;
    EXPECT_EQ(dlg.COM1[1]->toolTip(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(dlg.COM1[11]->toolTip(), QStringLiteral("/dev/ttyACM1"));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dlg.COM1[i]->toolTip(), PortDeviceName(i + 1)) << i;
    // Environment variables belong to the whole process and would otherwise reach the tests that
    // run after this one.
    qunsetenv("K6_COM2");
    qunsetenv("K6_COM12");
}

TEST_F(PortFixture, DialogOkStoresTheTickedPortAndCancelKeepsTheOld) {
    comm.present = {3, 12};
    Link().CurrentPort = 3;
    {
        frmToolCom dlg;
        // Index 11 is port 12. Ticking it alone leaves the current port at 3; the change waits for
        // OK.
        dlg.COM1[11]->click();
        EXPECT_EQ(Link().CurrentPort, 3);
        dlg.cmdCancel->click();
        EXPECT_EQ(Link().CurrentPort, 3);
        EXPECT_FALSE(configCom());
    }
    {
        SetEditorLoadServices(nullptr);
        frmMain& editor = FrmMain();
        // Registered again once the editor exists, so the dialog works on the fake whatever
        // control was set while the editor was being built.
        SetComCommun(&comm);
        frmToolCom dlg;
        dlg.COM1[11]->click();
        dlg.cmdOk->click();
        EXPECT_EQ(Link().CurrentPort, 12);
        EXPECT_EQ(configCom(), QStringLiteral("12"));
        EXPECT_EQ(editor.cmdPort->text(), QStringLiteral("端口 12"));
    }
}

// The memory editor is no longer built at start, so the port dialog opened by a failed open must
// still come up over the window the user works in.
TEST_F(PortFixture, DialogOpensOverTheActiveWindowWithoutTheMemoryEditor) {
    ASSERT_FALSE(FrmMainLoaded());
    QMainWindow work;
    work.show();
    QApplication::setActiveWindow(&work);
    ASSERT_EQ(QApplication::activeWindow(), &work);
    test::ScriptedDialogs dialogs;
    QWidget* owner = nullptr;
    // Records the parent of the dialog when it comes up. The emptied queue checked below proves
    // that the dialog was shown and the action ran.
    dialogs.modalActions.push_back([&owner](QDialog& d) { owner = d.parentWidget(); });
    ShowToolComDialog();
    EXPECT_TRUE(dialogs.modalActions.empty());
    EXPECT_EQ(owner, &work);
    EXPECT_FALSE(FrmMainLoaded());
}

TEST_F(PortFixture, MemoryEditorLoadProbesTheConfiguredPortAndRegistersTheSoftware) {
    comm.present = {4};
    // The port has to be stored before the editor is built, because loading the editor is what
    // reads and probes it.
    WriteConfigPort(2);
    // Emptied first, so the entry looked up at the end cannot be left over from an earlier test.
    ClearSoftVersionTables();
    InstallLinkServices();
    frmMain& editor = FrmMain();
    SetPortDialog(nullptr);
    EXPECT_EQ(Link().CurrentPort, 4);  // port 2 failed: the first port that opens is taken
    EXPECT_EQ(configCom(), QStringLiteral("4"));
    EXPECT_EQ(editor.cmdPort->text(), QStringLiteral("端口 4"));
    EXPECT_EQ(SoftIdTable(102, 2), QStringLiteral("1036066866"));
}

// The real serial control: a pseudo-terminal stands for the one port present.
TEST_F(PortFixture, RealPortsAreFoundByOpeningThem) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    // All sixteen numbers are redirected: 6 to the pseudo-terminal, the others to paths that do
    // not exist in the temporary folder. Serial devices of the machine running the test thus
    // cannot affect the result.
    for (int n = 1; n <= 16; ++n)
        qputenv(QStringLiteral("K6_COM%1").arg(n).toLatin1(),
                n == 6 ? pty.slaveName().toLocal8Bit()
                       : dir.filePath(QStringLiteral("absent%1").arg(n)).toLocal8Bit());
    MSComm real;
    SetComCommun(&real);
    Link().CurrentPort = 1;
    AutoSelectPort();
    for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("K6_COM%1").arg(n).toLatin1());
    EXPECT_EQ(Link().CurrentPort, 6);
    EXPECT_EQ(configCom(), QStringLiteral("6"));
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(PortStatus(n), n == 6 ? kPortOpened : kPortFailed) << n;
    EXPECT_FALSE(real.portOpen());
}

}  // namespace
}  // namespace k6
