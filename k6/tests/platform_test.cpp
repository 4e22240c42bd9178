#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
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

TEST(PortName, PermissionFailureNamesTheGroup) {
    const QString text = PortOpenFailureText(QStringLiteral("/dev/null"), QStringLiteral("denied"), true);
    EXPECT_TRUE(text.contains(QStringLiteral("group"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/dev/null")));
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

TEST(MSCommOverPty, MissingDeviceFailsWithAReason) {
    qputenv("K6_COM5", "/dev/no-such-serial-device");
    MSComm comm;
    comm.setCommPort(5);
    EXPECT_FALSE(comm.setPortOpen(true));
    EXPECT_FALSE(comm.errorString().isEmpty());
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
