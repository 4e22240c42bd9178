#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "q4/core/StringTable.h"
#include "q4/platform/QtTranslations.h"
#include "q4/platform/SerialPort.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/Waits.h"
#include "sim/pty/PtyPair.h"

namespace q4 {
namespace {

TEST(Q4Serial, EnvironmentNamesTheDeviceAndThePortCarriesBytes) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("Q4_COM2", pty.slaveName().toLocal8Bit());
    EXPECT_EQ(PortDeviceName(2), pty.slaveName());

    QSerialPort port;
    PortOpenFacts failure;
    ASSERT_TRUE(OpenSerialPort(port, 2, QStringLiteral("9600,n,8,1"), &failure))
        << PortOpenFailureText(failure).toStdString();
    EXPECT_EQ(port.baudRate(), 9600);
    EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);
    port.write(QByteArray("\x02", 1));
    ASSERT_TRUE(port.waitForBytesWritten(test::kEventLimitMs));
    EXPECT_EQ(pty.readExactly(1, test::kEventLimitMs), QByteArray("\x02", 1));
    pty.write(QByteArray("\x06", 1));
    EXPECT_TRUE(port.waitForReadyRead(test::kEventLimitMs));
    EXPECT_EQ(port.readAll(), QByteArray("\x06", 1));
    qunsetenv("Q4_COM2");
}

// A sweep shares one listing, taken here or on another thread: each number must still name the
// device a lone lookup names, and a variable set after the listing was taken still wins.
TEST(Q4Serial, OneListingNamesEachPortAsALoneLookupDoes) {
    for (int n = 0; n <= 6; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
    for (const bool background : {false, true}) {
        const PortList ports = background ? PortList::ListedInBackground() : PortList();
        for (int n = 0; n <= 6; ++n) EXPECT_EQ(ports.deviceName(n), PortDeviceName(n)) << "port " << n;
        qputenv("Q4_COM3", "/dev/some-test-device");
        EXPECT_EQ(ports.deviceName(3), QStringLiteral("/dev/some-test-device"));
        qunsetenv("Q4_COM3");
        EXPECT_EQ(ports.deviceName(3), PortDeviceName(3));
    }
}

// A device named but absent, and a port number no device is listed for, both say that no device
// stands behind the port and name the port with its device; a port that opens tells nothing.
TEST(Q4Serial, FailuresCarryWhatWasFoundOfThePort) {
    QSerialPort port;
    qputenv("Q4_COM4", "/dev/no-such-serial-device");
    const struct {
        int n;
        const char* named;
    } absent[] = {{4, "COM4 (/dev/no-such-serial-device)"}, {99, "COM99"}};
    for (const auto& c : absent) {
        PortOpenFacts failure;
        EXPECT_FALSE(OpenSerialPort(port, c.n, QStringLiteral("9600,n,8,1"), &failure)) << c.n;
        EXPECT_FALSE(failure.exists) << c.n;
        EXPECT_EQ(failure.port, QString::fromLatin1(c.named));
    }
    qunsetenv("Q4_COM4");

    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("Q4_COM4", pty.slaveName().toLocal8Bit());
    PortOpenFacts failure;
    failure.port = QStringLiteral("untouched");
    EXPECT_TRUE(OpenSerialPort(port, 4, QStringLiteral("9600,n,8,1"), &failure));
    EXPECT_EQ(failure.port, QStringLiteral("untouched"));
    port.close();
    qunsetenv("Q4_COM4");
}

// A real port that will not take the settings asked of it (a pseudo-terminal keeps no parity) is
// left closed and told as a refused setting with what to do, in each language.
TEST(Q4Serial, RefusedSettingIsToldWithWhatToDoInEachLanguage) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("Q4_COM5", pty.slaveName().toLocal8Bit());
    QSerialPort port;
    PortOpenFacts failure;
    EXPECT_FALSE(OpenSerialPort(port, 5, QStringLiteral("9600,E,8,1"), &failure));
    EXPECT_FALSE(port.isOpen());
    const QString named = QStringLiteral("COM5 (%1)").arg(pty.slaveName());
    const std::pair<int, const char*> cases[] = {
        {0, "Cannot apply \"9600,E,8,1\" to %1: choose another port."},
        {1, "无法将设置“9600,E,8,1”应用于%1：请选择其他端口。"},
    };
    for (const auto& [language, told] : cases) {
        SetLanguageIndex(language);
        EXPECT_EQ(PortOpenFailureText(failure).toStdString(),
                  QString::fromUtf8(told).arg(named).toStdString())
            << "language " << language;
    }
    SetLanguageIndex(0);
    qunsetenv("Q4_COM5");
}

