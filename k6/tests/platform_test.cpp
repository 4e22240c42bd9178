#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "k6/platform/Clock.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/platform/QtTranslations.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

TEST(CommSettings, ParsesTheSettingsTexts) {
    struct Case {
        const char* text;
        bool ok;
        int baud;
        char parity;
        int bits;
        double stop;
    };
    const Case cases[] = {
        {"9600,n,8,2", true, 9600, 'n', 8, 2}, {"19200,N,8,2", true, 19200, 'n', 8, 2},
        {"9600,e,7,1", true, 9600, 'e', 7, 1}, {"9600,n,8,1.5", true, 9600, 'n', 8, 1.5},
        {"9600,n,8", false, 0, 0, 0, 0},       {"abc,n,8,2", false, 0, 0, 0, 0},
        {"9600,x,8,2", false, 0, 0, 0, 0},     {"9600,n,9,2", false, 0, 0, 0, 0},
        {"9600,n,8,3", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CommSettings s = ParseCommSettings(QString::fromLatin1(c.text));
        EXPECT_EQ(s.ok, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(s.baud, c.baud) << c.text;
        EXPECT_EQ(s.parity, c.parity) << c.text;
        EXPECT_EQ(s.dataBits, c.bits) << c.text;
        EXPECT_EQ(s.stopBits, c.stop) << c.text;
    }
}

TEST(PortName, EnvironmentNamesTheDevice) {
    qputenv("K6_COM7", "/dev/some-test-device");
    EXPECT_EQ(PortDeviceName(7), QStringLiteral("/dev/some-test-device"));
    qunsetenv("K6_COM7");
    EXPECT_NE(PortDeviceName(7), QStringLiteral("/dev/some-test-device"));
}

// A listing started ahead (on its own thread) numbers the ports as a listing at the call does,
// for the holder that started it and for holders nested in it; after the last holder it is gone.
TEST(PortName, ListingStartedAheadNumbersThePortsAlike) {
    QStringList atTheCall;
    for (int n = 1; n <= 8; ++n) atTheCall << PortDeviceName(n);
    for (int round = 0; round < 2; ++round) {
        PortListSnapshot ahead(PortListSnapshot::Listing::StartNow);
        PortListSnapshot nested(PortListSnapshot::Listing::StartNow);
        QStringList listed;
        for (int n = 1; n <= 8; ++n) listed << PortDeviceName(n);
        EXPECT_EQ(listed, atTheCall) << "round " << round;
    }
}

// The reason follows what was found of the device, not Qt's error code: joining a group is
// advised only when the user lacks the rights and the group is one a user may join.
TEST(PortName, FailureTextFollowsWhatWasFoundOfTheDevice) {
    struct Case {
        const char* what;
        PortOpenFacts facts;
        const char* expected;
    };
    const QString dev = QStringLiteral("/dev/ttyUSB0");
    const Case cases[] = {
        {"no rights, group dialout",
         {true, false, "dialout", false, "x"},
         "No access to /dev/ttyUSB0: add your user to the group 'dialout' (sudo usermod -aG dialout $USER) "
         "and "
         "log in again."},
        {"no rights, group uucp",
         {true, false, "uucp", false, "x"},
         "No access to /dev/ttyUSB0: add your user to the group 'uucp' (sudo usermod -aG uucp $USER) and log "
         "in again."},
        {"no rights, group root",
         {true, false, "root", false, "x"},
         "No access to /dev/ttyUSB0: ask the administrator for read and write rights to it."},
        {"no rights, group unknown",
         {true, false, "", false, "x"},
         "No access to /dev/ttyUSB0: ask the administrator for read and write rights to it."},
        {"no rights and a lock too",
         {true, false, "dialout", true, "x"},
         "No access to /dev/ttyUSB0: add your user to the group 'dialout' (sudo usermod -aG dialout $USER) "
         "and "
         "log in again."},
        {"held by another program",
         {true, true, "root", true, "Permission error"},
         "/dev/ttyUSB0 is in use by another program: close that program or choose another port."},
        {"held, group dialout",
         {true, true, "dialout", true, "x"},
         "/dev/ttyUSB0 is in use by another program: close that program or choose another port."},
        {"gone",
         {false, true, "", false, "No such file or directory"},
         "Cannot open /dev/ttyUSB0: no such device."},
        {"other",
         {true, true, "dialout", false, "Input/output error"},
         "Cannot open /dev/ttyUSB0: Input/output error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortOpenFailureText(dev, c.facts), QString::fromUtf8(c.expected)) << c.what;
}

TEST(PortName, PortWithDeviceTellsTheDeviceUnlessTheSystemNamesItSo) {
    EXPECT_EQ(PortWithDevice(3, QStringLiteral("/dev/ttyUSB0")), QStringLiteral("COM3 (/dev/ttyUSB0)"));
    EXPECT_EQ(PortWithDevice(3, QStringLiteral("COM3")), QStringLiteral("COM3"));
    EXPECT_EQ(PortWithDevice(16, QString()), QStringLiteral("COM16"));
}

// A port another program holds (Qt's lock file and an exclusive open, as any Qt serial program
// takes it) is told as in use, with no group advice; once released it opens.
TEST(MSCommOverPty, PortHeldByAnotherProgramIsToldAsInUse) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    QProcess holder;
    holder.start(QStringLiteral(SIM_PORTHOLDER), {pty.slaveName()});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    qputenv("K6_COM6", pty.slaveName().toLocal8Bit());
    MSComm comm;
    comm.setCommPort(6);
    EXPECT_FALSE(comm.setPortOpen(true));
    EXPECT_TRUE(comm.portInUse());
    EXPECT_FALSE(comm.permissionDenied());
    EXPECT_FALSE(comm.deviceMissing());
    EXPECT_EQ(comm.errorString(),
              pty.slaveName() + QStringLiteral(" is in use by another program: close that program or "
                                               "choose another port."));

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();
    EXPECT_FALSE(comm.portInUse());
    comm.setPortOpen(false);
    qunsetenv("K6_COM6");
}

// A port whose other side goes away while open reports its device lost.
TEST(MSCommOverPty, DeviceGoneWhileOpenIsLost) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM7", pty.slaveName().toLocal8Bit());
    MSComm comm;
    comm.setCommPort(7);
    ASSERT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();
    EXPECT_FALSE(comm.deviceLost());
    pty.hangUp();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            comm.inBufferCount();
            return comm.deviceLost();
        },
        5000));
    comm.setPortOpen(false);
    EXPECT_FALSE(comm.deviceLost());
    qunsetenv("K6_COM7");
}

