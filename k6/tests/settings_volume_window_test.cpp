/*
 * Drives the volume settings dialog with real key presses and mouse clicks, then compares the
 * flash image with a copy taken beforehand, so a test sees which bytes changed and to what. The
 * fixture stores a level table and a flag in the image, and the dialog reads them when opened;
 * image, flag and mode must therefore be set before open(). The mode lives both in SettingsData()
 * and in the settings file, and decides whether a list entry stands for a step or for the stored
 * number itself.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/VolumeSeq.h"
#include "k6/settings/frmSetVolume.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageDiff.h"
#include "k6/tests/LayoutCheck.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

using test::Diff;
using test::diff;
using test::show;

uint8_t& at(int addr) {
    return FlashImage()[static_cast<std::size_t>(addr)];
}

// The volume-level table as a radio might hold it: levels 0-10 and the in-use flag.
void storeTable(std::array<uint8_t, 11> codes, uint8_t flag) {
    // Level i sits at 0xE730 + i, so level 10 is at 0xE73A, directly below the flag at 0xE73B.
    for (int i = 0; i <= 10; ++i) at(0xE730 + i) = codes[static_cast<std::size_t>(i)];
    at(0xE73B) = flag;
}

// Prepares the settings, texts and level table that the tests share through globals, and holds the
// dialog under test. Mode values count from 0: CurrentVolumeMode 0 is mode 1 and 1 is mode 2.
class VolumeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsData().reset();
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        CurrentLanguage() = kLangEnglish;
        // Must follow the language assignment, because the texts are built for the current
        // language.
        InitSoftFaceTexts();
        // The codes are mixed so that the modes can be told apart: 0x10, 0x0A, 0xD0 and 69 show as
        // entries 10, 11, 117 and 63 in mode 1 but as their own numbers in mode 2. The others read
        // alike in both.
        storeTable({0, 0x00, 0x10, 0x0A, 0xD0, 0xFF, 69, 1, 2, 3, 4}, 0x5A);
    }
    void TearDown() override {
        State().reset();
        SettingsData().reset();
    }
    // Sets the file and the value in memory together. Tests that set only CurrentVolumeMode still
    // get that mode, since the dialog opens from the value in memory.
    void setStoredMode(const QString& text, int current) {
        WriteProfileString(QStringLiteral("Setting"), QStringLiteral("VolumeMode"), text, SettingsFilePath());
        SettingsData().CurrentVolumeMode = current;
    }
    // A missing key comes back as "?", which matches no mode a test expects.
    static QString storedMode() {
        return ReadProfileString(QStringLiteral("Setting"), QStringLiteral("VolumeMode"), QStringLiteral("?"),
                                 64, SettingsFilePath());
    }
    // Opens a new dialog, as every opening makes one.
    frmSetVolume& open() {
        // The new dialog is built before the assignment destroys the previous one, so pointers to
        // the old dialog's controls are invalid after this line.
        dialog = std::make_unique<frmSetVolume>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    // Level 0 has no list on the dialog, so the result starts at level 1 and element 0 belongs to
    // address 0xE731.
    std::vector<int> shownLevels() const {
        std::vector<int> v;
        for (int i = 1; i <= 10; ++i)
            v.push_back(dialog->cboVolumeDat[static_cast<std::size_t>(i)]->currentIndex());
        return v;
    }
    // The user picks an entry with the keyboard, as a click would choose it.
    static void choose(QComboBox* list, int entry) {
        list->setFocus();
        // Starts on a neighbour so that one key press lands on the entry: for 10 it selects 9 and
        // presses Down, for 0 it selects 1 and presses Up. Setting the index from code does not
        // emit activated(); the key press does.
        list->setCurrentIndex(entry > 0 ? entry - 1 : 1);
        QTest::keyClick(list, entry > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    static void click(QAbstractButton* b) {
        // Clicks near the left edge, where a check box has its indicator; the middle of a wide box
        // can lie outside the area that reacts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }

public:
    // Public because the edit functions in the tests reach the dialog through a VolumeDialog
    // reference, which protected access would not allow from a derived test class. The dialog is
    // declared after the folder and so is destroyed before it.
    QTemporaryDir dir;
    std::unique_ptr<frmSetVolume> dialog;
};

TEST_F(VolumeDialog, OpeningShowsTheStoredCodesAndWritesNothing) {
    struct Case {
        const char* name;
        const char* fileText;  // nullptr: no key
        int current;
        uint8_t flag;
        bool mode2;
        std::vector<int> levels;
        bool inUse;
        int currentAfter;
    };
    const Case cases[] = {
        {"mode 1", "0", 0, 0x5A, false, {0, 10, 11, 117, 255, 63, 1, 2, 3, 4}, true, 0},
        {"mode 2", "1", 1, 0xFF, true, {0x00, 0x10, 0x0A, 0xD0, 0xFF, 69, 1, 2, 3, 4}, false, 1},
        {"flag 0", "0", 0, 0x00, false, {0, 10, 11, 117, 255, 63, 1, 2, 3, 4}, false, 0},
        {"mode 5 acts as mode 1", "5", 5, 0x5B, false, {0, 10, 11, 117, 255, 63, 1, 2, 3, 4}, false, 0},
        {"mode -1 acts as mode 1", "-1", -1, 0x5A, false, {0, 10, 11, 117, 255, 63, 1, 2, 3, 4}, true, 0},
    };
    for (const Case& c : cases) {
        at(0xE73B) = c.flag;
        setStoredMode(c.fileText, c.current);
        // Copied after the flag is set, so the test's own change does not count as one made by the
        // dialog.
        const FlashBytes before = FlashImage();
        open();
        EXPECT_EQ(dialog->chkVolMode->isChecked(), c.mode2) << c.name;
        EXPECT_EQ(shownLevels(), c.levels) << c.name;
        // Only 0x5A ticks the box in these cases; 0x00, 0xFF and even 0x5B leave it clear.
        EXPECT_EQ(dialog->chkVolumeIic->isChecked(), c.inUse) << c.name;
        EXPECT_EQ(SettingsData().CurrentVolumeMode, c.currentAfter) << c.name;
        // A mode outside 0 and 1 is corrected in memory only: 5 becomes 0 there while the file
        // still says "5".
        EXPECT_EQ(storedMode(), c.fileText) << c.name;
        EXPECT_EQ(show(diff(before)), "") << c.name;
    }
}

TEST_F(VolumeDialog, EachEditChangesJustItsByte) {
    struct Case {
        const char* name;
        int mode;
        uint8_t flag;
        // Receives the fixture and looks up the controls when called, because the cases are built
        // before a dialog is open.
        std::function<void(VolumeDialog&)> edit;
        Diff expected;
    };
    auto level = [](VolumeDialog& t, int i) { return t.dialog->cboVolumeDat[static_cast<std::size_t>(i)]; };
    const Case cases[] = {
        {"mode 1 step 10", 0, 0x5A, [&](VolumeDialog& t) { choose(level(t, 3), 10); }, {{0xE733, 0x10}}},
        {"mode 1 step 11", 0, 0x5A, [&](VolumeDialog& t) { choose(level(t, 1), 11); }, {{0xE731, 0x0A}}},
        {"mode 2 value 20", 1, 0x5A, [&](VolumeDialog& t) { choose(level(t, 3), 20); }, {{0xE733, 20}}},
        {"mode 1 level 10", 0, 0x5A, [&](VolumeDialog& t) { choose(level(t, 10), 252); }, {{0xE73A, 0xFD}}},
        {"in use off", 0, 0x5A, [](VolumeDialog& t) { click(t.dialog->chkVolumeIic); }, {{0xE73B, 0xFF}}},
        {"in use on", 0, 0x00, [](VolumeDialog& t) { click(t.dialog->chkVolumeIic); }, {{0xE73B, 0x5A}}},
        {"no selection",
         0,
         0x5A,
         [&](VolumeDialog& t) {
             // Selecting -1 from code emits no activated(), so the signal is sent by hand to reach
             // the handler with no entry chosen.
             level(t, 4)->setCurrentIndex(-1);
             emit level(t, 4)->activated(-1);
         },
         {}},
        {"mode box", 0, 0x5A, [](VolumeDialog& t) { click(t.dialog->chkVolMode); }, {}},
        {"OK", 0, 0x5A, [](VolumeDialog& t) { click(t.dialog->cmdOk); }, {}},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the "mode box" case leaves mode 2 behind and "OK" would
        // otherwise open in it.
        SettingsData().CurrentVolumeMode = c.mode;
        at(0xE73B) = c.flag;
        const FlashBytes before = FlashImage();
        open();
        c.edit(*this);
        EXPECT_EQ(show(diff(before)), show(c.expected)) << c.name;
        // Puts the table back, so each case's difference is measured from the same codes.
        FlashImage() = before;
    }
}

// The codes have eleven entries and the shown values ten, since Default also writes level 0, which
// has no list. In mode 1 code 69 at level 1 shows as step 63; in mode 2 code 68 shows as 68.
TEST_F(VolumeDialog, DefaultWritesTheTableOfTheModeAndTicksTheFlag) {
    const std::tuple<int, std::array<int, 11>, std::vector<int>> cases[] = {
        {0,
         {0, 69, 148, 120, 227, 79, 185, 156, 173, 175, 253},
         {63, 111, 143, 159, 175, 191, 207, 223, 239, 252}},
        {1, {108, 68, 60, 54, 48, 40, 32, 24, 16, 8, 0}, {68, 60, 54, 48, 40, 32, 24, 16, 8, 0}},
    };
    for (const auto& [mode, codes, shown] : cases) {
        at(0xE73B) = 0x00;
        SettingsData().CurrentVolumeMode = mode;
        const FlashBytes before = FlashImage();
        open();
        click(dialog->cmdDefault);
        Diff expected;
        // A byte that already holds its default gives no difference: level 0 is 0 before and after
        // the first case. The second case starts from the table the first one wrote, as the image
        // is not restored here.
        for (int i = 0; i <= 10; ++i)
            if (before[0xE730 + i] != codes[static_cast<std::size_t>(i)])
                expected[0xE730 + i] = codes[static_cast<std::size_t>(i)];
        // Needs no comparison, because the flag was set to 0x00 above.
        expected[0xE73B] = 0x5A;
        EXPECT_EQ(show(diff(before)), show(expected)) << mode;
        EXPECT_EQ(shownLevels(), shown) << mode;
        EXPECT_TRUE(dialog->chkVolumeIic->isChecked());
    }
    // After Default in mode 2, mode 1 shows those codes as their steps.
    SettingsData().CurrentVolumeMode = 0;
    open();
    EXPECT_EQ(shownLevels(), (std::vector<int>{58, 105, 54, 30, 45, 23, 27, 10, 8, 0}));
}

TEST_F(VolumeDialog, ModeBoxStoresTheModeAtOnceAndReshowsTheLevels) {
    // Starts from an invalid mode, which opens as mode 1, so the first click must lead to mode 2
    // and replace the "5" in the file.
    setStoredMode(QStringLiteral("5"), 5);
    open();
    const FlashBytes before = FlashImage();
    click(dialog->chkVolMode);
    EXPECT_EQ(SettingsData().CurrentVolumeMode, 1);
    EXPECT_EQ(storedMode(), "1");
    EXPECT_EQ(shownLevels(), (std::vector<int>{0x00, 0x10, 0x0A, 0xD0, 0xFF, 69, 1, 2, 3, 4}));
    // A choice now stores the number itself.
    choose(dialog->cboVolumeDat[2], 200);
    EXPECT_EQ(show(diff(before)), show({{0xE732, 200}}));

    click(dialog->chkVolMode);
    EXPECT_EQ(SettingsData().CurrentVolumeMode, 0);
    EXPECT_EQ(storedMode(), "0");
    EXPECT_EQ(dialog->cboVolumeDat[2]->currentIndex(), GetVolumeSeqIndex(200));
    // Still the same single difference: changing the mode shows the code 200 as its step without
    // rewriting it.
    EXPECT_EQ(show(diff(before)), show({{0xE732, 200}}));

    // The next opening starts in the stored mode.
    click(dialog->chkVolMode);
    open();
    EXPECT_TRUE(dialog->chkVolMode->isChecked());
}

TEST_F(VolumeDialog, ModeIsKeptWhenTheSettingsFileCannotBeWritten) {
    // The folders do not exist, so the file cannot be created and the mode can be held in memory
    // only.
    SettingsFilePath() = dir.filePath(QStringLiteral("missing/folder/tovrand.def"));
    open();
    click(dialog->chkVolMode);
    EXPECT_EQ(SettingsData().CurrentVolumeMode, 1);
    EXPECT_TRUE(dialog->chkVolMode->isChecked());
}

// Geometry and captions in each language: every text whole, the lists show "255" whole.
class VolumeDialogLanguages : public VolumeDialog, public ::testing::WithParamInterface<int> {};

TEST_P(VolumeDialogLanguages, CaptionsFitTheirControls) {
    CurrentLanguage() = GetParam();
    // Rebuilds the texts that SetUp made for English; this has to happen before the dialog is
    // opened.
    InitSoftFaceTexts();
    frmSetVolume& d = open();
    EXPECT_EQ(d.windowTitle(), SoftFaceText(879));
    EXPECT_FALSE(d.windowTitle().isEmpty());
    for (int i = 1; i <= 10; ++i) {
        QLabel* l = d.lblVolumeLevel[static_cast<std::size_t>(i)];
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << l->text().toStdString();
        QComboBox* list = d.cboVolumeDat[static_cast<std::size_t>(i)];
        EXPECT_EQ(list->count(), 256);
        EXPECT_EQ(list->itemText(255), "255");
        // The list's geometry is relative to the frame, so it is moved by the frame's position
        // before the comparison with the dialog's area.
        EXPECT_TRUE(d.rect().contains(list->geometry().translated(d.fraMain->pos())));
    }
    for (QCheckBox* b : {d.chkVolumeIic, d.chkVolMode})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    for (QPushButton* b : {d.cmdDefault, d.cmdOk}) {
        EXPECT_FALSE(b->text().isEmpty());
        // Asks for at least 4 pixels more than the caption's own width.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4) << b->text().toStdString();
    }
    EXPECT_TRUE(d.rect().contains(d.cmdOk->geometry()));
    EXPECT_TRUE(d.isModal());
}

INSTANTIATE_TEST_SUITE_P(Languages, VolumeDialogLanguages,
                         ::testing::Values(kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish),
                         test::LanguageCaseName);

TEST_F(VolumeDialog, EnglishLevelCaptions) {
    frmSetVolume& d = open();
    // The number is padded to two places, hence two spaces before 1 and one before 10.
    EXPECT_EQ(d.lblVolumeLevel[1]->text(), "Volume  1 Level");
    EXPECT_EQ(d.lblVolumeLevel[10]->text(), "Volume 10 Level");
    EXPECT_EQ(d.chkVolMode->text(), "Volume Mode 2");
    EXPECT_EQ(d.chkVolumeIic->text(), "Use This Set");
    EXPECT_EQ(d.windowTitle(), "Set Volume");
}

}  // namespace
}  // namespace k6