TEST(Q4Serial, PortWithDeviceNamesBothUnlessTheyAreOne) {
    EXPECT_EQ(PortWithDevice(2, QStringLiteral("/dev/ttyS1")), QStringLiteral("COM2 (/dev/ttyS1)"));
    EXPECT_EQ(PortWithDevice(2, QStringLiteral("COM2")), QStringLiteral("COM2"));
    EXPECT_EQ(PortWithDevice(4, QString()), QStringLiteral("COM4"));
}

// A port another program holds is found in use; once released it opens.
TEST(Q4Serial, PortHeldByAnotherProgramIsFoundInUse) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    QProcess holder;
    holder.start(QStringLiteral(SIM_PORTHOLDER), {pty.slaveName()});
    ASSERT_TRUE(holder.waitForReadyRead(test::kEventLimitMs)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    qputenv("Q4_COM3", pty.slaveName().toLocal8Bit());
    QSerialPort port;
    PortOpenFacts failure;
    EXPECT_FALSE(OpenSerialPort(port, 3, QStringLiteral("9600,n,8,1"), &failure));
    EXPECT_TRUE(failure.exists);
    EXPECT_TRUE(failure.userHasAccess);
    EXPECT_TRUE(failure.inUse);
    EXPECT_EQ(failure.port, QStringLiteral("COM3 (%1)").arg(pty.slaveName()));

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(test::kEventLimitMs));
    EXPECT_TRUE(OpenSerialPort(port, 3, QStringLiteral("9600,n,8,1"), &failure))
        << PortOpenFailureText(failure).toStdString();
    port.close();
    qunsetenv("Q4_COM3");
}

// A device that would not open is a serial port only when it is a terminal: a plain file, a
// folder and the null device are none, whatever words the open failed with.
TEST(Q4Serial, OnlyATerminalIsFoundASerialPort) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString plain = scratch.filePath(QStringLiteral("ttyUSB0"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    const struct {
        const char* what;
        QString device;
        bool serialPort;
    } cases[] = {
        {"plain file", plain, false},
        {"folder", scratch.path(), false},
        {"null device", QStringLiteral("/dev/null"), false},
        {"pseudo-terminal", pty.slaveName(), true},
    };
    for (const auto& c : cases) {
        const PortOpenFacts facts =
            InspectPortOpenFailure(c.device, QStringLiteral("Inappropriate ioctl for device"), false);
        EXPECT_TRUE(facts.exists) << c.what;
        EXPECT_EQ(facts.serialPort, c.serialPort) << c.what;
    }
}

// Any program's open of the null device leaves Qt's lock file for a moment, so a lock found
// beside a node that is no terminal must not make it a port in use; beside a port it still does.
TEST(Q4Serial, ALockBesideANodeThatIsNoTerminalLeavesItNoSerialPort) {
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
        bool serialPort, inUse;
    } cases[] = {
        {QStringLiteral("/dev/null"), QStringLiteral("LCK..null"), false, false},
        {pty.slaveName(),
         QStringLiteral("LCK..") + pty.slaveName().mid(5).replace(QLatin1Char('/'), QLatin1Char('_')), true,
         true},
    };
    for (const auto& c : cases) {
        QLockFile held(lockDir + QLatin1Char('/') + c.lockName);
        ASSERT_TRUE(held.tryLock(0)) << c.lockName.toStdString();
        for (const bool qtPermissionError : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.device.toStdString() << ", permission error " << qtPermissionError);
            PortOpenFacts facts =
                InspectPortOpenFailure(c.device, QStringLiteral("Permission denied"), qtPermissionError);
            EXPECT_EQ(facts.serialPort, c.serialPort);
            EXPECT_EQ(facts.inUse, c.inUse);
            facts.port = QStringLiteral("COM1 (%1)").arg(c.device);
            EXPECT_EQ(PortOpenFailureText(facts).contains(QLatin1String("is not a serial port")),
                      !c.serialPort)
                << PortOpenFailureText(facts).toStdString();
        }
    }
}

