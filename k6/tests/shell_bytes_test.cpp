// The bytes the program's own paths produce, pinned as SHA-256 digests: the image after start-up,
// New and Open, the data a Save writes to its file, and what a Write leaves in the radio. Digests rather than
// copies keep the fixtures small; a changed byte anywhere changes the digest. Any change of
// start-up order or of when windows are built must leave every digest as it is.

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>

#include <functional>

#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/shell/frmCommun.h"
#include "k6/tests/shell_fixture.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6::test {
namespace {

constexpr int kRadioPort = 15;

QByteArray Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
QByteArray Digest(const FlashBytes& image) {
    return Digest(
        QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())));
}
// A data file draws fresh code tables each time it is written, so what it holds is its decoded
// data.
QByteArray FileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    const std::optional<DatData> data = DecodeDatFile(f.readAll());
    if (!data) return "<no data file>";
    return Digest(
        QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size())));
}

class ShellBytesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startEnglishWithTemplate();
    }
    void TearDown() override {
        qunsetenv("K6_COM15");
        ShellFixture::TearDown();
    }

    // A data file whose two data areas hold `fill` byte by byte, written by the file writer
    // with the program's image left as it was.
    QString dataFile(const QString& name, const std::function<uint8_t()>& fill) {
        const FlashBytes kept = FlashImage();
        for (int a = kDatArea1First; a < kDatArea1First + kDatArea1Bytes; ++a) FlashImage()[a] = fill();
        for (int a = kDatArea2First; a < kDatArea2First + kDatArea2Bytes; ++a) FlashImage()[a] = fill();
        EXPECT_EQ(WriteDatFile(path(name)), DatFileResult::Ok);
        FlashImage() = kept;
        return path(name);
    }

    // Saves through the Save command's Yes and Save As, and returns the file's digest.
    QByteArray saveDigest(const QString& name) {
        dialogs.msgAnswers = {MsgResult::Yes};
        dialogs.fileAnswers = {path(name)};
        window->mnuFileSave->trigger();
        return FileDigest(path(name));
    }

    // Writes through the menu and the progress window's Write button into a fresh radio, and
    // returns the digest of the radio's whole memory afterwards.
    QByteArray writeDigest() {
        emu::RadioEmulator radio;
        if (!radio.start()) return "<no pty>";
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM15", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = kRadioPort;
        // The progress window's Write button is pressed once it shows; the window closes itself
        // when the write ends.
        dialogs.modalActions.push_back([](QDialog& d) {
            d.show();
            if (auto* commun = qobject_cast<frmCommun*>(&d)) commun->cmdWrite->click();
        });
        window->mnuWriteFre->trigger();
        EXPECT_TRUE(dialogs.modalActions.empty()) << "the progress window did not show";
        const QByteArray digest = Digest(radio.flash());
        radio.stop();
        qunsetenv("K6_COM15");
        return digest;
    }
};

TEST_F(ShellBytesTest, NewOpenSaveAndWriteKeepTheirBytes) {
    const QString allFf = dataFile(QStringLiteral("ff.NDat"), [] { return uint8_t{0xFF}; });
    QRandomGenerator random(39);
    const QString noise = dataFile(QStringLiteral("random.NDat"),
                                   [&random] { return static_cast<uint8_t>(random.bounded(256)); });
    const FlashBytes atStart = FlashImage();

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"start-up with the template", [] {}},
        {"New",
         [this] {
             dialogs.msgAnswers = {MsgResult::Yes};
             window->mnuFileNew->trigger();
         }},
        {"Open of an all-0xFF file", [&] { window->OpenFile(allFf); }},
        {"Open of a random file", [&] { window->OpenFile(noise); }},
        {"Open of the template", [this] { window->OpenFile(ProgramFile(kTemplateFileName)); }},
    };
    // Digests of: the image, the data the Save wrote, the radio's memory after the Write.
    const QByteArray expected[][3] = {
        {"6d2d32688387e88ec98a5536bfdc064ceb51649623087747e804057a70a9419d",
         "9be25eacc1f0aa4480fcbdfa438029670ef36498d8f92e63ad123320aa3853b4",
         "087c0fd0868ff8f6e5e991609dbc3abe9cfc4b7bc221cf94f12b4eb24ca5e229"},
        {"6d2d32688387e88ec98a5536bfdc064ceb51649623087747e804057a70a9419d",
         "9be25eacc1f0aa4480fcbdfa438029670ef36498d8f92e63ad123320aa3853b4",
         "087c0fd0868ff8f6e5e991609dbc3abe9cfc4b7bc221cf94f12b4eb24ca5e229"},
        {"a70235f66a8b41ec1f897a6bb50a658b2a610efe61848257a7a2fa76611cc10f",
         "f7d99584ba3347f90a3a086f1fe1c3247922b1707181702becb70a9dd536d15a",
         "5451b99c936bbfb546e762b1a200e2b5a603ac09b8e932a22e7881668ddfaa97"},
        {"43a56616d9dc43ac0aeb99cec944982bb9ad3ce45ca6a61a425583f05017e961",
         "604a2523f95402325f5b9b8d62d70d560d78ac36a7c84c1eb5bd4b8d6482457f",
         "ffb8e02b221bbb9596da260e3f8fc4d5853eb5795751a76bd083250d31b2c2f9"},
        {"6d2d32688387e88ec98a5536bfdc064ceb51649623087747e804057a70a9419d",
         "9be25eacc1f0aa4480fcbdfa438029670ef36498d8f92e63ad123320aa3853b4",
         "087c0fd0868ff8f6e5e991609dbc3abe9cfc4b7bc221cf94f12b4eb24ca5e229"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        FlashImage() = atStart;
        steps[i].second();
        dialogs.shownTexts.clear();
        EXPECT_FALSE(FlashChangedSinceSnapshot()) << "a load leaves the image as its snapshot";
        const QByteArray image = Digest(FlashImage());
        const QByteArray saved = saveDigest(QStringLiteral("saved%1.NDat").arg(i));
        const QByteArray written = writeDigest();
        // Only the Save command's own question was asked.
        EXPECT_EQ(dialogs.shownTexts.size(), 1) << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(image, expected[i][0]);
        EXPECT_EQ(saved, expected[i][1]);
        EXPECT_EQ(written, expected[i][2]);
    }
}

}  // namespace
}  // namespace k6::test
