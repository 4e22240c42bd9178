/*
 * Drives the frmAdjMore window without a user and checks what it shows against the shared flash
 * image. ShowAdjMoreData carries the image into the controls, and the controls' signals carry a
 * choice back into the image unless AdjMoreFilling marks a load in progress. Tests therefore set
 * image bytes first, then load, then raise signals and compare bytes. The buttons that open an
 * access prompt need their answer queued before the click. The last test runs the same load
 * through the memory editor's hook, which works only while TmEnabled is set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/AdjMoreFields.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/link/Images.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Queues answers for the modal prompts and resets the program state after each test, since the
// window works on global data that would otherwise carry over.
class AdjMoreWindowTest : public ::testing::Test {
protected:
    // An answer still in the queue means that a button did not ask for its code, which the frame
    // checks alone might not reveal.
    void TearDown() override {
        EXPECT_TRUE(dialogs.modalActions.empty()) << "an answer was left for a prompt that never came";
        State().reset();
    }
    // Answers the next access prompt with `code`.
    void Answer(const QString& code) {
        // The code is captured by value because the action runs later, inside the click, when the
        // caller's string may be gone.
        dialogs.modalActions.push_back([code](QDialog& d) {
            auto* p = qobject_cast<frmInputCode*>(&d);
            ASSERT_NE(p, nullptr) << "the next modal window is not the access prompt";
            p->txtInputCode->setText(code);
            // The click handler waits in the modal prompt, so closing it is what lets the handler
            // go on and judge the code.
            p->close();
        });
    }
    // Gives null for a field whose control is not a combo box, so callers must name a combo field.
    static QComboBox* combo(frmAdjMore& w, const char* name, int i = 0) {
        return qobject_cast<QComboBox*>(w.control(name, i));
    }

    test::ScriptedDialogs dialogs;
};

TEST_F(AdjMoreWindowTest, OpensWithItsFramesAndLists) {
    frmAdjMore w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("参数调节"));
    // isHidden is used because the window is never shown: isVisible would be false for every
    // frame, while isHidden is true only for those hidden on purpose.
    for (QGroupBox* f : {w.fraSqlPara, w.fraRxRespDev, w.fraReg34H, w.fraReg65H}) EXPECT_TRUE(f->isHidden());
    EXPECT_FALSE(w.fraAdjMenu->isHidden());
    EXPECT_EQ(combo(w, "cboSqlThreshold", 5)->count(), 8);
    // Entry 0 is labelled 1, so the text in this list must not be taken for the value that is
    // stored, which is the list index.
    EXPECT_EQ(combo(w, "cboSqlThreshold", 5)->itemText(0), "1");
    EXPECT_EQ(combo(w, "cboRxResp42L")->count(), 256);
    w.InitPwrOutputList();
    EXPECT_EQ(combo(w, "cboRda1846SPwrOutput", 1)->count(), 16);
    EXPECT_EQ(combo(w, "cboRda1846SPwrOutput", 1)->itemText(15), "7dBm");
    EXPECT_EQ(w.vsfgGridMenu->rowCount(), 99);
    // Grid rows count from 0 and menu fields from 1, so row 98 is number 99.
    EXPECT_EQ(w.vsfgGridMenu->item(98, 0)->text(), "99");
}

// The placement table and the field table must agree: each field gets exactly one control, laid
// out in a frame, and each frame answers to a name of its own.
TEST_F(AdjMoreWindowTest, EveryFieldHasOneControlInAFrameAndEveryFrameItsOwnName) {
    frmAdjMore w;
    int combos = 0, checks = 0;
    for (const AdjField& f : AdjMoreFields()) {
        if (f.control == AdjControl::MenuCell) continue;
        combos += f.control == AdjControl::Combo;
        checks += f.control == AdjControl::Check;
        QWidget* c = w.control(f.name, f.index);
        ASSERT_NE(c, nullptr) << f.name << "(" << f.index << ")";
        ASSERT_NE(c->parentWidget()->layout(), nullptr) << f.name << "(" << f.index << ")";
        // indexOf gives -1 for a widget that is a child of the frame but was never added to its
        // layout; such a control would float at the frame's corner.
        EXPECT_GE(c->parentWidget()->layout()->indexOf(c), 0) << f.name << "(" << f.index << ")";
    }
    // A field placed twice would leave a second, unbound control on the page. The one extra
    // check box is the unread "VS" box.
    EXPECT_EQ(w.findChildren<QComboBox*>().size(), combos);
    EXPECT_EQ(w.findChildren<QCheckBox*>().size(), checks + 1);

    QStringList names;
    for (const QGroupBox* box : w.findChildren<QGroupBox*>()) {
        EXPECT_FALSE(box->objectName().isEmpty()) << box->title().toStdString();
        EXPECT_FALSE(names.contains(box->objectName())) << box->objectName().toStdString();
        names << box->objectName();
    }
    for (const char* frame : {"fraBatPara_0", "fraBatPara_3", "fraBatPara_4", "fraBatPara_6", "fra134174"})
        EXPECT_TRUE(names.contains(frame)) << frame;
}

// Without a load (the shipped settings never run one) no list may show a value that is not the
// radio's, and the detector-count word is packed only once all five counts are known.
TEST_F(AdjMoreWindowTest, ListsStartWithoutSelectionAndA5AHChangeWaitsForALoad) {
    // A reference to the shared image, so the bytes set here and further down are what the window
    // reads and writes.
    auto& img = FlashImage();
    img[0xE832] = 0xD1;
    img[0xE833] = 0x58;
    frmAdjMore w;
    w.InitPwrOutputList();
    int combos = 0;
    for (const AdjField& f : AdjMoreFields()) {
        if (f.control != AdjControl::Combo) continue;
        ++combos;
        EXPECT_EQ(combo(w, f.name, f.index)->currentIndex(), -1) << f.name << "(" << f.index << ")";
        EXPECT_TRUE(combo(w, f.name, f.index)->currentText().isEmpty()) << f.name;
    }
    // Without this check the loop would also pass if the table held no combo fields.
    ASSERT_GT(combos, 0);

    const auto before = FlashImage();
    // The first and the last count are tried while the other four still have no selection, so the
    // word cannot be composed and the store must be refused.
    for (int i : {0, 4}) {
        auto* box = combo(w, "cboReg5A", i);
        box->setCurrentIndex(2);
        // setCurrentIndex does not raise activated, which Qt keeps for a user's choice, so the
        // test has to raise it itself.
        emit box->activated(2);
        EXPECT_EQ(FlashImage(), before) << "cboReg5A(" << i << ")";
    }

    w.ShowAdjMoreData();
    for (const AdjField& f : AdjMoreFields()) {
        if (f.control != AdjControl::Combo) continue;
        EXPECT_GE(combo(w, f.name, f.index)->currentIndex(), 0) << f.name << "(" << f.index << ")";
    }
    // 0x58D1 holds the counts 1, 2, 3, 4, 5 from (0) up.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.value("cboReg5A", i), i + 1);
    // Refilling the power lists, as the alignment window does when it opens, keeps the load.
    img[0xE901] = 9;
    w.ShowAdjMoreData();
    w.InitPwrOutputList();
    EXPECT_EQ(w.value("cboRda1846SPwrOutput", 1), 9);

    auto* box = combo(w, "cboReg5A", 0);
    box->setCurrentIndex(7);
    emit box->activated(7);
    // Only the low three bits belong to count 0: 0xD1 becomes 0xD7, and the other four counts are
    // packed again unchanged.
    EXPECT_EQ(FlashImage()[0xE832], 0xD7);
    EXPECT_EQ(FlashImage()[0xE833], 0x58);
}

// The menu grid's titles and widths follow the language; one the program lacks reads as simplified.
TEST_F(AdjMoreWindowTest, MenuGridHeadOfEachLanguage) {
    struct Case {
        int language;
        const char* number;
        const char* menu;
        int menuWidth;
    };
    const Case cases[] = {
        {kLangSimplifiedChinese, "序号", "菜单列表", 693},
        {kLangTraditionalChinese, "序號", "菜單列表", 733},
        {kLangEnglish, "No.", "Menu List", 733},
        {0, "序号", "菜单列表", 693},
    };
    // The language is a global that CurrentLanguage returns by reference, so it has to be put back
    // for the tests that follow.
    const int saved = CurrentLanguage();
    frmAdjMore w;
    for (const Case& c : cases) {
        CurrentLanguage() = c.language;
        // Called again on the same window for each language, so the head must be replaced in
        // place, including the width that an earlier language set.
        w.InitMenuGrid();
        QTableWidget* grid = w.vsfgGridMenu;
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.number)) << c.language;
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.menu)) << c.language;
        EXPECT_EQ(grid->columnWidth(0), 40) << c.language;
        EXPECT_EQ(grid->columnWidth(1), c.menuWidth) << c.language;
    }
    // The checks in the loop do not end the test when they fail, so this line is reached in that
    // case too.
    CurrentLanguage() = saved;
}

TEST_F(AdjMoreWindowTest, LoadShowsTheImageAndWritesOnlyTheNormalisations) {
    auto& img = FlashImage();
    img[0xE801] = 0xE5;
    img[0xE81B] = 0x80;
    img[0xE81C] = 0x5A;
    img[0xE84B] = 0x00;
    img[0xE900] = 0xFF;
    img[0xEA80] = 0x03;
    frmAdjMore w;
    // Taken after the constructor and before the load, so the comparison below covers the load
    // alone.
    const auto before = FlashImage();
    w.ShowAdjMoreData();
    // The flag must be back at 0, or every later choice by the user would be refused.
    EXPECT_EQ(AdjMoreData().AdjMoreFilling, 0);
    EXPECT_EQ(w.value("hscWideDev134174", 1), 5);
    EXPECT_EQ(w.devText.value({"hscWideDev134174", 1})->text(), "5");
    EXPECT_EQ(w.value("cboCdVoiSub", 0), 7);
    // Bit 7 of 0xE81B counts 16 and the high nibble of 0xE81C is 5, which makes 21; the low nibble
    // is the 10 expected for cboGainTx44H.
    EXPECT_EQ(w.value("cboPgaGain0AH"), 21);
    EXPECT_EQ(combo(w, "cboPgaGain0AH")->count(), 32);
    EXPECT_EQ(w.value("cboGainTx44H"), 10);
    EXPECT_EQ(w.value("cboVoiceGainRx41H"), 14);
    // The byte held 0xFF, which the load reads as 15, the last of the sixteen power entries.
    EXPECT_EQ(combo(w, "cboRda1846SPwrOutput", 0)->currentText(), "7dBm");
    for (std::size_t a = 0; a < before.size(); ++a) {
        // Only these two bytes were out of form: 0x00 in 0xE84B becomes 0x8E, and 0xFF in 0xE900
        // becomes 0x0F.
        if (a == 0xE84B || a == 0xE900) continue;
        EXPECT_EQ(FlashImage()[a], before[a]) << std::hex << a;
    }
    EXPECT_EQ(FlashImage()[0xE84B], 0x8E);
    EXPECT_EQ(FlashImage()[0xE900], 0x0F);
    EXPECT_EQ(FlashImage()[0xEA80], 0x03);
    EXPECT_TRUE(w.vsfgGridMenu->item(0, 1)->text().isEmpty());
}

TEST_F(AdjMoreWindowTest, UserChangesWriteAndLoadingBlocksThem) {
    frmAdjMore w;
    w.ShowAdjMoreData();
    auto* box = combo(w, "cboSqlThreshold", 1);
    box->setCurrentIndex(5);
    emit box->activated(5);
    // 5 is 2 * 2 + 1, so the second byte gets 2 and the 1 goes to bit 7 of the first. The mask on
    // the next line leaves out the low seven bits, which belong to cboSqlThreshold(0).
    EXPECT_EQ(FlashImage()[0xE821], 0x02);
    EXPECT_EQ(FlashImage()[0xE820] & 0x80, 0x80);

    // Typing into a deviation text box writes nothing; the scroll bar does.
    const auto before = FlashImage();
    w.devText.value({"hscWideDev200260", 0})->setText("77");
    EXPECT_EQ(FlashImage(), before);
    // A scroll bar raises valueChanged for a change made by the program as well, so no signal has
    // to be raised by hand here.
    qobject_cast<QScrollBar*>(w.control("hscWideDev200260", 0))->setValue(77);
    EXPECT_EQ(FlashImage()[0xE804], 77);

    const auto held = FlashImage();
    // The state during a load. Since moving a scroll bar from code raises the same signal as the
    // user does, this flag is what keeps a load from writing to the image.
    AdjMoreData().AdjMoreFilling = -1;
    w.setValue("cboRxResp42L", 0, 9);
    w.setValue("chkOffAfcFunc", 0, 1);
    qobject_cast<QScrollBar*>(w.control("hscWideDev200260", 0))->setValue(12);
    EXPECT_EQ(FlashImage(), held);
}

TEST_F(AdjMoreWindowTest, CodeButtonsShowAndHideTheirFrames) {
    frmAdjMore w;
    const QString factory = AccessCodeValue(AccessCode::Factory);
    Answer(AccessCodeValue(AccessCode::RespDevSql));
    w.cmdRespDevSql_Click();
    // One right code opens three hidden frames at once and leaves the menu frame, visible from the
    // start, as it was.
    for (QGroupBox* f : {w.fraRxRespDev, w.fraReg34H, w.fraReg65H, w.fraAdjMenu}) EXPECT_FALSE(f->isHidden());
    Answer("wrong");
    w.cmdMenuAdjust_Click();
    // A wrong code hides the frame that this button governs and leaves those opened by the other
    // button alone.
    EXPECT_TRUE(w.fraAdjMenu->isHidden());
    EXPECT_FALSE(w.fraReg34H->isHidden());
    Answer(factory + "menu");
    w.cmdMenuAdjust_Click();
    EXPECT_FALSE(w.fraAdjMenu->isHidden());
    Answer("");
    w.cmdRespDevSql_Click();
    // cmdRespDevSql_Click governs the menu frame as well, so it hides what cmdMenuAdjust_Click has
    // just shown.
    EXPECT_TRUE(w.fraAdjMenu->isHidden());
    EXPECT_TRUE(w.fraReg65H->isHidden());
    Answer(AccessCodeValue(AccessCode::SqlPara));
    w.cmdSqlPara_Click();
    EXPECT_FALSE(w.fraSqlPara->isHidden());
}

}  // namespace
}  // namespace k6

#include "k6/alignment/ShowAdjData.h"
#include "k6/link/DatFile.h"
#include "k6/link/LinkState.h"
#include "k6/service/MemEditorData.h"

namespace k6 {
namespace {

// Byte 0xE84B serves as the sign that a load took place: loading turns 0x00 into 0x8E, so it must
// stay 0x00 while TmEnabled is off and change once it is on.
TEST(ShowAdjDataTest, RunsOnlyWithTmAndFromTheMemoryEditorHook) {
    InstallShowAdjData();
    FlashImage()[0xE84B] = 0x00;
    Link().TmEnabled = false;
    RunShowAdjData();
    EXPECT_EQ(FlashImage()[0xE84B], 0x00);

    Link().TmEnabled = true;
    // The window's own steps run while the page is marked as filling.
    struct CountingLoad : AlignmentWindowLoad {
        // Counts its calls and checks the flag from inside the load, the only moment at which it
        // can be seen at -1.
        void LoadAlignmentWindow() override {
            EXPECT_EQ(AdjMoreData().AdjMoreFilling, -1);
            ++runs;
        }
        int runs = 0;
    } load;
    SetAlignmentWindowLoad(&load);
    FlashImage()[0xE817] = 0x42;
    RunShowAdjData();
    EXPECT_EQ(load.runs, 1);
    EXPECT_EQ(FlashImage()[0xE84B], 0x8E);
    EXPECT_EQ(AdjMoreWindow().value("cboRxResp42L"), 0x42);
    // The hook fills the window but must not bring it up on the screen.
    EXPECT_TRUE(AdjMoreWindow().isHidden());
    EXPECT_EQ(AdjMoreData().AdjMoreFilling, 0);

    // This test has no fixture, so it resets the shared state itself.
    State().reset();
}

}  // namespace
}  // namespace k6
