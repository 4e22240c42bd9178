#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "k6/platform/Clock.h"
#include "k6/platform/MSComm.h"
#include "k6/platform/PortName.h"
#include "k6/platform/QtTranslations.h"
#include "k6/tests/Waits.h"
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

// The kind follows what was found of the device, not Qt's error code: a node that is no serial
// port is told as such whatever its rights, and a lock counts only where the rights are granted.
TEST(PortName, FailureKindFollowsWhatWasFoundOfTheDevice) {
    using Kind = PortOpenFailure::Kind;
    struct Case {
        const char* what;
        PortOpenFacts facts;
        Kind kind;
    };
    const Case cases[] = {
        {"gone", {.exists = false, .qtError = "No such file or directory"}, Kind::NoDevice},
        {"not a serial port",
         {.serialPort = false, .qtError = "Inappropriate ioctl for device"},
         Kind::NotSerialPort},
        {"not a serial port, no rights either",
         {.serialPort = false, .userHasAccess = false, .group = "dialout", .qtError = "Permission denied"},
         Kind::NotSerialPort},
        {"no rights", {.userHasAccess = false, .group = "dialout", .qtError = "x"}, Kind::NoAccess},
        {"no rights and a lock too",
         {.userHasAccess = false, .group = "dialout", .inUse = true, .qtError = "x"},
         Kind::NoAccess},
        {"held by another program",
         {.group = "root", .inUse = true, .qtError = "Permission error"},
         Kind::InUse},
        {"other", {.group = "dialout", .qtError = "Input/output error"}, Kind::Other},
    };
    for (const Case& c : cases) {
        const PortOpenFailure f = ClassifyPortOpenFailure(c.facts);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.systemText, c.facts.qtError) << c.what;
    }
}

// Joining the device's group is advised only where it would give the rights: the group may read
// and write the device, the user is not in it and does not own the device (the owner's rights
// stand before the group's). Joining root is never advised.
TEST(PortName, NoAccessAdvisesJoiningTheGroupOnlyWhenThatWouldHelp) {
    struct Case {
        const char* group;
        bool groupMayReadWrite;
        bool userInGroup;
        bool userOwnsDevice;
        const char* groupToJoin;  // empty: ask the administrator
    };
    const Case cases[] = {
        // group   rights  member owner  advice
        {"dialout", true, false, false, "dialout"},
        {"uucp", true, false, false, "uucp"},
        {"dialout", false, false, false, ""},  // mode 600: the group may not use it either
        {"dialout", true, true, false, ""},    // already a member
        {"dialout", false, true, false, ""},
        {"dialout", true, false, true, ""},  // the owner's rights are the ones that count
        {"root", true, false, false, ""},
        {"root", false, false, false, ""},
        {"root", true, true, false, ""},
        {"root", false, true, false, ""},
        {"", true, false, false, ""},  // group unknown
    };
    for (const Case& c : cases) {
        PortOpenFacts facts;
        facts.userHasAccess = false;
        facts.group = QString::fromUtf8(c.group);
        facts.groupMayReadWrite = c.groupMayReadWrite;
        facts.userInGroup = c.userInGroup;
        facts.userOwnsDevice = c.userOwnsDevice;
        const PortOpenFailure f = ClassifyPortOpenFailure(facts);
        SCOPED_TRACE(testing::Message() << "group '" << c.group << "', rights " << c.groupMayReadWrite
                                        << ", member " << c.userInGroup << ", owner " << c.userOwnsDevice);
        EXPECT_EQ(f.kind, PortOpenFailure::Kind::NoAccess);
        EXPECT_EQ(f.groupToJoin, QString::fromUtf8(c.groupToJoin));
    }
}

