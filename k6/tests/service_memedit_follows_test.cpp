// The memory editor's FLASH grid follows the image while the user edits channels and settings
// elsewhere, and after a data file is read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChRecordCodec.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/DatFile.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/HexGridText.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/frmMain.h"
#include "k6/settings/ListGrids.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/settings/SideKeyListBoxes.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/channel_window_fixture.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The channel window with its settings pages, and the memory editor with every data byte
// painted, as after start-up's template load; shown offscreen.
class GridFollowsImage : public test::SettingsWindowFixture {
protected:
    // Puts the data into the image first and paints it last, because ShowFlashBytes shows what the
    // image holds at that moment; a byte written after it would already count as stale before any
    // edit.
    void dataLoaded() override {
        FillNewRadioData(FlashImage());
        WriteBandLimits(FlashImage(), {13600000, 17400000, 40000000, 47000000});
        SoftDisplay();
        MemEditor().ShowFlashBytes(0xC800, 0xFFFF);
    }

public:
    // Looked up on each call instead of being stored, so stale() also works after ResetFrmMain has
    // dropped the earlier editor.
    static HexGridModel& grid() { return MemEditor().gridModel(kGridFlash); }
    // Addresses of the data pages whose cell does not show the image byte.
    static QStringList stale() {
        // Builds the expected text itself, as two zero-padded upper-case hex digits (0x0A gives
        // 0A), so an unpainted, empty cell counts as stale too. The result lists addresses in hex,
        // which makes a failing test name the cells.
        QStringList out;
        // The counter is an int because a 16-bit one would wrap after 0xFFFF and the loop would
        // never end.
        for (int a = 0xC800; a <= 0xFFFF; ++a)
            if (grid().text(static_cast<std::size_t>(a)) !=
                QStringLiteral("%1")
                    .arg(FlashImage()[static_cast<std::size_t>(a)], 2, 16, QLatin1Char('0'))
                    .toUpper())
                out << QString::number(a, 16);
        return out;
    }
    // Runs several rounds because handling one event can post another that only the next round
    // delivers.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Types into the channel grid's cell as the user does: a click opens the editor, Return ends it.
    void type(int r, int c, const QString& text) {
        // The cell must be in view first, since the click goes to its rectangle inside the
        // viewport.
        w->vsfgGridCh->scrollTo(w->vsfgGridCh->cellIndex(r, c));
        QTest::mouseClick(w->vsfgGridCh->viewport(), Qt::LeftButton, {},
                          w->vsfgGridCh->cellRect(r, c).center());
        settle();
        // Editors of earlier cells may still exist as hidden children, so only a visible one is
        // taken.
        QLineEdit* line = nullptr;
        for (auto* e : w->vsfgGridCh->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) line = e;
        // A failed ASSERT leaves only this helper; the calling test carries on and its own checks
        // still run.
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }
};

