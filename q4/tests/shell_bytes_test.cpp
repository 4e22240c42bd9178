// The bytes the program's own paths produce, pinned as SHA-256 digests: the image after start-up,
// New and Open, the file a Save writes, and what a Write leaves in the radio. Digests rather than
// copies keep the fixtures small; a changed byte anywhere changes the digest. Any change of
// start-up order or of when windows are built must leave every digest as it is.

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <functional>

#include "q4/core/AppState.h"
#include "q4/core/CloneMachine.h"
#include "q4/core/Eliminator.h"
#include "q4/core/RadioImageFile.h"
#include "q4/tests/CommandsWindowFixture.h"
#include "q4/tests/EmulatorFixture.h"
#include "sim/q4radio/Q4Radio.h"

namespace q4::test {
namespace {

constexpr int kRadioPort = 3;

QByteArray Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
QByteArray Digest(const ImageBytes& image) {
    return Digest(
        QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())));
}

class ShellBytesTest : public CommandsWindowTest {
protected:
    void TearDown() override {
        qunsetenv("Q4_COM3");
        CommandsWindowTest::TearDown();
    }
    QString path(const QString& name) const { return files.filePath(name); }

    // A data file holding `fill` byte by byte, written as the file writer writes one.
    QString dataFile(const QString& name, const std::function<uint8_t()>& fill) {
        ImageBytes image{};
        for (uint8_t& b : image) b = fill();
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EliminatorEncode(BuildRadioImageFile(image)).value_or(QByteArray()));
        return path(name);
    }
    QByteArray saveDigest(const QString& name) {
        dialogs.fileAnswers.push_back(path(name));
        EXPECT_TRUE(window->mnuFile_SaveAs_Click());
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? Digest(f.readAll()) : QByteArray("<unreadable>");
    }
    // The write transfer into a radio filled with a fixed pattern, of the image's model and UHF
    // limits so that it takes the write; the digest of its memory after.
    QByteArray writeDigest() {
        sim::Q4Radio radio;
        if (!radio.start()) return "<no pty>";
        QByteArray memory(sim::Q4Radio::kMemorySize, '\0');
        for (int a = 0; a < memory.size(); ++a) memory[a] = static_cast<char>((a * 7 + a / 251) & 0xFF);
        for (int a = kBandLimitRecord; a < kBandLimitRecord + 8; ++a)
            memory[a] = static_cast<char>(RadioImage()[a]);
        radio.setMemory(0, memory);
        radio.setModel(static_cast<char>(ModelCode()));
        qputenv("Q4_COM3", radio.portName().toLocal8Bit());
        ComPortNumber() = kRadioPort;
        CloneMachine machine;
        machine.direction = TransferDirection::Write;
        QSignalSpy done(&machine, &CloneMachine::finished);
        machine.TransferDatas();
        if (!AwaitTransfer(radio, [&done] { return !done.isEmpty(); })) return "<no end>";
        EXPECT_TRUE(done.first().first().toBool()) << "the radio took the write";
        const QByteArray digest = Digest(radio.memory());
        qunsetenv("Q4_COM3");
        return digest;
    }

    QTemporaryDir files;
};

TEST_F(ShellBytesTest, NewOpenSaveAndWriteKeepTheirBytes) {
    const QString allFf = dataFile(QStringLiteral("ff.dat"), [] { return uint8_t{0xFF}; });
    QRandomGenerator random(39);
    const QString noise = dataFile(QStringLiteral("random.dat"),
                                   [&random] { return static_cast<uint8_t>(random.bounded(256)); });

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"start-up", [] {}},
        {"New",
         [this] {
             dialogs.msgAnswers.push_back(MsgResult::Ok);
             window->mnuFile_New->trigger();
         }},
        {"Open of an all-0xFF file",
         [&] {
             dialogs.fileAnswers.push_back(allFf);
             window->mnuFile_Open->trigger();
         }},
        {"Open of a random file",
         [&] {
             dialogs.fileAnswers.push_back(noise);
             window->mnuFile_Open->trigger();
         }},
    };
    // Digests of: the image, the file the Save wrote, the radio's memory after the Write.
    const QByteArray expected[][3] = {
        {"f1d7f34e923cb5fb91f4b4fe7199b3dee85f8f629712df9852df8eb201c69ab8",
         "5165fbe60a751eacd298a0e11c224510f631030a4d0473ccde1de999358be3eb",
         "b24601588a0591cc5a37ebfc1a3b586e4aafcebc6388609f3ade51099f250166"},
        {"f1d7f34e923cb5fb91f4b4fe7199b3dee85f8f629712df9852df8eb201c69ab8",
         "5165fbe60a751eacd298a0e11c224510f631030a4d0473ccde1de999358be3eb",
         "b24601588a0591cc5a37ebfc1a3b586e4aafcebc6388609f3ade51099f250166"},
        {"0fbba07a833d4dcfc7024eaf313661a0ba8f80a05c6d29b8801c612e10e60dee",
         "e34894ebe07b56e611aab5e405fe7478f0b5ccf13127b5eab499dafbee825df5",
         "a85dd36b21027d189427c909007a59398723c0c908bf4f5f54d2477cbe23179f"},
        {"d3d6135b697098472fd4a3662dc978f38f60d50ab592eddca439ceaac026f8c2",
         "c5bb74aade9165781856df713a4f5c7b9e5d8bb424e7582aa8037d53c6ec7dfa",
         "5146e3c3c16ec816fbf90f764aee5b11cdf941c6c0b2b118fe54e807b4f814c4"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        const QByteArray image = Digest(RadioImage());
        const QByteArray saved = saveDigest(QStringLiteral("saved%1.dat").arg(i));
        const QByteArray written = writeDigest();
        EXPECT_EQ(image, expected[i][0]);
        EXPECT_EQ(saved, expected[i][1]);
        EXPECT_EQ(written, expected[i][2]);
    }
}

}  // namespace
}  // namespace q4::test