TEST(MSCommOverPty, SendsAndReceivesBytes) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM3", pty.slaveName().toLocal8Bit());
    MSComm comm;
    comm.setCommPort(3);
    ASSERT_TRUE(comm.setSettings(QStringLiteral("9600,n,8,2")));
    ASSERT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();

    comm.output(QByteArray::fromHex("5a3100ff"));
    EXPECT_EQ(pty.readExactly(4, 1000), QByteArray::fromHex("5a3100ff"));

    pty.write(QByteArray::fromHex("a513"));
    QElapsedTimer t;
    t.start();
    while (comm.inBufferCount() < 2 && t.elapsed() < 1000) QTest::qWait(1);
    EXPECT_EQ(comm.input(), QByteArray::fromHex("a513"));

    pty.write(QByteArray("junk"));
    QTest::qWait(20);
    comm.clearInBuffer();
    EXPECT_EQ(comm.inBufferCount(), 0);

    EXPECT_TRUE(comm.setPortOpen(false));
    EXPECT_FALSE(comm.portOpen());
    qunsetenv("K6_COM3");
}

// A device named but absent, and a port number no device is listed for, both count as missing;
// a later open of a present device clears it.
TEST(MSCommOverPty, MissingDeviceFailsWithAReason) {
    qputenv("K6_COM5", "/dev/no-such-serial-device");
    MSComm comm;
    for (int port : {5, 99}) {
        comm.setCommPort(port);
        EXPECT_FALSE(comm.setPortOpen(true)) << port;
        EXPECT_TRUE(comm.deviceMissing()) << port;
        EXPECT_FALSE(comm.permissionDenied()) << port;
        EXPECT_FALSE(comm.errorString().isEmpty()) << port;
    }
    qunsetenv("K6_COM5");

    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM5", pty.slaveName().toLocal8Bit());
    comm.setCommPort(5);
    EXPECT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();
    EXPECT_FALSE(comm.deviceMissing());
    comm.setPortOpen(false);
    qunsetenv("K6_COM5");
}

TEST(Clock, WaitLastsAtLeastTheTime) {
    QElapsedTimer t;
    t.start();
    DoEventsWait(15);
    EXPECT_GE(t.elapsed(), 15);
}

}  // namespace

// Qt's own buttons speak the program's language when the translations are installed.
TEST(QtTranslations, MessageBoxButtonsFollowTheLanguage) {
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "Qt's translations are not installed";
    const auto yesText = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    InstallQtTranslations(QStringLiteral("zh_CN"));
    EXPECT_EQ(yesText(), QStringLiteral("是(&Y)"));
    InstallQtTranslations(QStringLiteral("en"));
    EXPECT_EQ(yesText(), QStringLiteral("&Yes"));
    InstallQtTranslations(QStringLiteral("xx_NONE"));  // no such file: English stays, silently
    EXPECT_EQ(yesText(), QStringLiteral("&Yes"));
}

}  // namespace k6
