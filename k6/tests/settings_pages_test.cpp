/*
 * Drives the settings pages through simulated user input and checks the flash image byte by byte.
 * Most window tests set bytes, load the pages, act on a control and compare the image with a
 * snapshot taken before, so both missed and surplus writes fail. Further groups run over each
 * language for layout, over an emulated radio for a save, write and read round trip, and over the
 * whole program for opening and saving files. The whole-program tests compare the image with a
 * separate model of the clamps that a load applies. The image, the settings state and the scripted
 * dialogs are shared, so the order of preparing, loading and taking the snapshot matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/ComFrames.h"
#include "k6/link/DatFile.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/platform/MSComm.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/OptionTables.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/SettingsUplinks.h"
#include "k6/settings/SideKeyListBoxes.h"
#include "k6/settings/VolumeSeq.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/frmCommun.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageDiff.h"
#include "k6/tests/LayoutCheck.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/TestRandom.h"
#include "k6/tests/channel_window_fixture.h"
#include "k6/tests/link_fakes.h"
#include "k6/tests/shell_fixture.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

using test::Diff;
using test::diff;
using test::show;

// Element n - 1 is the default of level n, whose byte lies at 0xE720 + n: 170 belongs to 0xE721
// and 80 to 0xE72A.
constexpr int kVoxDefaultsForTest[10] = {170, 160, 150, 140, 130, 120, 110, 100, 90, 80};

// Stands in for the shell: it records the files and the alignment window the pages ask for, and
// answers the code prompt with whatever the test put into typed.
class TestUplinks : public SettingsUplinks {
public:
    void OpenFile(const QString& path) override { opened << path; }
    // The fixed prefix lets a test see that the path was built through this call, without touching
    // a real folder.
    QString ProgramFile(const QString& name) override { return QStringLiteral("/program/") + name; }
    QString PromptAccessCode() override {
        ++prompts;
        return typed;
    }
    // The pages compare the prompt's answer with this text; the test of the buttons relies on an
    // exact match.
    QString FactoryCode() override { return QStringLiteral("50948859"); }
    void ShowAlignmentWindow() override { ++alignmentShown; }

    QStringList opened;
    QString typed;
    int prompts = 0;
    int alignmentShown = 0;
};

// The channel window with its settings pages, the shell's uplinks scripted, after the
// refresh that start-up's template load runs.
class SettingsWindow : public test::SettingsWindowFixture {
protected:
    // Runs before the window exists, so that the pages find the scripted uplinks from the start.
    // The pointer refers to a member of the fixture, which therefore has to live as long as the
    // pages may use it.
    void beforeWindow() override { SetSettingsUplinks(&uplinks); }
    void dataLoaded() override {
        FillNewRadioData(FlashImage());
        SoftDisplay();
    }

public:
    // The user picks an entry of a drop-down list with the keyboard.
    static void choose(QComboBox* list, int entry) {
        // setCurrentIndex does not emit activated, which Qt keeps for user actions. The box is
        // therefore set to the neighbouring entry and the last step is made with a key: entry 5 is
        // reached from 4 with Down, entry 0 from 1 with Up. The list needs at least two entries.
        list->setFocus();
        if (entry > 0) {
            list->setCurrentIndex(entry - 1);
            QTest::keyClick(list, Qt::Key_Down);
        } else {
            list->setCurrentIndex(1);
            QTest::keyClick(list, Qt::Key_Up);
        }
    }
    static void click(QAbstractButton* b) {
        // The click lands 8 pixels from the left edge. A check box reacts just over its indicator
        // and text, so the middle of a widely stretched one could miss.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    QComboBox* cbo(int i) const { return pages->cboPc[static_cast<std::size_t>(i)]; }
    QCheckBox* chk(int i) const { return pages->chkPc[static_cast<std::size_t>(i)]; }
    // This array is indexed by the level itself, 1 to 10, unlike the level labels, where element 0
    // belongs to level 1.
    QComboBox* vox(int n) const { return pages->cboVoxCmpDat[static_cast<std::size_t>(n)]; }

    TestUplinks uplinks;
};

TEST_F(SettingsWindow, EachControlReadsBackItsByte) {
    // Each value lies within the range its list accepts, several of them at the very end, such as
    // 20 for 0xEC0C and 250 for 0xEC49, so a clamp that cuts one entry too early is caught.
    const std::tuple<int, int, int> combos[] = {
        // cboPc, byte address, byte; the entry shown is the byte unless listed below
        {4, 0xEC0C, 20},  {5, 0xEC43, 3},   {6, 0xEC16, 2},    {7, 0xEC42, 5},    {8, 0xEC05, 9},
        {9, 0xEC15, 8},   {13, 0xEC41, 7},  {14, 0xEC23, 24},  {15, 0xEC03, 9},   {16, 0xEC46, 1},
        {20, 0xEC14, 2},  {21, 0xEC4E, 25}, {22, 0xEC1D, 1},   {61, 0xEC4C, 128}, {62, 0xEC4D, 77},
        {23, 0xEC13, 10}, {24, 0xEC48, 1},  {25, 0xEC49, 250}, {71, 0xEC01, 3},   {72, 0xEC21, 10},
    };
    for (const auto& [i, addr, byte] : combos) at(addr) = static_cast<uint8_t>(byte);
    // The two low bits belong to A and the next two to B: 0x09 is binary 10 01, so A reads 1,
    // Frequency, and B reads 2, CH.
    at(0xEC92) = 0x09;  // A: Frequency, B: CH
    at(0xEC98) = 0x10;  // mic volume step 10
    at(0xECA5) = 2;     // Advanced
    at(0xEC9A) = 0x21;
    at(0xEC9D) = 0x22;
    at(0xECA2) = 0x10;
    at(0xEC1B) = 1;
    at(0xEC0B) = 0;
    // A value above 1 still counts as checked here, and the difference at the end shows that the
    // load keeps the 7.
    at(0xEC5B) = 7;
    // 0x99 is the mark for "Support All CTCSS/DCS" being on; the load derives 0xE72B from it.
    at(0xE72C) = 0x99;
    // Levels 1 to 10 get 199 down to 190, all different, so boxes wired to the wrong byte would be
    // noticed.
    for (int n = 1; n <= 10; ++n) at(0xE720 + n) = static_cast<uint8_t>(200 - n);
    const FlashBytes before = FlashImage();
    const FlashBytes after = load();

    for (const auto& [i, addr, byte] : combos) EXPECT_EQ(cbo(i)->currentIndex(), byte) << "cboPc" << i;
    EXPECT_EQ(cbo(11)->currentText(), "Frequency");
    EXPECT_EQ(cbo(12)->currentText(), "CH");
    EXPECT_EQ(cbo(75)->currentText(), "10");
    EXPECT_EQ(cbo(76)->currentText(), "Advanced");
    EXPECT_EQ(cbo(4)->currentText(), "600s");
    const std::pair<int, bool> checks[] = {{5, true},  {7, true},  {6, false},  {11, false}, {12, false},
                                           {33, true}, {22, true}, {21, false}, {35, true},  {2, true},
                                           {3, false}, {32, true}, {37, true}};
    for (const auto& [i, on] : checks) EXPECT_EQ(chk(i)->isChecked(), on) << "chkPc" << i;
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(vox(n)->currentIndex(), 200 - n) << n;
        EXPECT_TRUE(vox(n)->toolTip().isEmpty());
    }
    // The single byte a load writes here is the one derived from the CTCSS/DCS mark; all the other
    // values are in range and stay as they are.
    EXPECT_EQ(show(diff(before, after)), show({{0xE72B, 5}}));
    // The loading flag must be back at 0, or later edits would be ignored.
    EXPECT_EQ(SettingsData().OptLoading, 0);
}

TEST_F(SettingsWindow, EachKindOfEditChangesJustItsBytes) {
    // One row per way of storing. The expected difference is measured from the image after the
    // load, so clamps made by the load do not count as part of the edit.
    struct Case {
        const char* name;
        std::function<void()> prepare;  // image bytes before the load
        std::function<void(SettingsWindow&)> edit;
        Diff expected;
    };
    // Single bits and bit pairs must leave their neighbours alone: 0xF1 becomes 0xF2 when A takes
    // entry 0, whose bit value is 2, and 0xFF becomes 0xF3 when B takes entry 2, whose bit value
    // is 0. Menu sort crosses its first two entries: entry 0 stores 1 and entry 1 stores 0. A VOX
    // choice that leaves a level unacceptable resets all ten, so choosing 0 for level 1 shows up
    // as level 2 going from 7 to 160, while level 1 ends at its former 170.
    const Case cases[] = {
        {"plain index", [] {}, [](SettingsWindow& t) { choose(t.cbo(4), 5); }, {{0xEC0C, 5}}},
        {"bit pair",
         [] { at(0xEC92) = 0xF1; },
         [](SettingsWindow& t) { choose(t.cbo(11), 0); },
         {{0xEC92, 0xF2}}},
        {"bit pair B",
         [] { at(0xEC92) = 0xFF; },
         [](SettingsWindow& t) { choose(t.cbo(12), 2); },
         {{0xEC92, 0xF3}}},
        {"bit", [] { at(0xEC9A) = 0x21; }, [](SettingsWindow& t) { click(t.chk(5)); }, {{0xEC9A, 0x01}}},
        {"two bits in turn",
         [] { at(0xEC9A) = 0x21; },
         [](SettingsWindow& t) {
             // 0x21 loses 0x20 to become 0x01, then gains 0x80 to become 0x81. The second click
             // has to start from the byte the first one left, not from the loaded value.
             click(t.chk(5));
             click(t.chk(12));
         },
         {{0xEC9A, 0x81}}},
        {"whole byte", [] { at(0xEC1B) = 1; }, [](SettingsWindow& t) { click(t.chk(2)); }, {{0xEC1B, 0}}},
        {"whole byte kept",
         [] { at(0xEC5B) = 0; },
         [](SettingsWindow& t) { click(t.chk(32)); },
         {{0xEC5B, 1}}},
        {"volume",
         [] { at(0xEC98) = 0x10; },
         [](SettingsWindow& t) { choose(t.cbo(75), 11); },
         {{0xEC98, 0x0A}}},
        {"menu sort", [] { at(0xECA5) = 7; }, [](SettingsWindow& t) { choose(t.cbo(76), 0); }, {{0xECA5, 1}}},
        {"menu sort normal",
         [] { at(0xECA5) = 2; },
         [](SettingsWindow& t) { choose(t.cbo(76), 1); },
         {{0xECA5, 0}}},
        {"all CTCSS on",
         [] { at(0xE72C) = 0xFF; },
         [](SettingsWindow& t) { click(t.chk(37)); },
         {{0xE72C, 0x99}, {0xE72B, 5}}},
        {"all CTCSS off",
         [] { at(0xE72C) = 0x99; },
         [](SettingsWindow& t) { click(t.chk(37)); },
         {{0xE72C, 0xAA}, {0xE72B, 15}}},
        {"VOX level", [] {}, [](SettingsWindow& t) { choose(t.vox(3), 120); }, {{0xE723, 120}}},
        {"VOX level 1 at 0",
         [] { at(0xE722) = 7; },
         [](SettingsWindow& t) { choose(t.vox(1), 0); },
         {{0xE722, 160}}},
        {"VOX level 10 loaded 255",
         [] { at(0xE72A) = 255; },
         [](SettingsWindow& t) { choose(t.vox(5), 100); },
         {{0xE72A, 80}}},
    };
    for (const Case& c : cases) {
        FillNewRadioData(FlashImage());
        // With all levels at their defaults, the VOX cases begin from a set that is accepted,
        // unless prepare spoils one on purpose.
        for (int n = 1; n <= 10; ++n) at(0xE720 + n) = static_cast<uint8_t>(kVoxDefaultsForTest[n - 1]);
        // 0xAA is the value the pages store for "off", so cases that do not deal with the mark
        // start from a settled pair of bytes.
        at(0xE72C) = 0xAA;
        c.prepare();
        const FlashBytes before = load();
        c.edit(*this);
        // Both differences are compared as text, so a failure lists the addresses and values
        // involved.
        EXPECT_EQ(show(diff(before, FlashImage())), show(c.expected)) << c.name;
    }
}

TEST_F(SettingsWindow, VoxLevelToolTipsAndDefaults) {
    for (int n = 1; n <= 10; ++n) at(0xE720 + n) = static_cast<uint8_t>(kVoxDefaultsForTest[n - 1]);
    // Level 10 is loaded as 255, which the load tolerates but the check after an edit does not.
    at(0xE72A) = 255;
    load();
    choose(vox(5), 100);
    // The chosen 100 is lost: the 255 in level 10 makes the check fail, and level 5 gets its
    // default 130 like the others.
    EXPECT_EQ(at(0xE725), 130);
    // The voltages fit value * 3300 / 255, rounded: 130 gives 1682, 120 gives 1553, 80 gives 1035
    // and 170 gives 2200.
    EXPECT_EQ(vox(5)->toolTip(), "1682mv");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(at(0xE720 + n), kVoxDefaultsForTest[n - 1]) << n;
    choose(vox(3), 120);
    EXPECT_EQ(vox(3)->toolTip(), "1553mv");
    // 255 is refused for level 10, so its tool tip shows the default's voltage and the 120 just
    // stored in level 3 falls back to 150.
    choose(vox(10), 255);
    EXPECT_EQ(vox(10)->toolTip(), "1035mv");
    EXPECT_EQ(at(0xE723), 150);

    at(0xE721) = 0;
    load();
    EXPECT_EQ(at(0xE721), 0);  // a load neither checks nor writes
    // The "Default" button restores the levels without any edit of a box; all bytes start at 1, so
    // each of the ten must really be written.
    for (int n = 1; n <= 10; ++n) at(0xE720 + n) = 1;
    load();
    click(w->settingsButton(2));
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(at(0xE720 + n), kVoxDefaultsForTest[n - 1]) << n;
    EXPECT_EQ(vox(1)->toolTip(), "2200mv");
}

// The ten VOX boxes share one list and one size measure: each still shows its own byte, and each
// is as large as a box of its own with the same entries would be, also after a font change.
TEST_F(SettingsWindow, VoxLevelBoxesShareTheirListYetShowAndSizeAsTheirOwn) {
    // The levels rise here while the defaults fall, and the edit of level 4 below is still
    // accepted, so the order of the levels is not judged.
    for (int n = 1; n <= 10; ++n) at(0xE720 + n) = static_cast<uint8_t>(n * 20);
    load();
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(vox(n)->currentText(), QString::number(n * 20)) << n;
    choose(vox(4), 201);
    // With a refused value all boxes would show defaults, 150 and 130 here. That they keep 60 and
    // 100 shows that the shared list does not carry the choice from one box to the next.
    EXPECT_EQ(vox(3)->currentText(), "60");
    EXPECT_EQ(vox(5)->currentText(), "100");

    // A plain box beside each, so it goes through the same showing and font change.
    w->sstabSetMode->setCurrentIndex(1);  // the VOX frame's page
    // The comparison boxes are owned by these pointers and are also children of the frame. They
    // are destroyed at the end of the test, and a child deleted first takes itself off its parent.
    std::vector<std::unique_ptr<QComboBox>> plain;
    for (int n = 1; n <= 10; ++n) {
        plain.push_back(std::make_unique<QComboBox>(vox(n)->parentWidget()));
        plain.back()->addItems(NumberEntries256());
        plain.back()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        plain.back()->show();
    }
    // The first round compares the sizes with the original font, the second after the frame's font
    // has grown by 6 points, where a size remembered from the first round would be wrong.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            QFont big = pages->fraPc[3]->font();
            big.setPointSize(big.pointSize() + 6);
            // Setting the font on the frame passes it down to the VOX boxes and the plain ones
            // alike.
            pages->fraPc[3]->setFont(big);
        }
        for (int n = 1; n <= 10; ++n) {
            const QComboBox& own = *plain[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(vox(n)->sizeAdjustPolicy(), QComboBox::AdjustToContents);
            EXPECT_EQ(vox(n)->sizeHint(), own.sizeHint()) << "round " << round << " box " << n;
            EXPECT_EQ(vox(n)->minimumSizeHint(), own.minimumSizeHint()) << "round " << round << " box " << n;
        }
    }
}

TEST_F(SettingsWindow, NoSelectionWritesNothing) {
    const FlashBytes before = load();
    // One box of each kind of store: plain index, bit pair, volume and menu sort.
    for (int i : {4, 11, 75, 76}) {
        cbo(i)->setCurrentIndex(-1);
        // The signal is sent by hand because a user cannot choose entry -1. Narrowed to a byte
        // without a check, -1 would be stored as 0xFF.
        emit cbo(i)->activated(-1);
    }
    vox(4)->setCurrentIndex(-1);
    emit vox(4)->activated(-1);
    EXPECT_EQ(show(diff(before, FlashImage())), "");
}

TEST_F(SettingsWindow, StoresWaitWhileLoading) {
    const FlashBytes before = load();
    // Set by hand to the value that marks a running load. The choices and clicks that follow reach
    // their handlers, which must give up before storing.
    SettingsData().OptLoading = -1;
    choose(cbo(4), 7);
    click(chk(2));
    choose(vox(2), 3);
    // The buttons wait as well: the default levels are not restored, and the group delete does
    // nothing although both groups are ticked when the window opens.
    click(w->settingsButton(2));
    click(w->settingsButton(1));
    SettingsData().OptLoading = 0;
    EXPECT_EQ(show(diff(before, FlashImage())), "");
}

TEST_F(SettingsWindow, ErasedAndZeroedPagesLoadWithTheirClamps) {
    // Covers the two areas that the pages read, 0xE000 to 0xE7FF and 0xEC00 to 0xEFFF, and leaves
    // the channels and the rest of the image alone.
    auto fillPages = [](uint8_t v) {
        std::fill(FlashImage().begin() + 0xE000, FlashImage().begin() + 0xE800, v);
        std::fill(FlashImage().begin() + 0xEC00, FlashImage().begin() + 0xF000, v);
    };
    fillPages(0xFF);
    FlashBytes before = FlashImage();
    // Lists each byte that a load of 0xFF replaces, grouped by the new value: first those that go
    // to 0, then those that go to 1, then the rest. A byte that is not listed must still be 0xFF.
    Diff expected;
    for (int a : {0xE146, 0xE149, 0xEC09, 0xEC0A, 0xEC13, 0xEC14, 0xEC15, 0xEC16, 0xEC17, 0xEC23,
                  0xEC24, 0xEC25, 0xEC26, 0xEC27, 0xEC32, 0xEC33, 0xEC34, 0xEC35, 0xEC38, 0xEC39,
                  0xEC42, 0xEC43, 0xEC48, 0xEC4C, 0xEC4D, 0xEC5A, 0xEC5C, 0xEC93})
        expected[a] = 0;
    for (int a : {0xEC08, 0xEC0B, 0xEC0E, 0xEC0F, 0xEC1B, 0xEC29, 0xEC2B, 0xEC3A, 0xEC3D, 0xEC47, 0xEC4A,
                  0xEC4B, 0xEC50, 0xEC59, 0xEC5D, 0xEC5E})
        expected[a] = 1;
    for (const auto& [a, v] :
         std::map<int, int>{{0xEC0C, 2},   {0xEC46, 2},   {0xEC1D, 3},   {0xEC4E, 3},   {0xEC01, 4},
                            {0xEC07, 4},   {0xEC31, 10},  {0xEC58, 10},  {0xEC9F, 10},  {0xEC2D, 40},
                            {0xEC2E, 242}, {0xEC2F, 242}, {0xEC37, 250}, {0xEC3E, 250}, {0xEC5F, 250},
                            {0xEC45, 15},  {0xEC44, 17},  {0xEC9B, 150}, {0xEC9C, 150}, {0xEC03, 4},
                            {0xEC41, 4},   {0xEC05, 5},   {0xEC21, 7},   {0xE72B, 15},  {0xEC49, 30}})
        expected[a] = v;
    EXPECT_EQ(show(diff(before, load())), show(expected));

    fillPages(0x00);
    // Zero is within range for all the clamped bytes, so just the derived byte changes. It becomes
    // 15 in both halves, because neither 0xFF nor 0x00 is the mark 0x99.
    before = FlashImage();
    EXPECT_EQ(show(diff(before, load())), show({{0xE72B, 15}}));
}

TEST_F(SettingsWindow, Buttons) {
    // Delete group channels: only the ticked groups, no question.
    const auto fillChannels = [] {
        // 0x11 fills the channel area up to 0xDFFF, so erased bytes can be told from those left
        // alone.
        std::fill(FlashImage().begin() + 0xC800, FlashImage().begin() + 0xE000, 0x11);
    };
    // True just when the whole range reads 0xFF; a single byte left over makes it false.
    const auto groupErased = [](int first, int last) {
        for (int a = first; a < last; ++a)
            if (FlashImage()[static_cast<std::size_t>(a)] != 0xFF) return false;
        return true;
    };
    EXPECT_TRUE(w->deleteGroupA() && w->deleteGroupB()) << "both groups ticked as the window opens";
    fillChannels();
    w->setDeleteGroups(false, true);
    click(w->settingsButton(1));
    // A group is 128 channels of 16 bytes: A runs from 0xC800 to 0xCFFF and B from 0xD000 to
    // 0xD7FF.
    EXPECT_TRUE(groupErased(0xC800 + 16 * 128, 0xC800 + 16 * 256));
    EXPECT_FALSE(groupErased(0xC800, 0xC800 + 16 * 128));
    fillChannels();
    w->setDeleteGroups(false, false);
    const FlashBytes untouched = FlashImage();
    click(w->settingsButton(1));
    EXPECT_EQ(show(diff(untouched, FlashImage())), "");
    w->setDeleteGroups(true, true);
    click(w->settingsButton(1));
    EXPECT_TRUE(groupErased(0xC800, 0xC800 + 16 * 256));
    // None of the deletes above may have asked a question or shown a message.
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    // Restore defaults: the shell opens the program folder's defaults file.
    click(w->settingsButton(0));
    EXPECT_EQ(uplinks.opened, QStringList{"/program/DefRadioSet.def"});

    // The factory prompt: the code alone opens the alignment window.
    const QPoint corner(w->settingsButton(4)->width() / 2, w->settingsButton(4)->height() / 2);
    EXPECT_TRUE(w->settingsButton(4)->text().isEmpty());
    // The wrong answers include one a digit short and one a digit long, so a comparison of just
    // the beginning would fail the test.
    for (const auto& [typed, opens] :
         std::vector<std::pair<QString, int>>{{"", 0}, {"5094885", 0}, {"509488590", 0}, {"50948859", 1}}) {
        uplinks.typed = typed;
        uplinks.alignmentShown = 0;
        // The button sits on the first page, which has to be in front for the mouse click to reach
        // it.
        w->sstabSetMode->setCurrentIndex(0);
        QTest::mouseClick(w->settingsButton(4), Qt::LeftButton, {}, corner);
        EXPECT_EQ(uplinks.alignmentShown, opens) << typed.toStdString();
    }
}

// The side-key lists, in table order.
QListWidget* sideKey(SettingsPages* pages, int list) {
    return pages->sideKeys().listSk[static_cast<std::size_t>(list)];
}
// Gives all checked rows in rising order, so that a comparison with a single row also proves that
// no second one is checked.
std::vector<int> checkedRows(QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) rows.push_back(i);
    return rows;
}
// A click on the entry's text, or on its check box.
void clickEntry(QListWidget* list, int row) {
    // Scrolls first, because the rectangle of a row outside the viewport could not be hit. The
    // point lies near the right edge, well away from the check box.
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
}
void clickCheckBox(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    // The style works out where the check box is drawn, and it needs to know that the row has both
    // a box and a text. A click there makes Qt toggle the box itself, unlike a click on the text.
    QStyleOptionViewItem opt;
    opt.initFrom(list->viewport());
    opt.rect = list->visualItemRect(list->item(row));
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = list->item(row)->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

TEST_F(SettingsWindow, SideKeyListsLoadRebuiltWithOneCheckedEntry) {
    // Index j stands for the list and its byte 0xEC24 + j. "written" holds just the bytes that the
    // load corrects.
    struct Case {
        uint8_t bytes[4];
        int checked[4];
        Diff written;
    };
    // Even lists have 16 entries and odd ones 18, so the same byte can be valid in one and not in
    // the next: 16 is replaced by 0 in lists 0 and 2, while 17 is the last valid row of list 3.
    const Case cases[] = {
        {{0, 17, 15, 3}, {0, 17, 15, 3}, {}},
        {{16, 18, 16, 17}, {0, 0, 0, 17}, {{0xEC24, 0}, {0xEC25, 0}, {0xEC26, 0}}},
        {{0xFF, 0x80, 2, 0xFF}, {0, 0, 2, 0}, {{0xEC24, 0}, {0xEC25, 0}, {0xEC27, 0}}},
    };
    for (const Case& c : cases) {
        for (int j = 0; j < 4; ++j) at(0xEC24 + j) = c.bytes[j];
        const FlashBytes before = FlashImage();
        EXPECT_EQ(show(diff(before, load())), show(c.written));
        for (int j = 0; j < 4; ++j) {
            QListWidget* list = sideKey(pages, j);
            // The count after several loads shows that a list is emptied before it is filled
            // again; otherwise it would grow with each case.
            EXPECT_EQ(list->count(), j % 2 ? 18 : 16) << j;
            EXPECT_EQ(checkedRows(list), std::vector<int>{c.checked[j]}) << j;
        }
    }
    EXPECT_EQ(sideKey(pages, 1)->item(17)->text(), "18--1750Hz");
    EXPECT_EQ(sideKey(pages, 0)->objectName(), "listSk1Short");
    EXPECT_EQ(sideKey(pages, 3)->objectName(), "listSk2Long");
}

TEST_F(SettingsWindow, SideKeyClickLeavesOnlyTheClickedEntryChecked) {
    at(0xEC27) = 2;
    // The lists have to be visible for the mouse clicks to land on their rows.
    w->sstabSetMode->setCurrentIndex(2);
    const FlashBytes loaded = load();
    QListWidget* sk2Long = sideKey(pages, 3);

    clickEntry(sk2Long, 5);
    EXPECT_EQ(show(diff(loaded, FlashImage())), show({{0xEC27, 5}}));
    EXPECT_EQ(checkedRows(sk2Long), std::vector<int>{5});

    // The box of the checked entry: it stays checked, the byte keeps its value.
    clickCheckBox(sk2Long, 5);
    EXPECT_EQ(checkedRows(sk2Long), std::vector<int>{5});
    EXPECT_EQ(show(diff(loaded, FlashImage())), show({{0xEC27, 5}}));

    // The box of another entry, while the pages would be loading: the lists do not wait.
    SettingsData().OptLoading = -1;
    clickCheckBox(sk2Long, 16);
    SettingsData().OptLoading = 0;
    EXPECT_EQ(checkedRows(sk2Long), std::vector<int>{16});
    EXPECT_EQ(show(diff(loaded, FlashImage())), show({{0xEC27, 16}}));
    // Unchecking the old entry does not come back as a click on it.
    EXPECT_EQ(sk2Long->currentRow(), 16);

    // With no current entry, a click changes nothing.
    const FlashBytes now = FlashImage();
    // Without a current row there is no entry to store. The handler is called directly, since a
    // mouse click would itself make a row current.
    sk2Long->setCurrentRow(-1);
    pages->sideKeys().click(3);
    EXPECT_EQ(show(diff(now, FlashImage())), "");
    EXPECT_EQ(checkedRows(sk2Long), std::vector<int>{16});
}

TEST_F(SettingsWindow, VolumeButtonOpensTheVolumeDialogModally) {
    QString opened;
    // Queued before the button is pressed: the dialog is modal, so the script must note its name
    // and close it from within, or the press would not come back.
    dialogs.modalActions.push_back([&](QDialog& d) {
        opened = d.objectName();
        d.accept();
    });
    const FlashBytes before = load();
    // The button lies in a hidden frame, where a mouse event would not reach it, so the test calls
    // click() on it.
    ASSERT_TRUE(w->hiddenFrame()->isAncestorOf(w->settingsButton(3)));
    w->settingsButton(3)->click();
    EXPECT_EQ(opened, "frmSetVolume");
    EXPECT_EQ(dialogs.shownWindows.size(), 1);
    EXPECT_EQ(show(diff(before, FlashImage())), "");
}

TEST_F(SettingsWindow, LockDisablesThePagesButNotTheTabsOrTheLoad) {
    w->ShowLocked(true);
    // The page frames are disabled one by one and not the tab widget, so the user can still change
    // pages, as the next lines check.
    for (int tab = 0; tab < frmChMem::kPageCount; ++tab) EXPECT_FALSE(w->pageFrame(tab)->isEnabled());
    w->sstabSetMode->setCurrentIndex(1);
    EXPECT_EQ(w->sstabSetMode->currentIndex(), 1);
    at(0xEC0C) = 9;
    SoftDisplay();
    // A disabled box still follows the image; the lock stops the user, not the program.
    EXPECT_EQ(cbo(4)->currentIndex(), 9);
    w->ShowLocked(false);
    for (int tab = 0; tab < frmChMem::kPageCount; ++tab) EXPECT_TRUE(w->pageFrame(tab)->isEnabled());
}

TEST_F(SettingsWindow, CaptionsAsTheRadioNamesThem) {
    EXPECT_EQ(pages->lblVoxCmpLevel[0]->text(), "1Level");
    EXPECT_EQ(pages->lblVoxCmpLevel[9]->text(), "10Level");
    EXPECT_EQ(pages->lblPc[56]->text(), "Vox Compare Voltage");
    EXPECT_EQ(pages->lblPc[58]->text(), "B Group Alarm Ch");
    const char* const buttons[] = {"Restore Default Setting", "Delete Group Channel", "Default", ">>", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->settingsButton(i)->text(), buttons[i]) << i;
    EXPECT_EQ(pages->fraPc[3]->title(), "VOX");
    EXPECT_EQ(pages->lblKeySk[1]->text(), "SK1(Long)");
    EXPECT_EQ(chk(37)->text(), "Support All CTCSS/DCS");
}

// Function Para2: "Key Assign" across the top, then a left column Radio, Embedded Msg, Back
// Light and a right column Alarm Set, Power On Set, Fir/Sec Channel. DTMF: Enc over Dec, the
// autodial list beside them and the phone book beside the autodial list.
TEST_F(SettingsWindow, PagesStandTheirFramesInColumns) {
    struct Column {
        int tab;
        std::vector<int> frames;  // top to bottom
    };
    // Frames are named by their index in fraPc. Columns go from left to right within a page, and
    // the tab number is repeated in each column of that page.
    const std::vector<std::vector<Column>> pagesLeftToRight = {
        {{2, {7, 8, 11}}, {2, {10, 9, 19}}},
        {{3, {12, 13}}, {3, {15}}, {3, {16}}},
    };
    const auto box = [this](int frame) {
        // Frames may have different parents, so their corners are brought into window coordinates
        // before they are compared.
        QGroupBox* f = pages->fraPc[static_cast<std::size_t>(frame)];
        return QRect(f->mapTo(w.get(), QPoint(0, 0)), f->size());
    };
    for (const auto& columns : pagesLeftToRight) {
        w->sstabSetMode->setCurrentIndex(columns.front().tab);
        // The layout of a page is settled by pending events after the tab changes; without this
        // the rectangles could be stale.
        QCoreApplication::processEvents();
        int right = -1;
        for (const Column& column : columns) {
            const QRect first = box(column.frames.front());
            // Each column starts right of the one before it, at the same height.
            EXPECT_GT(first.left(), right) << "frame " << column.frames.front();
            EXPECT_EQ(first.top(), box(columns.front().frames.front()).top())
                << "frame " << column.frames.front();
            for (std::size_t i = 1; i < column.frames.size(); ++i) {
                const QRect above = box(column.frames[i - 1]), here = box(column.frames[i]);
                EXPECT_EQ(here.left(), first.left()) << "frame " << column.frames[i];
                EXPECT_GT(here.top(), above.bottom()) << "frame " << column.frames[i];
            }
            // The next column has to clear the widest frame of this one, not just its first.
            for (int f : column.frames) right = std::max(right, box(f).right());
        }
    }
    // Key Assign stands across the top of its page, over both columns.
    w->sstabSetMode->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_LT(box(6).bottom(), box(7).top());
    EXPECT_LT(box(6).bottom(), box(10).top());
}

// The list grids take the face their lists are drawn in where the system has it, at 10 points.
TEST_F(SettingsWindow, ListGridsUseTheirOwnFontWithTheSystemsFallback) {
    SettingsListGrids& lists = pages->listGrids();
    for (QWidget* grid : std::initializer_list<QWidget*>{lists.vsfgGridRadio, lists.vsfgGridPhoneBook,
                                                         lists.vsfgGridTwoTone[0]}) {
        // This reads the family asked for, which stays the same whether or not the system has it;
        // QFontInfo below tells what is really used.
        EXPECT_EQ(grid->font().families().value(0), QStringLiteral("宋体"));
        EXPECT_EQ(grid->font().pointSizeF(), 10.0);
        // Where no such face is installed the grid still shows a face the system has.
        EXPECT_FALSE(QFontInfo(grid->font()).family().isEmpty());
    }
}

TEST_F(SettingsWindow, StartUpTakesTheVolumeModeAndClearsTheNewCode) {
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 0},    {"-1", 0},
                                                 {"x", 0}, {"", 0},  {nullptr, 0}};
    for (const auto& [stored, mode] : cases) {
        // State and settings file are both cleared for each case, so that a mode from the case
        // before cannot pass for the result of this one.
        SettingsData().reset();
        QFile::remove(SettingsFilePath());
        if (stored)
            WriteProfileString(QStringLiteral("Setting"), QStringLiteral("VolumeMode"), stored,
                               SettingsFilePath());
        InitSettingsAtStartUp();
        // Just the text "1" gives mode 1. Other numbers, text that is no number, an empty value
        // and an absent key all give 0.
        EXPECT_EQ(SettingsData().CurrentVolumeMode, mode) << (stored ? stored : "absent");
        for (uint8_t b : SettingsData().NewRdWrCode) EXPECT_EQ(b, 0xFF);
    }
}

TEST_F(SettingsWindow, Para2AlarmEnablingAndSharedBits) {
    // With 0xE713 at 0 the second box is disabled, but it still shows its own byte, 9. Choosing an
    // entry in the first box enables it and leaves 0xE714 as it was.
    at(0xE713) = 0;
    at(0xE714) = 9;
    load();
    EXPECT_FALSE(cbo(36)->isEnabled());
    EXPECT_EQ(cbo(36)->currentIndex(), 9);
    choose(cbo(35), 4);
    EXPECT_TRUE(cbo(36)->isEnabled());
    EXPECT_EQ(at(0xE713), 4);
    EXPECT_EQ(at(0xE714), 9);

    at(0xEC9A) = 0x21;
    at(0xECA2) = 0xC2;  // bits of the alignment window stay
    // Above the single-step range of this byte, so the load brings it down to 1 before the
    // snapshot's edits begin.
    at(0xEC5E) = 0x80;
    FlashBytes before = load();
    EXPECT_EQ(at(0xEC5E), 1);
    EXPECT_EQ(cbo(28)->currentText(), "VFO");
    choose(cbo(28), 1);
    click(chk(38));
    // Each of the two edits sets one bit in a byte shared with other settings: 0x21 becomes 0x29
    // and 0xC2 becomes 0xE2, with the other bits kept.
    EXPECT_EQ(show(diff(before, FlashImage())), show({{0xEC9A, 0x29}, {0xECA2, 0xE2}}));
    EXPECT_EQ(cbo(40)->itemText(1), "A Grp  1");
    EXPECT_EQ(cbo(26)->itemText(150), "7.50s");
    EXPECT_EQ(cbo(41)->itemText(4), "Auto 10");
}

TEST_F(SettingsWindow, DtmfTwoToneAndHiddenControls) {
    at(0xE146) = 0x23;
    at(0xE149) = 1;
    // The volume byte is not the entry number: it is looked up in VolumeSeq. The value of element
    // 37 must therefore select entry 37, and choosing entry 200 below stores element 200.
    at(0xE602) = VolumeSeq[37];
    at(0xE711) = 0x04;
    // This 5 is brought down to 1 by the load, while the 5 in the next byte, 0xEC2C, is kept and
    // simply counts as checked.
    at(0xEC29) = 5;
    at(0xEC2C) = 5;
    at(0xEC3F) = 0;
    at(0xEC3D) = 0;
    // One above the last entry, 250, so the load falls back to 40, which the list shows as 800.
    at(0xEC2D) = 251;
    at(0xEC39) = 2;
    at(0xEC58) = 30;
    at(0xEC9F) = 11;
    at(0xEC9A) = 0x10;
    at(0xEC9D) = 0x04;
    const FlashBytes before = FlashImage();
    const FlashBytes loaded = load();
    EXPECT_EQ(show(diff(before, loaded)), show({{0xEC29, 1}, {0xEC2D, 40}, {0xEC9F, 10}}));
    EXPECT_EQ(cbo(52)->currentText(), "#");
    EXPECT_EQ(cbo(53)->currentIndex(), 1);
    EXPECT_EQ(cbo(57)->currentIndex(), 37);
    EXPECT_EQ(cbo(38)->currentIndex(), 1);
    EXPECT_EQ(cbo(45)->currentText(), "800");
    EXPECT_EQ(cbo(51)->currentText(), "Glint20s");
    EXPECT_EQ(cbo(10)->currentText(), "30s");
    EXPECT_EQ(cbo(59)->currentText(), "10");
    EXPECT_EQ(cbo(54)->itemText(0), "0s");
    EXPECT_EQ(cbo(55)->itemText(0), "Off");
    EXPECT_EQ(cbo(46)->itemText(242), "2500");
    for (int i : {8, 30, 29, 20, 23}) EXPECT_TRUE(chk(i)->isChecked()) << "chkPc" << i;
    EXPECT_FALSE(chk(31)->isChecked());

    // Digit time: the interval follows a choice, never a load.
    choose(cbo(46), 10);
    EXPECT_EQ(show(diff(loaded, FlashImage())), show({{0xEC2E, 10}, {0xEC2F, 10}}));
    // The entries fit 80 + 10 * index: entry 10 reads 180 and entry 242 reads 2500.
    EXPECT_EQ(cbo(47)->currentText(), "180");
    choose(cbo(47), 3);
    EXPECT_EQ(at(0xEC2E), 10);
    EXPECT_EQ(at(0xEC2F), 3);
    // Changes the digit time behind the pages' back and loads. The interval keeps its 3, which
    // shows that the coupling hangs on the user's choice and not on the value.
    at(0xEC2E) = 20;
    load();
    EXPECT_EQ(at(0xEC2F), 3);

    struct Case {
        const char* name;
        std::function<void(SettingsWindow&)> edit;
        Diff expected;
    };
    const Case cases[] = {
        {"stun code", [](SettingsWindow& t) { choose(t.cbo(52), 0); }, {{0xE146, 0}}},
        {"stun code A", [](SettingsWindow& t) { choose(t.cbo(52), 1); }, {{0xE146, 0x41}}},
        {"stun type",
         [](SettingsWindow& t) {
             // A disabled box takes no key events, so it is enabled by hand before the choice.
             t.cbo(53)->setEnabled(true);  // as with a long stun code
             choose(t.cbo(53), 0);
         },
         {{0xE149, 0}}},
        {"volume", [](SettingsWindow& t) { choose(t.cbo(57), 200); }, {{0xE602, VolumeSeq[200]}}},
        {"ani", [](SettingsWindow& t) { click(t.chk(30)); }, {{0xEC29, 0}}},
        {"key lock kept until clicked", [](SettingsWindow& t) { click(t.chk(29)); }, {{0xEC2C, 0}}},
        {"show phone book", [](SettingsWindow& t) { click(t.chk(31)); }, {{0xEC3F, 1}}},
        {"two-tone side tone", [](SettingsWindow& t) { click(t.chk(28)); }, {{0xEC3D, 1}}},
        {"group code", [](SettingsWindow& t) { choose(t.cbo(50), 6); }, {{0xEC38, 6}}},
    };
    for (const Case& c : cases) {
        const FlashBytes start = load();
        c.edit(*this);
        EXPECT_EQ(show(diff(start, FlashImage())), show(c.expected)) << c.name;
        // Goes back to the image as loaded, so that each case starts from the same bytes and its
        // difference holds just its own edit.
        FlashImage() = start;
    }
}

// Every caption of the settings pages fits its control, and every list shows its longest
// entry whole, in each language.
class SettingsCaptions : public SettingsWindow, public ::testing::WithParamInterface<int> {
protected:
    // The fixture asks for the language while it sets the window up, so each parameter gets a
    // window of its own in that language.
    int language() const override { return GetParam(); }
};

TEST_P(SettingsCaptions, NothingClipped) {
    // The check runs at one set window size, because controls that stretch with the window would
    // otherwise hide a lack of room.
    w->resize(881, 560);
    // Starts at 1 because page 0 holds the channels; pages 1 to 4 are the settings.
    for (int tab = 1; tab <= 4; ++tab) {
        w->sstabSetMode->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QWidget* c : w->pageFrame(tab)->findChildren<QWidget*>()) {
            // Hidden controls have no settled size and show nothing that could be cut off.
            if (!c->isVisible()) continue;
            const QFontMetrics fm(c->font());
            const std::string name = c->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(c)) {
                // Measured against the contents rectangle, since the frame and margins of a label
                // take room away from its text.
                EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width())
                    << l->text().toStdString();
            } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
                EXPECT_LE(fm.horizontalAdvance(g->title()), g->width()) << g->title().toStdString();
            } else if (auto* p = qobject_cast<QPushButton*>(c)) {
                EXPECT_GE(p->width(), fm.horizontalAdvance(p->text())) << p->text().toStdString();
            } else if (auto* list = qobject_cast<QListWidget*>(c)) {
                // The viewport leaves out the frame and scroll bar, and the column's size hint
                // includes the check box, so this is the room the entries really have.
                EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << name;
            } else if (auto* box = qobject_cast<QComboBox*>(c)) {
                QStyleOptionComboBox opt;
                opt.initFrom(box);
                // Just the edit field counts: the arrow and the frame of the box are no room for
                // text. The width is compared with the longest of all entries, not with the one
                // chosen.
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                                 QStyle::SC_ComboBoxEditField, box);
                int longest = 0;
                for (int i = 0; i < box->count(); ++i)
                    longest = std::max(longest, fm.horizontalAdvance(box->itemText(i)));
                EXPECT_LE(longest, field.width()) << name;
            }
        }
    }
}

// Until a page is first shown its scroll area offers Qt's largest scroll-area hint without
// measuring the page; that is only right while every page needs at least that much room.
TEST_P(SettingsCaptions, HiddenPagesHintWhatTheyHintOnceShown) {
    // All hints are taken before any settings page is shown, because showing a page makes its
    // scroll area measure it. Element 0 stays unused, so that the index is the tab number.
    std::array<QSize, 5> hidden{};
    for (int tab = 1; tab <= 4; ++tab) {
        auto* scroll = w->pageFrame(tab)->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        ASSERT_FALSE(scroll->isVisible());
        hidden[static_cast<std::size_t>(tab)] = scroll->sizeHint();
    }
    for (int tab = 1; tab <= 4; ++tab) {
        w->sstabSetMode->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        auto* scroll = w->pageFrame(tab)->findChild<QScrollArea*>();
        // If a page became smaller than the hint Qt allows at most, the two would differ and the
        // window could change size when the tab is opened.
        EXPECT_EQ(scroll->sizeHint(), hidden[static_cast<std::size_t>(tab)]) << "page " << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsCaptions,
                         ::testing::Values(kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish),
                         test::LanguageCaseName);

// The window over a radio emulator, reached through the progress window as Program > Read and
// Write run it.
class SettingsRadio : public SettingsWindow {
protected:
    void SetUp() override {
        // The base set-up comes first: it creates the window, the image and the settings file that
        // the steps below use.
        SettingsWindow::SetUp();
        InitComCode();
        BuildPageScrTables();
        ClearSoftVersionTables();
        InitSoftVersionTable();
        WriteProfileString(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0"),
                           SettingsFilePath());
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        // The variable maps port number 15 to the emulator's end of the serial line, so the
        // program opens it like a real port. It has to be set before the first transfer.
        qputenv("K6_COM15", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = 15;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
    }
    void TearDown() override {
        // The program state is reset while the emulator still runs, then the radio stops and the
        // port mapping goes, and the window is taken down last: roughly the set-up in reverse.
        State().reset();
        radio.stop();
        qunsetenv("K6_COM15");
        SettingsWindow::TearDown();
    }
    // Prepares the progress window for the direction, shows it and presses the matching button.
    // The result is true when no message has been shown at all, so a text left over from an
    // earlier step would also make it false.
    bool runCommun(CommunMode mode) {
        frmCommun& c = FrmCommun();
        c.PrepareFor(mode);
        c.show();
        (mode == CommunMode::Read ? c.cmdRead : c.cmdWrite)->click();
        return dialogs.shownTexts.isEmpty();
    }

    emu::RadioEmulator radio;
    MSComm comm;
    // Declared after comm because it is built on it: members are created in this order and
    // destroyed in the reverse one.
    test::FakeHost host{comm};
};

TEST_F(SettingsRadio, Para1EditsSurviveSaveOpenAndTheRadio) {
    WriteBandLimits(FlashImage(), {13600000, 17400000, 40000000, 47000000});
    load();
    choose(cbo(4), 7);
    choose(cbo(12), 0);
    click(chk(12));
    click(chk(37));
    choose(vox(4), 133);
    // The bytes touched by the five edits above; the CTCSS/DCS box accounts for two of them, the
    // mark and the byte derived from it.
    const std::array<int, 6> bytes{0xEC0C, 0xEC92, 0xEC9A, 0xE72C, 0xE72B, 0xE724};
    std::map<int, int> stored;
    // The values are read from the image and not written down here, so this test is about keeping
    // them; whether they are right is checked by the edit tests.
    for (int a : bytes) stored[a] = at(a);
    // Checks controls and bytes together: a refresh that forgets a control and a transfer that
    // loses a byte both fail. The text names the step that broke.
    auto expectShown = [&](const char* after) {
        EXPECT_EQ(cbo(4)->currentIndex(), 7) << after;
        EXPECT_EQ(cbo(12)->currentIndex(), 0) << after;
        EXPECT_TRUE(chk(12)->isChecked()) << after;
        EXPECT_TRUE(chk(37)->isChecked()) << after;
        EXPECT_EQ(vox(4)->currentIndex(), 133) << after;
        for (int a : bytes) EXPECT_EQ(at(a), stored[a]) << after << " " << std::hex << a;
    };
    const QString file = dir.filePath(QStringLiteral("para1.NDat"));
    ASSERT_EQ(WriteDatFile(file), DatFileResult::Ok);
    // Wipes the edits from the image and the pages before the file is read, so that what is shown
    // afterwards must come from the file.
    FillNewRadioData(FlashImage());
    load();
    ASSERT_EQ(ReadDatFile(file), DatFileResult::Ok);
    SoftDisplay();
    expectShown("open");

    ASSERT_TRUE(runCommun(CommunMode::Write)) << dialogs.shownTexts.join(u'|').toStdString();
    FillNewRadioData(FlashImage());
    load();
    // Confirms that the edits are really gone from the pages before the radio is read; without
    // this, a read that does nothing could pass.
    ASSERT_EQ(cbo(4)->currentIndex(), 0);
    ASSERT_TRUE(runCommun(CommunMode::Read)) << dialogs.shownTexts.join(u'|').toStdString();
    expectShown("radio read");
}

// The settings pages in the whole program: restore defaults, and what Open then Save As keeps.
class SettingsProgram : public test::ShellFixture {};

TEST_F(SettingsProgram, RestoreDefaultsOpensTheDefaultsFileOrChangesNothing) {
    writeTemplate();
    mdifrmMain& m = startMainWindow();
    SettingsPages& p = m.settingsPages();
    const QString defaults = path(QStringLiteral("DefRadioSet.def"));
    // The start-up files include the defaults, so the file is removed to bring about the failing
    // case.
    ASSERT_TRUE(QFile::remove(defaults));
    FlashImage()[0xEC0C] = 9;
    SoftDisplay();
    const FlashBytes before = FlashImage();
    const QString currentFile = Shell().CurrentFilePath;
    // The changed option is unsaved: Open's question comes first.
    dialogs.shownTexts.clear();
    dialogs.msgAnswers = {MsgResult::Yes};
    m.channelWindow().settingsButton(0)->click();
    // Text 74 is the question about unsaved changes and text 83 the message for a file that cannot
    // be found. The order matters: the question is answered before the file is looked for.
    EXPECT_EQ(dialogs.shownTexts, (QStringList{SoftFaceText(74), SoftFaceText(83)}));
    EXPECT_EQ(show(diff(before, FlashImage())), "");
    EXPECT_EQ(Shell().CurrentFilePath, currentFile);
    // The failed attempt must not create an empty file in its place.
    EXPECT_FALSE(QFile::exists(defaults));

    ASSERT_TRUE(WriteDefaultDataFiles(dir.path()));
    dialogs.shownTexts.clear();
    dialogs.msgAnswers = {MsgResult::Yes};
    m.channelWindow().settingsButton(0)->click();
    // The failed attempt left the change unsaved, so the question comes again, but now no message
    // follows it.
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(74)});
    EXPECT_EQ(Shell().CurrentFilePath, defaults);
    // The byte set to 9 has been replaced by the file's, and the box shows the new value.
    EXPECT_NE(FlashImage()[0xEC0C], 9);
    EXPECT_EQ(p.cboPc[4]->currentIndex(), FlashImage()[0xEC0C]);
}

// What a load of the pages makes of random option pages, written independently of the tables.
void ClampModel(FlashBytes& image) {
    struct IndexClamp {
        int addr, last, replacement;
    };
    // A value above "last" becomes "replacement", which may be the last entry or a default further
    // down: 0xEC2E goes from 243 to 242, but 0xEC2D from 251 to 40. There is no lower limit.
    const IndexClamp clamps[] = {
        {0xEC0C, 20, 2},    {0xEC43, 10, 0},    {0xEC16, 2, 0},     {0xEC42, 5, 0},     {0xEC05, 9, 5},
        {0xEC15, 8, 0},     {0xEC41, 7, 4},     {0xEC23, 24, 0},    {0xEC03, 9, 4},     {0xEC46, 5, 2},
        {0xEC14, 2, 0},     {0xEC4E, 25, 3},    {0xEC1D, 25, 3},    {0xEC4C, 128, 0},   {0xEC4D, 128, 0},
        {0xEC13, 10, 0},    {0xEC48, 2, 0},     {0xEC49, 250, 30},  {0xEC01, 4, 4},     {0xEC21, 10, 7},
        {0xEC9B, 150, 150}, {0xEC9C, 150, 150}, {0xEC44, 31, 17},   {0xEC45, 15, 15},   {0xEC93, 24, 0},
        {0xEC17, 2, 0},     {0xEC5D, 1, 1},     {0xEC5E, 1, 1},     {0xEC5C, 128, 0},   {0xEC5A, 128, 0},
        {0xEC32, 128, 0},   {0xEC33, 128, 0},   {0xEC34, 128, 0},   {0xEC35, 128, 0},   {0xEC31, 250, 10},
        {0xEC07, 7, 4},     {0xEC08, 3, 1},     {0xEC09, 3, 0},     {0xEC0A, 3, 0},     {0xEC58, 30, 10},
        {0xEC9F, 10, 10},   {0xEC2D, 250, 40},  {0xEC2E, 242, 242}, {0xEC2F, 242, 242}, {0xEC37, 250, 250},
        {0xEC38, 6, 0},     {0xEC39, 250, 0},   {0xEC3E, 250, 250}, {0xEC5F, 250, 250}, {0xEC24, 15, 0},
        {0xEC25, 17, 0},    {0xEC26, 15, 0},    {0xEC27, 17, 0}};
    for (const IndexClamp& c : clamps)
        if (image[c.addr] > c.last) image[c.addr] = static_cast<uint8_t>(c.replacement);
    // Yes-or-no bytes: anything above 1 becomes 1, so a checked option stays checked.
    for (int a : {0xEC1B, 0xEC0B, 0xEC0E, 0xEC47, 0xEC50, 0xEC4B, 0xEC59, 0xEC4A, 0xEC0F, 0xEC29, 0xEC2B,
                  0xEC3A, 0xEC3D})
        if (image[a] > 1) image[a] = 1;
    // The stun group code is a character of A-D, * or #, the stun type 0 or 1; anything else is 0.
    const uint8_t stunCodes[] = {0, 0x41, 0x42, 0x43, 0x44, 0x2A, 0x23};
    if (std::find(std::begin(stunCodes), std::end(stunCodes), image[0xE146]) == std::end(stunCodes))
        image[0xE146] = 0;
    if (image[0xE149] > 1) image[0xE149] = 0;
    // Derived from the mark beside it whatever it held before, so it is rewritten even when the
    // stored value is in range.
    image[0xE72B] = image[0xE72C] == 0x99 ? 5 : 15;
    // Two-tone entries in use: the time of a shown tone above 10.0 s reads 1.0 s, the interval
    // of an entry with both tones shown above 2.0 s reads 0.5 s.
    for (int a = 0xE400; a < 0xE500; a += 8) {
        // Entries without the mark 0x5A are left alone, however large their times are.
        if (image[a + 7] != 0x5A) continue;
        const auto shown = [&](int at) {
            // Low byte first, the shift binding tighter than the "or": 45 0B gives 0x0B45 = 2885,
            // the lowest tone that shows, and 54 79 gives 31060, the highest.
            const int tone = image[at] | image[at + 1] << 8;
            return tone >= 2885 && tone <= 31060;
        };
        if (shown(a) && image[a + 2] > 100) image[a + 2] = 10;
        if (shown(a + 3) && image[a + 5] > 100) image[a + 5] = 10;
        if (shown(a) && shown(a + 3) && image[a + 6] > 20) image[a + 6] = 5;
    }
}

// The pages are built the first time a settings tab shows; until then every load writes what
// the pages' load would, and building them later writes nothing more.
TEST_F(SettingsProgram, PagesBuiltWhenASettingsTabFirstShowsFindTheImageAlreadyAsTheirLoadLeavesIt) {
    writeTemplate();
    mdifrmMain& m = startMainWindow();
    EXPECT_FALSE(m.settingsPagesBuilt()) << "no settings tab has shown yet";
    FlashBytes random = FlashImage();
    // Just the option page and the two-tone list are made random; the rest of the image stays as
    // start-up left it.
    for (int a = 0xEC00; a < 0xF000; ++a) random[a] = static_cast<uint8_t>(test::Random().bounded(256));
    for (int a = 0xE400; a < 0xE500; ++a) random[a] = static_cast<uint8_t>(test::Random().bounded(256));
    // Rules that random bytes seldom reach: a two-tone entry in use (byte 7 0x5A) with its
    // times above 10.0 s and its interval above 2.0 s, judged by which tones show (288.5 to
    // 3106.0 Hz), in the first, middle and last entries; the "Support All CTCSS/DCS" mark; a
    // stun code the list holds; clamps that only values above 242 or 250 reach.
    struct Fixed {
        const char* what;
        int addr;
        QByteArray stored, loaded;
    };
    // The loaded bytes are written out by hand, so these cases do not lean on the model. In the
    // first, the times 0x65 and 0xff become 0x0a and the interval 0x15 becomes 0x05. In the
    // second, 0x64 and 0x14 sit exactly on the limits and stay. Where one tone does not show, its
    // time and the interval keep even large values.
    const Fixed fixed[] = {
        {"two-tone 1, both tones shown", 0xE400, QByteArray::fromHex("983a65ac0dff155a"),
         QByteArray::fromHex("983a0aac0d0a055a")},
        {"two-tone 2, at the limits", 0xE408, QByteArray::fromHex("983a64ac0d64145a"),
         QByteArray::fromHex("983a64ac0d64145a")},
        {"two-tone 16, only A shown", 0xE478, QByteArray::fromHex("983ac8ffffc8c85a"),
         QByteArray::fromHex("983a0affffc8c85a")},
        {"two-tone 17, only B shown", 0xE480, QByteArray::fromHex("440b96547996635a"),
         QByteArray::fromHex("440b9654790a635a")},
        {"two-tone 31, A at 288.5, B at 3106.1", 0xE4F0, QByteArray::fromHex("450bc85579c8c85a"),
         QByteArray::fromHex("450b0a5579c8c85a")},
        {"two-tone 32, both tones shown", 0xE4F8, QByteArray::fromHex("5479ff4a0bc8ff5a"),
         QByteArray::fromHex("54790a4a0b0a055a")},
        {"two-tone 15, not in use", 0xE470, QByteArray::fromHex("983affac0dffff5b"),
         QByteArray::fromHex("983affac0dffff5b")},
        {"all CTCSS/DCS on", 0xE72B, QByteArray::fromHex("0099"), QByteArray::fromHex("0599")},
        {"stun group code #", 0xE146, QByteArray::fromHex("23"), QByteArray::fromHex("23")},
        {"stun type 1", 0xE149, QByteArray::fromHex("01"), QByteArray::fromHex("01")},
        {"clamps above 250 and 242", 0xEC2D, QByteArray::fromHex("fbf3f2"), QByteArray::fromHex("28f2f2")},
        {"a clamp above 250 to 30", 0xEC49, QByteArray::fromHex("fb"), QByteArray::fromHex("1e")},
    };
    // Copied after the random fill, which would otherwise overwrite them.
    for (const Fixed& f : fixed) std::copy(f.stored.begin(), f.stored.end(), random.begin() + f.addr);
    // WriteDatFile saves the current image, so the random one is put in place just for the
    // writing. Afterwards the former image returns, and what appears after opening must come from
    // the file.
    const FlashBytes kept = FlashImage();
    FlashImage() = random;
    const QString file = path(QStringLiteral("random.NDat"));
    ASSERT_EQ(WriteDatFile(file), DatFileResult::Ok);
    FlashImage() = kept;
    m.OpenFile(file);
    // Opening a file must not build the pages, yet the clamps checked next have to be applied
    // already.
    EXPECT_FALSE(m.settingsPagesBuilt());
    const FlashBytes opened = FlashImage();
    FlashBytes expected = random;
    ClampModel(expected);
    Diff wrong;
    // Compares from the start of the channels to the end of the option page, which also shows that
    // the channel area comes through unchanged.
    for (int a = 0xC800; a < 0xF000; ++a)
        if (opened[a] != expected[a]) wrong[a] = opened[a];
    EXPECT_EQ(show(wrong), "");
    for (const Fixed& f : fixed)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(opened.data()) + f.addr, f.loaded.size())
                      .toHex(' ')
                      .toStdString(),
                  f.loaded.toHex(' ').toStdString())
            << f.what;

    // Showing the first settings tab is what builds the pages.
    m.channelWindow().sstabSetMode->setCurrentIndex(1);
    ASSERT_TRUE(m.settingsPagesBuilt());
    EXPECT_EQ(show(diff(opened, FlashImage())), "") << "building and loading the pages writes nothing";
    // Building must not make the file count as changed either, or the user would be asked to save
    // after merely looking at a tab.
    EXPECT_FALSE(FlashChangedSinceSnapshot());
    SettingsPages& p = m.settingsPages();
    EXPECT_EQ(p.cboPc[4]->currentIndex(), FlashImage()[0xEC0C]) << "the pages show the image";
    EXPECT_EQ(p.chkPc[37]->isChecked(), FlashImage()[0xE72C] == 0x99);
}

// A settings button of the channel page pressed before the pages exist acts once.
TEST_F(SettingsProgram, ChannelPageButtonBeforeThePagesActsOnce) {
    writeTemplate();
    mdifrmMain& m = startMainWindow();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("DefRadioSet.def"))));
    ASSERT_FALSE(m.settingsPagesBuilt());
    dialogs.shownTexts.clear();
    m.channelWindow().settingsButton(0)->click();
    // One message and no question: nothing has been changed, so the defaults file is looked for at
    // once. If the press were handled both by the building and by the new pages, the text would
    // appear twice.
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(83)});
    EXPECT_TRUE(m.settingsPagesBuilt());
    // The second press goes to pages that exist already and must also act once.
    dialogs.shownTexts.clear();
    m.channelWindow().settingsButton(0)->click();
    EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(83)});
}

TEST_F(SettingsProgram, OpenThenSaveAsChangesOnlyWhatTheLoadClamps) {
    writeTemplate();
    mdifrmMain& m = startMainWindow();
    QRandomGenerator* rng = &test::Random();
    const FlashBytes base = FlashImage();
    // Twelve rounds, each with fresh random bytes, because a single one would leave many clamps
    // and combinations untouched.
    for (int round = 0; round < 12; ++round) {
        FlashBytes random = base;
        // The bytes 0xE700 to 0xE710 keep their start-up values; the rest of the area becomes
        // random.
        for (int a = 0xE000; a < 0xE800; ++a)
            if (a < 0xE700 || a > 0xE710) random[a] = static_cast<uint8_t>(rng->bounded(256));
        for (int a = 0xEC00; a < 0xF000; ++a) random[a] = static_cast<uint8_t>(rng->bounded(256));
        FlashImage() = random;
        const QString in = path(QStringLiteral("in%1.NDat").arg(round));
        const QString out = path(QStringLiteral("out%1.NDat").arg(round));
        ASSERT_EQ(WriteDatFile(in), DatFileResult::Ok);
        // Puts the start-up image back before opening, so that the random bytes can reach the
        // program just through the file.
        FlashImage() = base;
        m.OpenFile(in);
        // The name for Save As has to be waiting before the call, as the scripted file dialog
        // takes its answer from this list.
        dialogs.fileAnswers.push_back(out);
        m.SaveAsFile();
        // Reads the saved file back into the image, so the comparison covers what was written to
        // disk and not just what was in memory.
        ASSERT_EQ(ReadDatFile(out), DatFileResult::Ok);
        FlashBytes expected = random;
        ClampModel(expected);
        Diff wrong;
        for (int a = 0xC800; a < 0xF000; ++a)
            if (FlashImage()[a] != expected[a]) wrong[a] = FlashImage()[a];
        EXPECT_EQ(show(wrong), "") << "round " << round;
    }
}

}  // namespace
}  // namespace k6
