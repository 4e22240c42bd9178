/*
 * Drives the software window and its converter against a temporary settings file, a random flash
 * image and scripted dialogs. Opening the window reads the stored choices and may load a version,
 * so a test puts its settings, tables and registrations in place before the first FrmFlashSoft()
 * call. It then acts through the window's own controls and checks the flash image, the version
 * tables, the settings or the converter's output. The random image shows which bytes a step
 * replaced. The converter is also called directly, with files that are short, wrong or randomly
 * damaged.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/platform/IniFile.h"
#include "k6/service/CarriedSoft.h"
#include "k6/service/IntelHex.h"
#include "k6/service/SoftConvert.h"
#include "k6/service/frmFlashSoft.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/tests/ImageBytes.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/TestRandom.h"
#include "k6/tests/link_fakes.h"
#include "k6/tests/soft_fixtures.h"

namespace k6 {
namespace {

using test::ImageBytes;
using test::RandomBytes;

// A file that cannot be opened reads as empty, so a caller that compares with expected content
// fails on a missing output as well.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Catches what the converter hands to the desktop's default opener.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt finds this slot by the name string given to setUrlHandler, so a rename has to be made in
    // both places or the opened address is no longer caught.
    void open(const QUrl& url) { urls << url; }
};

class FlashSoftWindow : public ::testing::Test {
protected:
    // The tables, the settings path, the flash image and the URL handler are shared by the whole
    // process, so they are set afresh for each test. The tables are cleared before they are
    // filled, which drops rows that an earlier test set by hand.
    void SetUp() override {
        ClearSoftVersionTables();
        InitSoftVersionTable();
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        prior = RandomBytes(kFlashSize);
        std::copy(prior.begin(), prior.end(), FlashImage().begin());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    }
    // The handler goes first because it points at the opener member, which dies with the fixture.
    // The state reset then takes the window down while the dialogs, the host and the settings
    // folder still exist.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        State().reset();
        ClearSoftVersionTables();
    }
    // Call it before the window is opened, since the stored choice is picked up at that point.
    void setSoft(const char* key, const char* value) {
        WriteProfileString(QStringLiteral("Soft"), QLatin1String(key), QLatin1String(value),
                           SettingsFilePath());
    }
    QString soft(const char* key) {
        return IniReadString(SettingsFilePath(), QStringLiteral("Soft"), QLatin1String(key),
                             QStringLiteral("<none>"));
    }
    // The stand-in as the window loads it: its software area over the prior image.
    QByteArray standInCodeArea() {
        // The limit 0xC7FF is the last address taken, which gives 0xC800 bytes. This array starts
        // as zeros while the window loads over random bytes, so a match between the two shows that
        // no old byte is left below 0xC800.
        FlashBytes staged{};
        EXPECT_TRUE(StageHexLines(CarriedSoftLines(102, 10).value(), ImageView(staged), 0xC7FF).ok());
        return QByteArray(reinterpret_cast<const char*>(staged.data()), 0xC800);
    }
    // Registers version 11 of code 102: the stand-in with its boot area changed at `bootDiff`
    // (or not at all for -1) and its ID record saying version 11.
    void carryVersion11(int bootDiff) {
        // Call it after the tables are filled, because clearing them would drop the row set at the
        // end. A failed ASSERT leaves this helper but not the test that called it.
        FlashBytes image{};
        ASSERT_TRUE(StageHexLines(CarriedSoftLines(102, 10).value(), ImageView(image), 0xFFFF).ok());
        QByteArray bytes(reinterpret_cast<const char*>(image.data()), kFlashSize);
        // XOR with 0x5A changes the byte whatever its value, so the difference is certain. The
        // position must lie outside 0x1C20 to 0x1C24, which the next step overwrites with the ID.
        if (bootDiff >= 0) bytes[bootDiff] = static_cast<char>(bytes[bootDiff] ^ 0x5A);
        bytes.replace(0x1C20, 5, QByteArray::fromHex("1136071166"));
        const QString path = dir.filePath(QStringLiteral("v11.hex"));
        ASSERT_TRUE(test::WriteHexFile(path, test::HexRecordsOf(bytes, {{0, 0xC7FF}}, 16)));
        RegisterCarriedSoft(102, 11, path);
        // Version 10 sits in row 2, so row 3 makes version 11 the last and newest entry. The file
        // registration and both table rows are needed together: the tables list the version and
        // its ID, the registration supplies its lines.
        SetSoftVersionTable(102, 3, QStringLiteral("11"));
        SetSoftIdTable(102, 3, QStringLiteral("1136071166"));
    }
    QStringList versions(const frmFlashSoft& w) {
        QStringList out;
        for (int k = 0; k < w.cboSoftVer->count(); ++k) out << w.cboSoftVer->itemText(k);
        return out;
    }

    QTemporaryDir dir;
    QByteArray prior;
    test::ScriptedDialogs dialogs;
    // The host is built from this object, so it has to be declared first; members are constructed
    // in the order of declaration.
    MSComm comm;
    test::FakeHost host{comm};
    UrlCatcher opener;
};

TEST_F(FlashSoftWindow, FirstStartSelectsEntryZeroAndLoadsNothing) {
    frmFlashSoft& w = FrmFlashSoft();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("软件"));
    // Entries run from 0 to 125, so the list index is the code itself and code 102 is found at
    // index 102.
    ASSERT_EQ(w.cboModelSelect->count(), 126);
    EXPECT_EQ(w.cboModelSelect->currentIndex(), 0);
    EXPECT_EQ(w.cboModelSelect->itemText(0), QStringLiteral("0--未分配"));
    EXPECT_EQ(w.cboModelSelect->itemText(99), QStringLiteral("99--未分配"));
    EXPECT_EQ(w.cboModelSelect->itemText(101), QString());
    EXPECT_EQ(w.cboModelSelect->itemText(102), QStringLiteral("K6"));
    EXPECT_EQ(w.cboSoftVer->count(), 0);
    EXPECT_EQ(ImageBytes(0, kFlashSize), prior);
    // Merely opening the window must not store a choice.
    EXPECT_EQ(soft("ModelSelect"), QStringLiteral("<none>"));
}

TEST_F(FlashSoftWindow, StoredModelLoadsItsNewestVersionIntoTheSoftwareAreaOnly) {
    setSoft("ModelSelect", "102");
    frmFlashSoft& w = FrmFlashSoft();
    EXPECT_EQ(versions(w), QStringList{QStringLiteral("10")});
    EXPECT_EQ(w.cboSoftVer->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w.txtSoftSpecial->text(), QStringLiteral("1036066866"));
    EXPECT_EQ(ImageBytes(0, 0xC800), standInCodeArea());
    EXPECT_EQ(ImageBytes(0xC800, 0x3800), prior.mid(0xC800)) << "unsaved data pages stay";
    // The full set of lines is kept, including the records above 0xC7FF that are not put into the
    // image.
    EXPECT_EQ(HexLines().size(), 3735);
}

TEST_F(FlashSoftWindow, ModelEntriesWithoutSoftwareChangeNothing) {
    setSoft("ModelSelect", "102");
    frmFlashSoft& w = FrmFlashSoft();
    const QByteArray loaded = ImageBytes(0, kFlashSize);
    for (int entry : {101, 5}) {
        SCOPED_TRACE(entry);
        w.cboModelSelect->setCurrentIndex(entry);
        // Qt sends activated when a user picks an entry, not when setCurrentIndex is called, so
        // the test has to send it itself.
        emit w.cboModelSelect->activated(entry);
        EXPECT_EQ(soft("ModelSelect"), QStringLiteral("102"));
        EXPECT_EQ(versions(w), QStringList{QStringLiteral("10")});
        EXPECT_EQ(ImageBytes(0, kFlashSize), loaded);
    }
}

TEST_F(FlashSoftWindow, StoredIndexBeyondTheListsLeavesThemWithoutSelection) {
    // The last model entry is 125, so 126 is the first index past the end. The window has to open
    // without a selection and without loading a version.
    setSoft("ModelSelect", "126");
    setSoft("SoftFileAddr", "7");
    frmFlashSoft& w = FrmFlashSoft();
    EXPECT_EQ(w.cboModelSelect->currentIndex(), -1);
    EXPECT_EQ(w.cboSoftFileAddr->currentIndex(), -1);
    EXPECT_EQ(ImageBytes(0, kFlashSize), prior);
}

TEST_F(FlashSoftWindow, WriteSelectedVersionBoxMakesTheSelectionTheNewest) {
    setSoft("ModelSelect", "102");
    carryVersion11(-1);
    frmFlashSoft& w = FrmFlashSoft();
    EXPECT_EQ(versions(w), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(w.txtSoftSpecial->text(), QStringLiteral("1136071166"));

    // Picks version 10 although 11 is the newest, so that the check box has an older choice to act
    // on.
    w.cboSoftVer->setCurrentIndex(0);
    emit w.cboSoftVer->activated(0);
    EXPECT_EQ(w.txtSoftSpecial->text(), QStringLiteral("1036066866"));
    // Version 10 is already in the image at this point. Zeroing the software area makes sure that
    // the match after the click comes from a new load.
    std::fill_n(FlashImage().begin(), 0xC800, uint8_t{0});

    w.chkWrSelectSoftVer->click();
    ASSERT_EQ(InstalledSoftVersionWindow(), &w);
    EXPECT_TRUE(InstalledSoftVersionWindow()->wrSelectSoftVer());
    EXPECT_EQ(versions(w), QStringList{QStringLiteral("10")});
    EXPECT_TRUE(SoftVersionTable(102, 3).isEmpty());
    EXPECT_EQ(ImageBytes(0, 0xC800), standInCodeArea()) << "reloaded";

    // Clearing the box fills the tables from the registered rows again. Version 11 does not come
    // back, because its row was set by hand for this test.
    w.chkWrSelectSoftVer->click();
    EXPECT_EQ(SoftVersionTable(102, 2), QStringLiteral("10")) << "registered rows back";
    EXPECT_EQ(versions(w), QStringList{QStringLiteral("10")});
    EXPECT_EQ(ImageBytes(0xC800, 0x3800), prior.mid(0xC800));
}

TEST_F(FlashSoftWindow, IsTheWriteFlowsSoftwareWindowOnlyWhileItLives) {
    carryVersion11(-1);
    frmFlashSoft& w = FrmFlashSoft();
    ASSERT_EQ(InstalledSoftVersionWindow(), &w);
    EXPECT_FALSE(InstalledSoftVersionWindow()->wrSelectSoftVer());
    // Puts the known bytes back just before the call, so that a load made by showNewestVersion
    // would be seen.
    std::copy(prior.begin(), prior.end(), FlashImage().begin());
    InstalledSoftVersionWindow()->showNewestVersion(102);
    EXPECT_EQ(w.cboModelSelect->currentIndex(), 102);
    EXPECT_EQ(versions(w), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(w.cboSoftVer->currentText(), QStringLiteral("11"));
    EXPECT_EQ(ImageBytes(0, kFlashSize), prior) << "showing loads nothing: the flow has loaded it";
    EXPECT_EQ(soft("ModelSelect"), QStringLiteral("102"))
        << "the choice is stored as the model list stores it";
    EXPECT_EQ(w.txtSoftSpecial->text(), QStringLiteral("1136071166")) << "the shown version's software ID";

    ResetFrmFlashSoft();
    EXPECT_EQ(InstalledSoftVersionWindow(), nullptr);

    // A window that goes after a newer one leaves the newer one installed.
    auto* older = new frmFlashSoft;
    // The older window is created directly, which lets two exist at once. Opening the second one
    // installs it, so the destructor of the first may clear the installed window only if that is
    // still itself.
    frmFlashSoft& newer = FrmFlashSoft();
    delete older;
    EXPECT_EQ(InstalledSoftVersionWindow(), &newer);
    State().reset();
    EXPECT_EQ(InstalledSoftVersionWindow(), nullptr);
}

TEST_F(FlashSoftWindow, BootAreaCheck) {
    struct Case {
        const char* what;
        bool second;
        int bootDiff;
        const char* caption;
    };
    // The position in the caption is decimal: 0x0123 is 291. Version 11 also differs in its ID at
    // 0x1C20, yet the second case passes, so the comparison must not reach that address.
    const Case cases[] = {
        {"one version", false, -1, "版本唯一,无法校验"},
        {"equal boot areas", true, -1, "校验成功"},
        {"a difference at 0x0123", true, 0x0123, "校验失败 位置:291  版本10 11"},
    };
    setSoft("ModelSelect", "102");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSoftVersionTables();
        InitSoftVersionTable();
        if (c.second) carryVersion11(c.bootDiff);
        // The window fills its version list when it opens, so a new one is needed after the tables
        // change.
        ResetFrmFlashSoft();
        frmFlashSoft& w = FrmFlashSoft();
        // Opening the window has already loaded a version. With the random bytes back in place,
        // the ID found at 0x1C20 afterwards must come from the check's own load.
        std::copy(prior.begin(), prior.end(), FlashImage().begin());
        w.cmdChkLeadSoftVer->click();
        EXPECT_EQ(w.cmdChkLeadSoftVer->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ImageBytes(0xC800, 0x3800), prior.mid(0xC800)) << "data pages untouched";
        if (c.second) {
            EXPECT_EQ(w.cboSoftVer->currentText(), QStringLiteral("11"))
                << "the last version is loaded after";
            EXPECT_EQ(ImageBytes(0x1C20, 5).toHex(), QByteArray("1136071166"));
        }
    }
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(FlashSoftWindow, VersionThatCannotBeReadIsReportedAndLoadsNothing) {
    // A registration for version 10 takes the place of the built-in lines, so pointing it at an
    // absent file makes the load fail.
    RegisterCarriedSoft(102, 10, dir.filePath(QStringLiteral("missing.hex")));
    setSoft("ModelSelect", "102");
    FrmFlashSoft();
    EXPECT_EQ(ImageBytes(0, kFlashSize), prior);
    EXPECT_EQ(dialogs.shownTexts.size(), 1);
}

// The converter on the carried stand-in: identity boxes, the routines' entries in one section,
// the output handed to the desktop's opener.
TEST_F(FlashSoftWindow, ConverterWritesTheRoutinesOfTheStandIn) {
    frmFlashSoft& w = FrmFlashSoft();
    ASSERT_GE(w.cboSoftFileAddr->count(), 1);
    // The subfolder does not exist in the new temporary folder, so it has to be created on the way
    // to the output.
    const QString out = dir.filePath(QStringLiteral("其它/SoftConvert.txt"));
    w.cboSaveAddr->setEditText(out);
    w.cmdSoftConvert->click();

    // The boxes are filled from the ID bytes 10 36 06 68 66. The first byte is read by its hex
    // digits, so 0x10 shows as 10, while the last is read as a number, so 0x66 shows as 102.
    EXPECT_EQ(w.txtSoftVersion->text(), QStringLiteral("10"));
    EXPECT_EQ(w.txtSoftDay->text(), QStringLiteral("6"));
    EXPECT_EQ(w.txtSoftCode->text(), QStringLiteral("102"));
    EXPECT_EQ(w.txtSoftSpe->text(), QStringLiteral("1036066866"));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(opener.urls.size(), 1);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(out));

    const QStringList lines =
        QString::fromUtf8(ReadAll(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList carried = CarriedSoftLines(102, 10).value();
    // One section line, 3735 entries, and a start and an end line for each of two routines make
    // 3740 lines. Entries 0 to 2000 stand at their number plus 2. From 2001 on it is plus 4,
    // because an end and a start line come between, so entry 3734 is at 3738.
    ASSERT_EQ(lines.size(), 1 + 3735 + 4);
    EXPECT_EQ(lines[0], QStringLiteral("[SoftConvert]"));
    EXPECT_EQ(lines[1], QStringLiteral("Function FlashSoft_K6_102_10H_1000()=###"));
    EXPECT_EQ(lines[2], QStringLiteral("gstrFlashSoft(102, 10, 0) = \"%1\"").arg(carried[0]));
    EXPECT_EQ(lines[2002], QStringLiteral("gstrFlashSoft(102, 10, 2000) = \"%1\"").arg(carried[2000]));
    EXPECT_EQ(lines[2003], QStringLiteral("End Function=###"));
    EXPECT_EQ(lines[2004], QStringLiteral("Function FlashSoft_K6_102_10H_1001()=###"));
    EXPECT_EQ(lines[2005], QStringLiteral("gstrFlashSoft(102, 10, 2001) = \"%1\"").arg(carried[2001]));
    EXPECT_EQ(lines[3739], QStringLiteral("End Function###=###"));
    EXPECT_EQ(lines[3738], QStringLiteral("gstrFlashSoft(102, 10, 3734) = \":00000001FF\""));
}

// Without a program that opens it, the written output is named in a message.
TEST_F(FlashSoftWindow, ConverterSaysSoWhenNothingOpensTheOutput) {
    // With the fixture's handler gone, the request goes to the platform's own opener.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    frmFlashSoft& w = FrmFlashSoft();
    const QString out = dir.filePath(QStringLiteral("SoftConvert.txt"));
    w.cboSaveAddr->setEditText(out);
    w.cmdSoftConvert->click();
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(dialogs.shownTexts[0].contains(QDir::toNativeSeparators(out)))
        << dialogs.shownTexts[0].toStdString();
    EXPECT_TRUE(ReadAll(out).contains("gstrFlashSoft(102, 10, 0) = \":")) << "written all the same";
}

// The converter's list: names found beside the running program, else in its resources; paths
// a site gives stay as given. Never a folder of the machine that built the program.
TEST_F(FlashSoftWindow, ConverterFilesAreFoundBesideTheProgramOrInItsResources) {
    // The copy below reads from :/soft, so the resources have to be registered before it.
    InitCarriedSoftResources();
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/soft/K6_102_10.hex"),
                            program.filePath(QStringLiteral("K6_102_10.hex"))));
    QTemporaryDir bare;
    const QString site = QDir::toNativeSeparators(QDir::rootPath() + QStringLiteral("site/soft/K9.hex"));
    struct Case {
        const char* what;
        QString folder;
        QStringList configured;
        QStringList expected;
    };
    // The first case has the file in both places, and the one beside the program wins. A name
    // found in neither place still resolves to the program's folder, so the result has one path
    // for each configured name.
    const Case cases[] = {
        {"beside the program",
         program.path(),
         {QStringLiteral("K6_102_10.hex")},
         {QDir::toNativeSeparators(program.filePath(QStringLiteral("K6_102_10.hex")))}},
        {"in the resources",
         bare.path(),
         {QStringLiteral("K6_102_10.hex")},
         {QStringLiteral(":/soft/K6_102_10.hex")}},
        {"nowhere: beside the program",
         bare.path(),
         {QStringLiteral("K7.hex")},
         {QDir::toNativeSeparators(bare.filePath(QStringLiteral("K7.hex")))}},
        {"a site's path", bare.path(), {site}, {site}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResolveSoftConvertFiles(c.configured, c.folder), c.expected);
    }

    // The window as an installed program shows it, and the entry converts.
    ProgramFolder() = bare.path();
    // The program folder has to be set before this call, because the file list is filled when the
    // window opens.
    frmFlashSoft& w = FrmFlashSoft();
    ASSERT_EQ(w.cboSoftFileAddr->count(), 1);
    EXPECT_EQ(w.cboSoftFileAddr->itemText(0), QStringLiteral(":/soft/K6_102_10.hex"));
    const QString out = dir.filePath(QStringLiteral("SoftConvert.txt"));
    w.cboSaveAddr->setEditText(out);
    w.cmdSoftConvert->click();
    EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.txtSoftSpe->text(), QStringLiteral("1036066866"));
}

TEST_F(FlashSoftWindow, ConverterFileEndingAtLine2000WritesOneRoutine) {
    QByteArray image = RandomBytes(kFlashSize);
    image.replace(0x1C20, 5, QByteArray::fromHex("1036066866"));
    const QString hex = dir.filePath(QStringLiteral("short.hex"));
    // 2000 records of 16 bytes cover 0 to 0x7CFF, which includes the ID at 0x1C20. With the end
    // record that makes 2001 lines, numbered 0 to 2000, so the file ends exactly where a routine
    // is full.
    ASSERT_TRUE(test::WriteHexFile(hex, test::HexRecordsOf(image, {{0, 2000 * 16 - 1}}, 16)));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const SoftConvertResult r = ConvertSoftFile(hex, out);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QStringList lines =
        QString::fromUtf8(ReadAll(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The lines are the section, one start line, 2001 entries and two end lines. The full routine
    // is closed and the closing line of the output follows directly, without the start of an empty
    // second routine.
    ASSERT_EQ(lines.size(), 1 + 1 + 2001 + 2);
    EXPECT_EQ(lines[2002], QStringLiteral("gstrFlashSoft(102, 10, 2000) = \":00000001FF\""));
    EXPECT_EQ(lines[2003], QStringLiteral("End Function=###"));
    EXPECT_EQ(lines[2004], QStringLiteral("End Function###=###"));
}

// Bad input: a message, and the output file keeps what it held.
TEST_F(FlashSoftWindow, ConverterRefusesBadInputAndLeavesTheOutputAlone) {
    QByteArray image = RandomBytes(0x2000);
    image.replace(0x1C20, 5, QByteArray::fromHex("1036066866"));
    const QStringList good = test::HexRecordsOf(image, {{0, 0x1FFF}}, 16);
    // The code is the last of the five ID bytes, at 0x1C20 + 4. The records are built again from
    // the changed bytes, so their check bytes are right and the code alone is the reason for the
    // refusal.
    const auto withCode = [&](uint8_t code) {
        QByteArray b = image;
        b[0x1C24] = static_cast<char>(code);
        return test::HexRecordsOf(b, {{0, 0x1FFF}}, 16);
    };
    QStringList badSum = good;
    badSum[3].replace(badSum[3].size() - 2, 2, QStringLiteral("00"));
    QStringList noEnd = good;
    noEnd.removeLast();
    // Stops at 0x1BFF, before the ID at 0x1C20, while the records themselves stay valid.
    const QStringList noId = test::HexRecordsOf(image, {{0, 0x1BFF}}, 16);

    struct Case {
        const char* what;
        std::optional<QStringList> lines;  // nullopt: no such file
        bool identityShown;
    };
    // 0x50 is 80, below the lowest code. In the last two cases the ID was read before the code was
    // refused, so the result carries an identity as well as an error.
    const Case cases[] = {
        {"unreadable file", std::nullopt, false},
        {"a record with a wrong check byte", badSum, false},
        {"no end record", noEnd, false},
        {"no software ID line", noId, false},
        {"code outside 100-125", withCode(0x50), true},
        {"code without a model name", withCode(101), true},
    };
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray before = "[SoftConvert]\r\nkept=1\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString hex = dir.filePath(QStringLiteral("in.hex"));
        // Without this the first case could find a file, and a later one could read the input of
        // the case before.
        QFile::remove(hex);
        if (c.lines) {
            ASSERT_TRUE(test::WriteHexFile(hex, *c.lines));
        }
        // Writes the old content anew for each case, so damage done by one cannot hide in the
        // next. It has the same section name that the converter writes, so a partial update would
        // show.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        const SoftConvertResult r = ConvertSoftFile(hex, out);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.identity.has_value(), c.identityShown);
        EXPECT_EQ(ReadAll(out), before);
    }

    // Through the window: the message is shown and nothing is opened.
    frmFlashSoft& w = FrmFlashSoft();
    // The first item added to an empty combo box becomes the current one, so the click converts
    // this path.
    w.cboSoftFileAddr->clear();
    w.cboSoftFileAddr->addItem(dir.filePath(QStringLiteral("missing.hex")));
    w.cboSaveAddr->setEditText(out);
    w.cmdSoftConvert->click();
    EXPECT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(opener.urls.isEmpty());
    EXPECT_EQ(ReadAll(out), before);
}

// Random damage to a good file: never a crash, and the output is either written whole or left
// as it was.
TEST_F(FlashSoftWindow, ConverterSurvivesDamagedFiles) {
    QByteArray image = RandomBytes(0x2000);
    image.replace(0x1C20, 5, QByteArray::fromHex("1036066866"));
    const QByteArray good =
        test::HexRecordsOf(image, {{0, 0x1FFF}}, 16).join(QStringLiteral("\r\n")).toLatin1();
    const QString hex = dir.filePath(QStringLiteral("in.hex"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray before = "[Other]\r\nkept=1\r\n";
    QRandomGenerator* rng = &test::Random();
    for (int run = 0; run < 300; ++run) {
        QByteArray damaged = good;
        // Each run makes one to four edits that replace a byte, cut out up to 40 or insert one.
        // The text has 512 records of 45 characters with their line ends plus the end record,
        // about 23000 in all, so cutting at most 160 cannot empty it and bounded() gets a size
        // above zero.
        for (int k = 0, n = 1 + rng->bounded(4); k < n; ++k) {
            const int at = rng->bounded(static_cast<int>(damaged.size()));
            switch (rng->bounded(3)) {
                case 0:
                    damaged[at] = static_cast<char>(rng->bounded(256));
                    break;
                case 1:
                    damaged.remove(at, 1 + rng->bounded(40));
                    break;
                default:
                    damaged.insert(at, static_cast<char>(rng->bounded(256)));
                    break;
            }
        }
        QFile in(hex);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(damaged);
        in.close();
        QFile o(out);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(before);
        o.close();
        const SoftConvertResult r = ConvertSoftFile(hex, out);
        const QByteArray after = ReadAll(out);
        // Success is allowed, since an edit can leave the records valid, for instance by writing
        // the same byte again. The old content belongs to another section, so a good run has to
        // keep it unchanged in front and end with the closing line.
        if (r.ok()) {
            EXPECT_TRUE(after.startsWith(before) && after.endsWith("End Function###=###\r\n")) << run;
        } else {
            EXPECT_EQ(after, before) << run << " " << r.error.toStdString();
        }
    }
}

}  // namespace
}  // namespace k6

#include "service_flashsoft_test.moc"
