#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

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
    QString error;
    ASSERT_TRUE(OpenSerialPort(port, 2, QStringLiteral("9600,n,8,1"), &error)) << error.toStdString();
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
// stands behind the port; a port that opens says nothing of the kind.
TEST(Q4Serial, FailuresCarryAReason) {
    QSerialPort port;
    qputenv("Q4_COM4", "/dev/no-such-serial-device");
    for (int n : {4, 99}) {
        QString error;
        bool noDevice = false;
        EXPECT_FALSE(OpenSerialPort(port, n, QStringLiteral("9600,n,8,1"), &error, PortList(), &noDevice))
            << n;
        EXPECT_FALSE(error.isEmpty()) << n;
        EXPECT_TRUE(noDevice) << n;
    }
    qunsetenv("Q4_COM4");

    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    qputenv("Q4_COM4", pty.slaveName().toLocal8Bit());
    QString error;
    bool noDevice = true;
    EXPECT_TRUE(OpenSerialPort(port, 4, QStringLiteral("9600,n,8,1"), &error, PortList(), &noDevice))
        << error.toStdString();
    EXPECT_FALSE(noDevice);
    port.close();
    qunsetenv("Q4_COM4");
}

// The reason follows what was found of the device, not Qt's error code: joining a group is
// advised only when the user lacks the rights and the group is one a user may join.
TEST(Q4Serial, FailureTextFollowsWhatWasFoundOfTheDevice) {
    struct Case {
        const char* what;
        PortOpenFacts facts;
        const char* expected;
    };
    const QString dev = QStringLiteral("/dev/ttyS1");
    const Case cases[] = {
        {"no rights, group dialout",
         {true, false, "dialout", false, "x"},
         "No access to /dev/ttyS1: add your user to the group 'dialout' (sudo usermod -aG dialout $USER) and "
         "log in again."},
        {"no rights, group root",
         {true, false, "root", false, "x"},
         "No access to /dev/ttyS1: ask the administrator for read and write rights to it."},
        {"no rights, group unknown",
         {true, false, "", false, "x"},
         "No access to /dev/ttyS1: ask the administrator for read and write rights to it."},
        {"no rights and a lock too",
         {true, false, "dialout", true, "x"},
         "No access to /dev/ttyS1: add your user to the group 'dialout' (sudo usermod -aG dialout $USER) and "
         "log in again."},
        {"held by another program",
         {true, true, "root", true, "Permission error"},
         "/dev/ttyS1 is in use by another program: close that program or choose another port."},
        {"gone",
         {false, true, "", false, "No such file or directory"},
         "Cannot open /dev/ttyS1: no such device."},
        {"other",
         {true, true, "dialout", false, "Input/output error"},
         "Cannot open /dev/ttyS1: Input/output error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortOpenFailureText(dev, c.facts), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(PortWithDevice(2, QStringLiteral("/dev/ttyS1")), QStringLiteral("COM2 (/dev/ttyS1)"));
    EXPECT_EQ(PortWithDevice(2, QStringLiteral("COM2")), QStringLiteral("COM2"));
    EXPECT_EQ(PortWithDevice(4, QString()), QStringLiteral("COM4"));
}

// A port another program holds is told as in use, with no group advice; once released it opens.
TEST(Q4Serial, PortHeldByAnotherProgramIsToldAsInUse) {
    sim::PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    QProcess holder;
    holder.start(QStringLiteral(SIM_PORTHOLDER), {pty.slaveName()});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    qputenv("Q4_COM3", pty.slaveName().toLocal8Bit());
    QSerialPort port;
    QString error;
    bool noDevice = true;
    EXPECT_FALSE(OpenSerialPort(port, 3, QStringLiteral("9600,n,8,1"), &error, PortList(), &noDevice));
    EXPECT_EQ(error, pty.slaveName() + QStringLiteral(" is in use by another program: close that program or "
                                                      "choose another port."));
    EXPECT_FALSE(noDevice);

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(OpenSerialPort(port, 3, QStringLiteral("9600,n,8,1"), &error)) << error.toStdString();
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
