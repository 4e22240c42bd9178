/*
 * Feeds random bytes to the link engine and to the settings reader, with fixed seeds so that a run
 * can be repeated. The first test lets a fake serial peer answer with noise or damaged replies and
 * checks the error flag and the flash image. The second writes random settings text to a temporary
 * file, reads it, then checks that a write into it still reads back.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/platform/IniFile.h"
#include "k6/tests/link_fakes.h"

namespace k6 {
namespace {

using test::FakeComm;

// The bound is exclusive, so the length runs from 0 to maxLen, and an empty array is a possible
// result.
QByteArray Random(QRandomGenerator& rng, int maxLen) {
    QByteArray b(static_cast<int>(rng.bounded(maxLen + 1)), '\0');
    for (char& c : b) c = static_cast<char>(rng.bounded(256));
    return b;
}

// Random and mangled replies never crash the engine, never pass a wrong head, and never write
// a page whose check fails.
TEST(LinkFuzz, RepliesOnTheWire) {
    QRandomGenerator rng(20261216);
    test::LinkBench b;
    InitComCode();
    BuildPageScrTables();
    const QByteArray helloReply = QByteArray::fromHex("5a1347929c24");
    for (int round = 0; round < 300; ++round) {
        ResetLinkState();
        QByteArray reply = round % 2 ? Random(rng, 40) : helloReply;
        // The XOR value lies between 1 and 255, never 0, so exactly one byte of the good reply is
        // sure to change.
        if (round % 2 == 0)
            reply[static_cast<int>(rng.bounded(reply.size()))] ^= static_cast<char>(1 + rng.bounded(255));
        // The reply and the generator are captured by reference; bytes arrive 0 to 49 ms after the
        // send on the fake clock.
        b.comm.peer = [&](const QByteArray&, qint64 now) {
            return std::vector<FakeComm::Arrival>{{now + rng.bounded(50), reply}};
        };
        ConvComCode(ComCode().TxCodeTable[0] + ComCode().RxCodeTable[0] + QStringLiteral("EN"));
        ProtocolCom();
        // Noise could by chance begin with the right head, so the expected flag is worked out from
        // the reply itself.
        EXPECT_EQ(Link().ComErr, reply.startsWith(helloReply) ? kFalse : kTrue)
            << reply.toHex().toStdString();
    }

    // Page reads whose bodies are damaged: the page is refused and FlashImage keeps its bytes.
    ResetImages();
    b.host.ticked[50] = true;
    int frame = 0;
    b.comm.peer = [&](const QByteArray& sent, qint64 now) {
        ++frame;
        // Each frame gets a correct reply head, made by swapping the halves of bytes 1 to 5, so
        // the exchange gets as far as the page body.
        QByteArray r = QByteArray::fromHex("5a");
        for (int i = 1; i < 6; ++i) {
            const uint8_t x = static_cast<uint8_t>(sent[i]);
            r.append(static_cast<char>((x << 4) | (x >> 4)));
        }
        // A page read is answered with the four request bytes echoed, then exactly 1027 bytes: a
        // random run padded with zeros.
        if (static_cast<uint8_t>(sent[1]) == kCmdReadDataPage)
            r += sent.mid(6, 4) + Random(rng, 1027).leftJustified(1027, '\0');
        return std::vector<FakeComm::Arrival>{{now + 5, r}};
    };
    ComReadFlash();
    EXPECT_EQ(Link().ComErr, kTrue);
    // The page is expected to be zero from the reset above, so a nonzero byte here would mean a
    // damaged body was stored.
    EXPECT_TRUE(std::all_of(FlashImage().begin() + 50 * 1024, FlashImage().begin() + 51 * 1024,
                            [](uint8_t v) { return v == 0; }));
}

// Random settings files read without a crash; numbers come back as a number or the default.
TEST(LinkFuzz, SettingsFiles) {
    QRandomGenerator rng(1216);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tovrand.def"));
    const QByteArray pieces[] = {"[Config]", "\r\n", "\n", "COM=",         "=", "[", "]",
                                 " ",        ";",    "12", "\xE5\xAE\x8B", "\0"};
    for (int round = 0; round < 300; ++round) {
        QByteArray text;
        const int n = static_cast<int>(rng.bounded(30));
        // Three picks in four take a piece of settings syntax and the rest up to 6 random bytes,
        // so sections and keys do form amid the noise.
        for (int i = 0; i < n; ++i)
            text +=
                rng.bounded(4) ? pieces[rng.bounded(static_cast<int>(std::size(pieces)))] : Random(rng, 6);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        // The number depends on the random text, so it is not checked; the call just has to
        // return.
        const qint32 com =
            ReadProfileNumber(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("1"), 8, path);
        (void)com;
        ASSERT_TRUE(
            WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("7"), path));
        EXPECT_EQ(
            ReadProfileNumber(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("1"), 8, path),
            7)
            << text.toHex().toStdString();
    }
}

}  // namespace
}  // namespace k6