// Whether joining the device's group would help comes from the device's mode bits and the
// user's own and other groups.
TEST(Q4Serial, TheGroupsRightsAndTheUsersGroupsAreFound) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    const QByteArray path = QFile::encodeName(pty.slaveName());
    const auto inspect = [&] { return InspectPortOpenFailure(pty.slaveName(), QString(), false); };

    const struct {
        mode_t mode;
        bool groupMayReadWrite;
    } modes[] = {{0660, true},  {0060, true},  {0666, true}, {0600, false},
                 {0640, false}, {0620, false}, {0606, false}};
    for (const auto& m : modes) {
        ASSERT_EQ(::chmod(path.constData(), m.mode), 0);
        EXPECT_EQ(inspect().groupMayReadWrite, m.groupMayReadWrite) << std::oct << m.mode;
    }
    ASSERT_EQ(::chmod(path.constData(), 0600), 0);

    // The pty is the user's own; root can hand it to another owner.
    EXPECT_TRUE(inspect().userOwnsDevice);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.constData(), 65534, gid_t(-1)), 0);
        EXPECT_FALSE(inspect().userOwnsDevice);
        ASSERT_EQ(::chown(path.constData(), 0, gid_t(-1)), 0);
    }

    // The user's own group.
    ASSERT_EQ(::chown(path.constData(), gid_t(-1), ::getegid()), 0);
    EXPECT_TRUE(inspect().userInGroup);
    EXPECT_EQ(inspect().group, QFileInfo(pty.slaveName()).group());

    // One of the user's other groups, and one the user is not in: root takes the former on for
    // the test and may hand the device to the latter; another user needs them arranged already.
    std::vector<gid_t> saved(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    saved.resize(static_cast<std::size_t>(std::max(::getgroups(int(saved.size()), saved.data()), 0)));
    const auto isMember = [](gid_t g, const std::vector<gid_t>& groups) {
        return g == ::getegid() || std::find(groups.begin(), groups.end(), g) != groups.end();
    };
    const bool root = ::geteuid() == 0;
    gid_t other = ::getegid(), stranger = gid_t(-1);
    for (gid_t g : saved)
        if (g != ::getegid()) other = g;
    for (gid_t g = 60000; g < 60100 && stranger == gid_t(-1); ++g)
        if (!isMember(g, saved)) stranger = g;
    if (root && other == ::getegid()) {
        std::vector<gid_t> more = saved;
        other = stranger + 1;
        more.push_back(other);
        ASSERT_EQ(::setgroups(more.size(), more.data()), 0);
    }
    if (other != ::getegid()) {
        ASSERT_EQ(::chown(path.constData(), gid_t(-1), other), 0);
        EXPECT_TRUE(inspect().userInGroup) << "group " << other;
    }
    if (root) {
        ASSERT_EQ(::chown(path.constData(), gid_t(-1), stranger), 0);
        EXPECT_FALSE(inspect().userInGroup) << "group " << stranger;
        ASSERT_EQ(::setgroups(saved.size(), saved.data()), 0);
    }
    if (!root && other == ::getegid()) GTEST_SKIP() << "the user has no other group to hand the device to";
}

TEST(Q4Dialogs, ScriptedAnswersReplaceTheModalBoxes) {
    test::ScriptedDialogs dialogs;
    dialogs.msgAnswers.push_back(MsgResult::Yes);
    EXPECT_EQ(
        MsgBox(QStringLiteral("Save?"), MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Q4")),
        MsgResult::Yes);
    EXPECT_EQ(
        MsgBox(QStringLiteral("Again?"), MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Q4")),
        MsgResult::Cancel);
    EXPECT_EQ(dialogs.shownTexts, (QStringList{QStringLiteral("Save?"), QStringLiteral("Again?")}));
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

}  // namespace q4