// The group's rights come from the device's mode bits (not the owner's or others'), ownership and
// membership from this process's user and groups.
TEST(PortName, InspectionReadsTheGroupRightsOwnerAndMembership) {
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("node"));
    {
        QFile f(node);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray path = QFile::encodeName(node);
    struct Case {
        mode_t mode;
        bool groupMayReadWrite;
    };
    const Case cases[] = {{0660, true},  {0060, true},  {0666, true},  {0600, false},
                          {0606, false}, {0640, false}, {0620, false}, {0000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        const PortOpenFacts facts = InspectPortOpenFailure(node, QStringLiteral("x"), false);
        EXPECT_TRUE(facts.exists);
        EXPECT_FALSE(facts.serialPort);
        EXPECT_EQ(facts.groupMayReadWrite, c.groupMayReadWrite);
        // A file this process made is its own, in its own group.
        EXPECT_TRUE(facts.userOwnsDevice);
        EXPECT_TRUE(facts.userInGroup);
    }
    // Only the superuser may give a file away, and take a supplementary group for a while.
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    std::vector<gid_t> kept(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    kept.resize(
        static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(kept.size()), kept.data()), 0)));
    ASSERT_EQ(std::count(kept.begin(), kept.end(), kNoGroup), 0);
    ASSERT_NE(::getegid(), kNoGroup);
    ASSERT_EQ(::chown(path.constData(), kNobody, kNoGroup), 0);
    PortOpenFacts facts = InspectPortOpenFailure(node, QStringLiteral("x"), false);
    EXPECT_FALSE(facts.userOwnsDevice);
    EXPECT_FALSE(facts.userInGroup);
    // A supplementary group counts as the user's own, as it does for the system.
    const gid_t supplementary[] = {kNoGroup};
    ASSERT_EQ(::setgroups(1, supplementary), 0);
    facts = InspectPortOpenFailure(node, QStringLiteral("x"), false);
    ASSERT_EQ(::setgroups(kept.size(), kept.data()), 0);
    EXPECT_TRUE(facts.userInGroup);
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
    ASSERT_TRUE(holder.waitForReadyRead(test::kWaitBoundMs)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    qputenv("K6_COM6", pty.slaveName().toLocal8Bit());
    MSComm comm;
    comm.setCommPort(6);
    EXPECT_FALSE(comm.setPortOpen(true));
    EXPECT_EQ(comm.openFailure().kind, PortOpenFailure::Kind::InUse);

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(test::kWaitBoundMs));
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
    EXPECT_EQ(pty.readExactly(4, test::kWaitBoundMs), QByteArray::fromHex("5a3100ff"));

    pty.write(QByteArray::fromHex("a513"));
    ASSERT_TRUE(test::Eventually([&] { return comm.inBufferCount() >= 2; }, test::kWaitBoundMs));
    EXPECT_EQ(comm.input(), QByteArray::fromHex("a513"));

    pty.write(QByteArray("junk"));
    ASSERT_TRUE(test::Eventually([&] { return comm.inBufferCount() == 4; }, test::kWaitBoundMs));
    comm.clearInBuffer();
    EXPECT_EQ(comm.inBufferCount(), 0);

    EXPECT_TRUE(comm.setPortOpen(false));
    EXPECT_FALSE(comm.portOpen());
    qunsetenv("K6_COM3");
}

// A device named but absent and a port number no device is listed for count as missing; a node
// that is no serial port (a plain file, a folder, the null device) is told as such, with the
// system's words kept; a later open of a present device clears the failure.
// Any program's open of the null device leaves Qt's lock file for a moment, so a lock found
// beside a node that is no terminal must not make it a port in use; beside a port it still does.
TEST(PortName, ALockBesideANodeThatIsNoTerminalLeavesItNoSerialPort) {
    using Kind = PortOpenFailure::Kind;
    QString lockDir;
    for (const char* dir : {"/var/lock", "/run/lock"}) {
        if (QFileInfo(QString::fromLatin1(dir)).isWritable()) {
            lockDir = QString::fromLatin1(dir);
            break;
        }
    }
    if (lockDir.isEmpty()) GTEST_SKIP() << "no lock folder this user may write";
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    const struct {
        QString device;
        QString lockName;
        Kind kind;
    } cases[] = {
        {QStringLiteral("/dev/null"), QStringLiteral("LCK..null"), Kind::NotSerialPort},
        {pty.slaveName(),
         QStringLiteral("LCK..") + pty.slaveName().mid(5).replace(QLatin1Char('/'), QLatin1Char('_')),
         Kind::InUse},
    };
    for (const auto& c : cases) {
        QLockFile held(lockDir + QLatin1Char('/') + c.lockName);
        ASSERT_TRUE(held.tryLock(0)) << c.lockName.toStdString();
        for (const bool qtPermissionError : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.device.toStdString() << ", permission error " << qtPermissionError);
            const PortOpenFacts facts =
                InspectPortOpenFailure(c.device, QStringLiteral("Permission denied"), qtPermissionError);
            EXPECT_EQ(ClassifyPortOpenFailure(facts).kind, c.kind);
        }
    }
}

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
        {5, plain, Kind::NotSerialPort, "Inappropriate ioctl for device"},
        {5, dir.path(), Kind::NotSerialPort, nullptr},
        // Its system text depends on whether another program's open holds its lock just now.
        {5, QStringLiteral("/dev/null"), Kind::NotSerialPort, nullptr},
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
