#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

#include "q4/core/StringTable.h"
#include "q4/platform/QtTranslations.h"
#include "q4/platform/SerialPort.h"
#include "q4/tests/ScriptedDialogs.h"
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
    port.waitForBytesWritten(100);
    EXPECT_EQ(pty.readExactly(1, 1000), QByteArray("\x02", 1));
    pty.write(QByteArray("\x06", 1));
    EXPECT_TRUE(port.waitForReadyRead(1000));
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
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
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
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(OpenSerialPort(port, 3, QStringLiteral("9600,n,8,1"), &failure))
        << PortOpenFailureText(failure).toStdString();
    port.close();
    qunsetenv("Q4_COM3");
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
