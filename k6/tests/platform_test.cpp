#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "k6/platform/Clock.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/platform/QtTranslations.h"
#include "k6/tests/Waits.h"
#include "sim/pty/PtyPair.h"

namespace k6 {
namespace {

constexpr int kBytesBoundMs = 10000;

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

// The kind follows what was found of the device, not Qt's error code: joining a group is advised
// only when the user lacks the rights and the group is one a user may join.
TEST(PortName, FailureKindFollowsWhatWasFoundOfTheDevice) {
    using Kind = PortOpenFailure::Kind;
    struct Case {
        const char* what;
        PortOpenFacts facts;
        Kind kind;
        const char* groupToJoin;
    };
    const Case cases[] = {
        {"no rights, group dialout", {true, false, "dialout", false, "x"}, Kind::NoAccess, "dialout"},
        {"no rights, group uucp", {true, false, "uucp", false, "x"}, Kind::NoAccess, "uucp"},
        {"no rights, group root", {true, false, "root", false, "x"}, Kind::NoAccess, ""},
        {"no rights, group unknown", {true, false, "", false, "x"}, Kind::NoAccess, ""},
        {"no rights and a lock too", {true, false, "dialout", true, "x"}, Kind::NoAccess, "dialout"},
        {"held by another program", {true, true, "root", true, "Permission error"}, Kind::InUse, ""},
        {"held, group dialout", {true, true, "dialout", true, "x"}, Kind::InUse, ""},
        {"gone", {false, true, "", false, "No such file or directory"}, Kind::NoDevice, ""},
        {"other", {true, true, "dialout", false, "Input/output error"}, Kind::Other, ""},
    };
    for (const Case& c : cases) {
        const PortOpenFailure f = ClassifyPortOpenFailure(c.facts);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.groupToJoin, QString::fromUtf8(c.groupToJoin)) << c.what;
        EXPECT_EQ(f.systemText, c.facts.qtError) << c.what;
    }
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
    EXPECT_EQ(comm.openFailure().kind, PortOpenFailure::Kind::InUse);

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();
    EXPECT_EQ(comm.openFailure().kind, PortOpenFailure::Kind::None);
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

    // The bounds only end a wait for bytes that never come; the kernel hands bytes across a
    // pseudo-terminal on a worker thread, which a busy machine runs late.
    comm.output(QByteArray::fromHex("5a3100ff"));
    EXPECT_EQ(pty.readExactly(4, kBytesBoundMs), QByteArray::fromHex("5a3100ff"));

    pty.write(QByteArray::fromHex("a513"));
    ASSERT_TRUE(test::Eventually([&] { return comm.inBufferCount() >= 2; }, kBytesBoundMs));
    EXPECT_EQ(comm.input(), QByteArray::fromHex("a513"));

    pty.write(QByteArray("junk"));
    ASSERT_TRUE(test::Eventually([&] { return comm.inBufferCount() == 4; }, kBytesBoundMs));
    comm.clearInBuffer();
    EXPECT_EQ(comm.inBufferCount(), 0);

    EXPECT_TRUE(comm.setPortOpen(false));
    EXPECT_FALSE(comm.portOpen());
    qunsetenv("K6_COM3");
}

// A device named but absent and a port number no device is listed for count as missing; a node
// that is no serial port (a plain file, the null device) fails in the system's own words; a later
// open of a present device clears the failure.
TEST(MSCommOverPty, PortThatWillNotOpenSaysWhichKind) {
    using Kind = PortOpenFailure::Kind;
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a serial port");
    }
    struct Case {
        int port;
        QString device;  // empty: no variable, so no device is listed for the port
        Kind kind;
        const char* systemText;
    };
    const Case cases[] = {
        {5, QStringLiteral("/dev/no-such-serial-device"), Kind::NoDevice, nullptr},
        {99, QString(), Kind::NoDevice, nullptr},
        {5, plain, Kind::Other, "Inappropriate ioctl for device"},
        {5, QStringLiteral("/dev/null"), Kind::Other, "Inappropriate ioctl for device"},
    };
    MSComm comm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        if (!c.device.isEmpty())
            qputenv(QStringLiteral("K6_COM%1").arg(c.port).toLatin1(), c.device.toLocal8Bit());
        comm.setCommPort(c.port);
        EXPECT_FALSE(comm.setPortOpen(true));
        EXPECT_FALSE(comm.portOpen());
        EXPECT_EQ(comm.openFailure().kind, c.kind);
        if (c.systemText) {
            EXPECT_EQ(comm.openFailure().systemText, QString::fromUtf8(c.systemText));
        }
        EXPECT_FALSE(comm.errorString().isEmpty());
        qunsetenv(QStringLiteral("K6_COM%1").arg(c.port).toLatin1());
    }

    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("K6_COM5", pty.slaveName().toLocal8Bit());
    comm.setCommPort(5);
    EXPECT_TRUE(comm.setPortOpen(true)) << comm.errorString().toStdString();
    EXPECT_EQ(comm.openFailure().kind, Kind::None);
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