TEST_F(GridFollowsImage, EveryEditAndAFileReadRepaintTheBytesTheyChange) {
    // The edit receives the fixture as an argument, so the lambdas in the table need no captures.
    struct Case {
        const char* name;
        std::function<void(GridFollowsImage&)> edit;
    };
    const Case cases[] = {
        {"channel RX typed", [](GridFollowsImage& t) { t.type(3, kColRx, QStringLiteral("146.52")); }},
        {"channel name typed", [](GridFollowsImage& t) { t.type(3, kColName, QStringLiteral("BASE")); }},
        {"channel group deleted", [](GridFollowsImage&) { InitChTable(-1, 0); }},
        {"option list",
         [](GridFollowsImage& t) {
             // Picks 6 when 5 is current and 5 otherwise, so the option changes whatever the
             // earlier cases left behind.
             QComboBox* c = t.pages->cboPc[4];
             c->setCurrentIndex(c->currentIndex() == 5 ? 6 : 5);
             // Setting the index from code does not emit activated, which Qt reserves for a choice
             // by the user, so it is emitted by hand.
             emit c->activated(c->currentIndex());
         }},
        {"check box", [](GridFollowsImage& t) { t.pages->chkPc[5]->click(); }},
        {"VOX level",
         [](GridFollowsImage& t) {
             QComboBox* c = t.pages->cboVoxCmpDat[3];
             // Same toggle as for the option list, between 120 and 121, with the signal again sent
             // by hand.
             c->setCurrentIndex(c->currentIndex() == 120 ? 121 : 120);
             emit c->activated(c->currentIndex());
         }},
        {"side key",
         [](GridFollowsImage& t) {
             SideKeyListBoxes& keys = t.pages->sideKeys();
             keys.listSk[1]->setCurrentRow(keys.listSk[1]->currentRow() == 5 ? 6 : 5);
             // Calls the click handler directly after moving the row, in place of a mouse click on
             // the list.
             keys.click(1);
         }},
        {"power-on message typed",
         [](GridFollowsImage& t) {
             QLineEdit* box = t.pages->txtPc[8];
             // No Return follows the typing and the focus stays in the box, so the image has to
             // take the text as it is typed.
             box->setFocus();
             box->selectAll();
             QTest::keyClicks(box, QStringLiteral("HELLO"));
         }},
        {"phone book name",
         [](GridFollowsImage& t) {
             SettingsListGrids& lists = t.pages->listGrids();
             lists.vsfgGridPhoneBook->setCellText(2, 2, QStringLiteral("Bob"));
             // The cell text is set from code, so the handler that normally follows an edit is
             // called explicitly.
             lists.vsfgGridPhoneBook_AfterEdit(2, 2);
         }},
        {"data file read",
         [](GridFollowsImage& t) {
             const QString path = t.dir.filePath(QStringLiteral("other.NDat"));
             // The file is written from a changed image and the old image is then put back, so
             // that reading the file is what changes the bytes. Without the restore the read would
             // bring nothing new.
             const FlashBytes kept = FlashImage();
             for (int a = 0xC800; a <= 0xFBFF; ++a) FlashImage()[static_cast<std::size_t>(a)] = 0x22;
             ASSERT_EQ(WriteDatFile(path), DatFileResult::Ok);
             FlashImage() = kept;
             ASSERT_EQ(ReadDatFile(path), DatFileResult::Ok);
             // Checks both ends of the filled range by value; stale() alone would only show that
             // grid and image agree, not that the file's bytes arrived.
             EXPECT_EQ(grid().text(0xC800), QStringLiteral("22"));
             EXPECT_EQ(grid().text(0xFBFF), QStringLiteral("22"));
         }},
    };
    // The cases share one image and run in order, each starting from what the one before left.
    for (const Case& c : cases) {
        const FlashBytes before = FlashImage();
        c.edit(*this);
        settle();
        // Guards the next check: an edit that did nothing would leave no stale cell and pass
        // unnoticed.
        EXPECT_NE(FlashImage(), before) << c.name << ": the edit changed nothing";
        EXPECT_EQ(stale().join(' ').toStdString(), "") << c.name;
    }
}

// A repaint never loads the memory editor nor builds its window.
TEST_F(GridFollowsImage, EditsWithoutAMemoryEditorCreateNone) {
    ResetFrmMain();
    ASSERT_FALSE(FrmMainLoaded());
    pages->chkPc[5]->click();
    InitChTable(-1, -1);
    // Neither grid() nor stale() may be used in this test, as both call MemEditor() and would load
    // the editor themselves.
    EXPECT_FALSE(FrmMainLoaded());
    EXPECT_FALSE(MemEditorLoaded());
}

// As after start-up: the memory editor is loaded, its window not built. Edits repaint its grids
// all the same, without building the window, which shows them when the user opens it.
TEST_F(GridFollowsImage, EditsRepaintTheGridsBeforeTheWindowIsBuilt) {
    ResetFrmMain();
    // The reset emptied the grids, so the loaded editor must be painted again before edits can be
    // compared.
    MemEditor().ShowFlashBytes(0xC800, 0xFFFF);
    // Keeps the model's reference so the end of the test can prove that the edits went to this
    // same object and that no new one replaced it.
    HexGridModel& flash = MemEditor().gridModel(kGridFlash);
    pages->chkPc[5]->click();
    type(3, kColName, QStringLiteral("BASE"));
    InitChTable(-1, 0);
    settle();
    EXPECT_FALSE(FrmMainLoaded());
    QStringList differ;
    for (int a = 0xC800; a <= 0xFFFF; ++a)
        if (flash.text(static_cast<std::size_t>(a)) != HexByteText(FlashImage()[static_cast<std::size_t>(a)]))
            differ << QString::number(a, 16);
    EXPECT_EQ(differ.join(' ').toStdString(), "");
    EXPECT_EQ(&MemEditor().gridModel(kGridFlash), &flash);
    EXPECT_EQ(stale().join(' ').toStdString(), "");
}

}  // namespace
}  // namespace k6
