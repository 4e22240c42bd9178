/*
 * Drives the memory editor through its window, its host object and the part-fill dialog, and
 * compares the FLASH, IN RAM and EXT RAM images with what the grids show. The images hold the
 * bytes, while a grid holds only the text last painted from them, so the two may differ until
 * something repaints. The fixture sets the settings path before the window is used, counts reloads
 * of the alignment controls and scripts the dialogs' answers. Transfer tests start a radio
 * emulator and name its device in an environment variable before clicking the window's buttons.
 * Resetting the window also drops the grids' text but leaves the images alone.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "k6/link/ComFrames.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/RdWrFlows.h"
#include "k6/service/FlashSoft.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/HexGridText.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/PartFill.h"
#include "k6/service/ProductionRoot.h"
#include "k6/service/frmMain.h"
#include "k6/service/frmPartFill.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/LayoutCheck.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/soft_fixtures.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

// Counts the calls and shows nothing, so a test can tell one reload of the alignment controls from
// none or from several.
struct CountingAdjData : AdjDataView {
    int runs = 0;
    void ShowAdjData() override { ++runs; }
};

// A fresh memory editor over zeroed images, its settings file and production root in a
// scratch folder, and the alignment controls counted.
class MemEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to be set before the write below, which passes it on as its target file.
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        WriteProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"), root(),
                           SettingsFilePath());
        // The state keeps a plain pointer to a member of the fixture, so the counter has to
        // outlive its use there.
        EditorState().adjDataView = &adj;
    }
    // Drops the program state while dir, adj and dialogs still exist, since the fixture's members
    // are destroyed only after TearDown.
    void TearDown() override { State().reset(); }
    // The folder name is Chinese, so the path also has to survive being written to the settings
    // file and read back.
    QString root() const { return dir.filePath(QStringLiteral("生产文件")); }
    // Writes the bytes unchanged, without text mode, because the HEX tests depend on exact line
    // endings. The file is closed when f goes out of scope, so the returned path can be read at
    // once.
    QString writeFile(const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    // The memory editor the link and the window use.
    static MemEditorHost& editor() { return k6::MemEditor(); }
    // Asks the editor anew on each call, because ResetFrmMain leaves an earlier model reference
    // useless.
    HexGridModel& flash() { return editor().gridModel(kGridFlash); }

    QTemporaryDir dir;
    CountingAdjData adj;
    // Tests put the paths to choose in fileAnswers, where an empty string means that the user
    // cancels, and read back the messages, start folders and filters from the other lists.
    test::ScriptedDialogs dialogs;
};

TEST_F(MemEditor, GridsStartEmptyAndShowTheirImages) {
    frmMain& w = FrmMain();
    const std::pair<int, QTableView*> grids[] = {
        {kGridFlash, w.vsfgGridFlash}, {kGridInRam, w.vsfgGridInRam}, {kGridExtRam, w.vsfgGridExtRam}};
    for (const auto& [g, view] : grids) {
        EXPECT_EQ(view->model(), &editor().gridModel(g));
        // In Fatal mode the tester aborts the run at the first breach of Qt's model rules instead
        // of only logging it.
        QAbstractItemModelTester tester(&editor().gridModel(g),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_TRUE(editor().gridModel(g).text(0).isEmpty());
    }
    // At 16 bytes a row the counts cover each memory: 4096 rows are 0x10000 bytes, 16 rows are
    // 0x100 and 176 rows are 0xB00.
    EXPECT_EQ(editor().gridModel(kGridFlash).rowCount(), 4096);
    EXPECT_EQ(editor().gridModel(kGridInRam).rowCount(), 16);
    EXPECT_EQ(editor().gridModel(kGridExtRam).rowCount(), 176);
    for (QComboBox* list : w.cboNoteAddr) EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(w.txtAddrNote->toPlainText().isEmpty());
}

// The window opens at about its designed 738 × 608 pixels (wider by what the platform's font
// needs for the hex columns and the control tabs), well within a 1366 × 768 screen with its
// frame and a taskbar, and at that size every page box and caption shows whole and all 16
// columns of a grid are in view.
TEST_F(MemEditor, OpensAtItsDesignSizeWithEveryControlWhole) {
    frmMain& w = FrmMain();
    EXPECT_LE(w.width(), 800);
    EXPECT_LE(w.height(), 640);
    // A minimum size hint above the actual size would mean that the layout squeezes its controls.
    EXPECT_LE(w.minimumSizeHint().width(), w.width());
    EXPECT_LE(w.minimumSizeHint().height(), w.height());
    w.show();
    // The layout gets its final geometry only once the window is shown and the events have run, so
    // the measurements below must come after this.
    QCoreApplication::processEvents();
    // The clipped texts are joined into one string, so a failure names each of them.
    EXPECT_EQ(test::ClippedTexts(&w).join('|').toStdString(), "");
    for (QCheckBox* page : w.chkFlashPage) {
        EXPECT_TRUE(page->isVisible());
        EXPECT_GE(page->height(), page->minimumSizeHint().height()) << page->text().toStdString();
    }
    QTableView* grid = w.vsfgGridFlash;
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // Tests the right edge of the last column directly, as a hidden scroll bar alone would not
    // prove that the column fits.
    EXPECT_LE(grid->columnViewportPosition(15) + grid->columnWidth(15), grid->viewport()->width());
}

// Every byte's text shows whole in every cell of the three grids, in each language, with the
// default font and with the fonts a Debian desktop usually has, at a small and a large size:
// the text's width fits the column less the grid line and the style's text margins.
TEST_F(MemEditor, EveryByteTextFitsItsCell) {
    // Font and language are global to the application, so both are put back at the end for the
    // tests that follow.
    const QFont saved = QApplication::font();
    const int savedLanguage = CurrentLanguage();
    const QStringList families{QString(), QStringLiteral("DejaVu Sans"),
                               QStringLiteral("WenQuanYi Micro Hei")};
    for (int language : {kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish}) {
        for (const QString& family : families) {
            // A font that this machine does not have is skipped, since Qt would quietly use
            // another and the round would measure the wrong one. The empty name means the default
            // font.
            if (!family.isEmpty() && !QFontDatabase::hasFamily(family)) continue;
            for (int points : {9, 12}) {
                SCOPED_TRACE(QStringLiteral("language %1, font %2 %3pt")
                                 .arg(language)
                                 .arg(family.isEmpty() ? saved.family() : family)
                                 .arg(points)
                                 .toStdString());
                QFont font = saved;
                if (!family.isEmpty()) font.setFamily(family);
                font.setPointSize(points);
                // Font and language are set before FrmMain() builds the window, so its column
                // widths are worked out under them; the reset that ends each round makes the next
                // one build anew.
                QApplication::setFont(font);
                CurrentLanguage() = language;
                frmMain& w = FrmMain();
                w.show();
                QCoreApplication::processEvents();
                const std::pair<const char*, QTableView*> grids[] = {
                    {"FLASH", w.vsfgGridFlash}, {"IN RAM", w.vsfgGridInRam}, {"EXT RAM", w.vsfgGridExtRam}};
                for (const auto& [name, grid] : grids) {
                    const QFontMetricsF metrics(grid->font());
                    // Qt's item delegate keeps the focus frame margin plus one pixel free on each
                    // side of a text, and the grid line takes one more. With a focus margin of 2
                    // that is 2 × (2 + 1) + 1 = 7 pixels.
                    const int margins =
                        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) +
                        (grid->showGrid() ? 1 : 0);
                    QStringList cut;  // column:text of every text wider than its cell's room
                    for (int c = 0; c < HexGridModel::kColumns; ++c) {
                        const int room = grid->columnWidth(c) - margins;
                        // An int counter, because a uint8_t would wrap from 0xFF to 0 and never
                        // leave the loop.
                        for (int v = 0; v <= 0xFF; ++v) {
                            const QString text = HexByteText(static_cast<uint8_t>(v));
                            if (metrics.horizontalAdvance(text) > room)
                                cut << QStringLiteral("%1:%2").arg(c).arg(text);
                        }
                    }
                    EXPECT_EQ(cut.join(' ').toStdString(), "") << name;
                    // The row labels (addresses) likewise, in the header's font and margins.
                    QHeaderView* rows = grid->verticalHeader();
                    const QFontMetricsF labels(rows->font());
                    // The header keeps its margin free on both sides of a label, so it is taken
                    // off twice.
                    const int labelRoom = rows->width() - 2 * rows->style()->pixelMetric(
                                                                  QStyle::PM_HeaderMargin, nullptr, rows);
                    QStringList cutLabels;
                    for (int r = 0; r < grid->model()->rowCount(); ++r) {
                        const QString label = grid->model()->headerData(r, Qt::Vertical).toString();
                        if (labels.horizontalAdvance(label) > labelRoom) cutLabels << label;
                    }
                    EXPECT_EQ(cutLabels.join(' ').toStdString(), "") << name;
                    // All 16 columns stay in view.
                    EXPECT_LE(grid->columnViewportPosition(15) + grid->columnWidth(15),
                              grid->viewport()->width());
                }
                // Measured with the window frame, as that is what has to fit on the screen.
                EXPECT_LE(w.frameGeometry().width(), 1366);
                EXPECT_LE(w.frameGeometry().height(), 768);
                ResetFrmMain();
            }
        }
    }
    QApplication::setFont(saved);
    CurrentLanguage() = savedLanguage;
}

TEST_F(MemEditor, FlashEditReloadsTheAlignmentControls) {
    FrmMain();
    ExtRamImage()[0x10] = 0x33;
    editor().ShowExtRamBytes(0, 0x1F);
    HexGridModel& ext = editor().gridModel(kGridExtRam);
    // A single digit is accepted and read as the low one: c becomes 0x0C.
    EXPECT_TRUE(ext.setData(ext.indexOf(0x11), QStringLiteral("c"), Qt::EditRole));
    EXPECT_EQ(ExtRamImage()[0x11], 0x0C);
    // An edit in EXT RAM leaves the alignment controls alone; the FLASH edit below reloads them
    // once.
    EXPECT_EQ(adj.runs, 0);
    EXPECT_TRUE(flash().setData(flash().indexOf(0xE000), QStringLiteral("5a"), Qt::EditRole));
    EXPECT_EQ(FlashImage()[0xE000], 0x5A);
    EXPECT_EQ(adj.runs, 1);
    // A text above one byte is refused here and the old value stays, whereas the part-fill dialog
    // limits the same 1FF to 0xFF.
    EXPECT_FALSE(flash().setData(flash().indexOf(0xE000), QStringLiteral("1FF"), Qt::EditRole));
    EXPECT_EQ(FlashImage()[0xE000], 0x5A);
    EXPECT_EQ(adj.runs, 1);
}

TEST_F(MemEditor, ReloadingTheWindowChangesNoImageByte) {
    FlashImage()[0x100] = 0x12;
    editor().ShowFlashBytes(0, 0x1FF);
    // Changed after the painting, so the grid still shows 00 here while the image holds 0x34. A
    // reset that wrote the cells back to the image would lose this byte.
    FlashImage()[0x101] = 0x34;
    ResetFrmMain();
    // The new editor starts with empty cells although the image holds 0x12.
    EXPECT_TRUE(flash().text(0x100).isEmpty());
    // Editing one cell among empty neighbours must write that byte alone, which the three checks
    // below confirm.
    EXPECT_TRUE(flash().setData(flash().indexOf(0x102), QStringLiteral("56"), Qt::EditRole));
    EXPECT_EQ(FlashImage()[0x100], 0x12);
    EXPECT_EQ(FlashImage()[0x101], 0x34);
    EXPECT_EQ(FlashImage()[0x102], 0x56);
}

TEST_F(MemEditor, MarkGridCellsModes) {
    frmMain& w = FrmMain();
    // The last two arguments are a start and a length, so the marked cells run from 0x400 to
    // 0x7FF. The colour depends on the column: red in the first, orange in the last.
    editor().MarkGridCells(GridMark::Colour, kGridFlash, 0x400, 0x400);
    EXPECT_EQ(flash().colour(0x400), CellColour::Red);
    EXPECT_EQ(flash().colour(0x7FF), CellColour::Orange);
    // Marking also moves the current cell to the last one marked.
    EXPECT_EQ(w.vsfgGridFlash->currentIndex(), flash().indexOf(0x7FF));
    editor().MarkGridCells(GridMark::Plain, kGridFlash, 0, 0x400);  // an unticked colour box
    editor().MarkGridCells(GridMark::Colour, 7, 0, 0x400);          // no such grid
    EXPECT_EQ(flash().colour(0x000), CellColour::Black);
    // A reset clears the colours of the whole grid, even with a start and a length of zero.
    editor().MarkGridCells(GridMark::Reset, kGridFlash, 0, 0);
    EXPECT_EQ(flash().colour(0x400), CellColour::Black);
}

TEST_F(MemEditor, ShowFlashChangesRepaintsAroundChangesAndMarksThemRed) {
    frmMain& w = FrmMain();
    // Both changes lie close to an end of the image, so one side of each repainted range would run
    // past it and has to be cut off.
    FlashImage()[0x0010] = 0x10;
    FlashImage()[0xFFF0] = 0xF0;
    editor().ShowFlashChanges();
    // Painting reaches 0x20 above a change and 0x31 below it: 0x10 + 0x20 = 0x30 and 0xFFF0 − 0x31
    // = 0xFFBF. The next cell outward stays empty in both cases.
    EXPECT_EQ(flash().text(0x0030), QStringLiteral("00"));
    EXPECT_TRUE(flash().text(0x0031).isEmpty());
    EXPECT_EQ(flash().text(0xFFBF), QStringLiteral("00"));
    EXPECT_TRUE(flash().text(0xFFBE).isEmpty());
    EXPECT_EQ(flash().colour(0x0010), CellColour::Red);
    EXPECT_EQ(flash().colour(0xFFF0), CellColour::Red);
    EXPECT_EQ(flash().colour(0x0011), CellColour::Black);
    // With several changes, the last one becomes the current cell and supplies the note: 0xF0 is
    // 11110000 in binary.
    EXPECT_EQ(w.vsfgGridFlash->currentIndex(), flash().indexOf(0xFFF0));
    EXPECT_TRUE(w.txtAddrNote->toPlainText().startsWith(QStringLiteral("0xFFF0 二进制:11110000")));

    // A run without changes keeps the marks; the next change resets them once.
    editor().ShowFlashChanges();
    EXPECT_EQ(flash().colour(0x0010), CellColour::Red);
    FlashImage()[0x0200] = 1;
    editor().ShowFlashChanges();
    EXPECT_EQ(flash().colour(0x0010), CellColour::Black);
    EXPECT_EQ(flash().colour(0x0200), CellColour::Red);
    // The shadow outlives the window.
    ResetFrmMain();
    editor().ShowFlashChanges();
    // The byte at 0x0200 is already in the shadow, so it does not count as a change; a shadow
    // begun anew would have painted it.
    EXPECT_TRUE(flash().text(0x0200).isEmpty());
}

TEST_F(MemEditor, TipsFollowTheMouse) {
    frmMain& w = FrmMain();
    FlashImage()[0x1C20] = 0x10;
    editor().ShowFlashBytes(0x1C20, 0x1C20);
    // Row and column count the header as 0, so address 0x1C20, which is row 0x1C2 and column 0 of
    // the data, is passed one higher in each.
    editor().CellTipHint(kGridFlash, 0x1C2 + 1, 1);
    EXPECT_EQ(
        w.txtAddrNote->toPlainText(),
        QStringLiteral("0x1C20 二进制:00010000  B7:0 B6:0 B5:0 B4:1   B3:0 B2:0 B1:0 B0:0   十进制16  \n"));
    // The tip belongs to the model and not to a cell: asking at address 0 gives the text made for
    // 0x1C20.
    EXPECT_EQ(flash().data(flash().indexOf(0), Qt::ToolTipRole).toString(), flash().toolTipText());
    const QString tip = w.txtAddrNote->toPlainText();
    // Row 0 is the header, so the hint selects nothing and the current cell stays.
    editor().CellTipHint(kGridFlash, 0, 3);  // header row
    EXPECT_EQ(w.vsfgGridFlash->currentIndex(), flash().indexOf(0x1C20));
    // Less one for each header, this is data row 1 and column 1, which is address 0x11.
    editor().CellTipHint(kGridFlash, 2, 2);  // an empty cell: selected, tip kept
    EXPECT_EQ(w.vsfgGridFlash->currentIndex(), flash().indexOf(0x11));
    EXPECT_EQ(w.txtAddrNote->toPlainText(), tip);
}

// Colours after a page read from the emulator, by the FLASH colour box.
TEST_F(MemEditor, PageReadColoursByTheColourBox) {
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    radio.setFlash(3 * 1024, QByteArray(1024, '\x42'));
    // COM13 is mapped to the emulator's device by this variable, and the setting below selects
    // port 13; both are needed before the button is clicked.
    qputenv("K6_COM13", radio.slaveName().toLocal8Bit());
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("13"),
                       SettingsFilePath());
    frmMain& w = FrmMain();
    editor().setPageTicked(3, true);
    w.chkSoftShowGrid->setChecked(true);
    w.chkGridFlashColor->setChecked(true);
    w.cmdReadFlash->click();
    // The whole transfer runs inside the click, so the result can be checked straight away.
    ASSERT_EQ(Link().ComErr, kFalse);
    // Checks the page's last row, from offset 0x3F0 to 0x3FF, which holds one cell of each column.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(flash().colour(3 * 1024 + 0x3F0 + c), ColumnGroupColour(c)) << c;
    EXPECT_EQ(flash().text(3 * 1024), QStringLiteral("42"));
    // Page 3 ends at address 4 × 1024 − 1 = 4095, and 4095 / 16 gives row 255.
    EXPECT_EQ(w.vsfgGridFlash->currentIndex().row(), (4 * 1024 - 1) / 16);

    w.chkGridFlashColor->setChecked(false);
    w.cmdReadFlash->click();  // the start resets, the unticked box colours nothing
    ASSERT_EQ(Link().ComErr, kFalse);
    // Goes through the whole page, because any colour left over from the first read would show
    // that the start did not reset it.
    for (std::size_t a = 3 * 1024; a < 4 * 1024; ++a) ASSERT_EQ(flash().colour(a), CellColour::Black);
    radio.stop();
    // The variable belongs to the process, so it is removed before other tests run.
    qunsetenv("K6_COM13");
}

// An open window hears the link while a page transfer runs: its page boxes take the transfer's
// colours, its counter counts the good write and its FLASH grid's current cell moves to the last
// byte transferred, each read from the window's own controls.
TEST_F(MemEditor, OpenWindowFollowsAPageTransfer) {
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    qputenv("K6_COM13", radio.slaveName().toLocal8Bit());
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("13"),
                       SettingsFilePath());
    frmMain& w = FrmMain();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.chkSoftShowGrid->click();
    w.chkGridFlashColor->click();
    // Pages 50 and 52 are ticked with 51 left out between them, so the colours also show that an
    // unticked page inside the range is told apart.
    w.chkFlashPage[50]->click();
    w.chkFlashPage[52]->click();
    const auto colour = [&w](int page) { return w.chkFlashPage[page]->palette().color(QPalette::Window); };
    // Taken before any transfer, as the colour that a box has when nothing has touched it.
    const QColor plain = colour(0);
    const QColor blue(0, 0, 255), red(255, 0, 0), yellow(255, 255, 0), magenta(255, 0, 255);
    // Turns the current cell back into an address, row × 16 + column.
    const auto current = [&w] {
        const QModelIndex at = w.vsfgGridFlash->currentIndex();
        return at.row() * HexGridModel::kColumns + at.column();
    };
    // The colours a page's box is expected to have after the write and then after the read that
    // follows it.
    struct Box {
        int page;
        QColor afterWrite, afterRead;
    };
    // The boot pages are never written: their boxes keep their colour through a write.
    const Box boxes[] = {
        {0, plain, yellow}, {5, plain, yellow}, {6, blue, yellow},  {49, blue, yellow},
        {50, red, magenta}, {51, blue, yellow}, {52, red, magenta}, {63, blue, yellow},
    };

    w.cmdWriteFlash->click();
    ASSERT_EQ(Link().ComErr, kFalse);
    for (const Box& b : boxes) EXPECT_EQ(colour(b.page), b.afterWrite) << "write, page " << b.page;
    // Two pages were sent, but the counter goes up once for the whole write.
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("1"));
    // The last byte of page 52, which is 52 × 1024 + 1023 = 0xD3FF.
    EXPECT_EQ(current(), 52 * 1024 + 1023);

    // The radio's page now differs from the image, so the 42 checked later can only have come from
    // the read.
    radio.setFlash(52 * 1024, QByteArray(1024, '\x42'));
    // Moves the cell and the view away first; otherwise they would still stand where the write
    // left them and the read would prove nothing.
    w.vsfgGridFlash->setCurrentIndex(flash().indexOf(0));
    w.vsfgGridFlash->scrollToTop();
    w.cmdReadFlash->click();
    ASSERT_EQ(Link().ComErr, kFalse);
    for (const Box& b : boxes) EXPECT_EQ(colour(b.page), b.afterRead) << "read, page " << b.page;
    EXPECT_EQ(w.txtWrRightCnt->text(), QStringLiteral("1"));  // a read counts nothing
    EXPECT_EQ(current(), 52 * 1024 + 1023);
    // The current cell can lie outside the visible part, so its rectangle is checked against the
    // viewport as well.
    const QRect shown = w.vsfgGridFlash->visualRect(w.vsfgGridFlash->currentIndex());
    EXPECT_TRUE(w.vsfgGridFlash->viewport()->rect().intersects(shown)) << "the last page read is in view";
    EXPECT_EQ(flash().text(52 * 1024), QStringLiteral("42"));

    // With the colour box clear the read colours no cell, yet still brings the last page into view.
    w.chkGridFlashColor->click();
    w.vsfgGridFlash->scrollToTop();
    w.cmdReadFlash->click();
    ASSERT_EQ(Link().ComErr, kFalse);
    // The page's last row starts at offset 63 × 16 = 1008. Only the view is checked here, not the
    // current cell.
    const QRect lastRow = w.vsfgGridFlash->visualRect(flash().indexOf(52 * 1024 + 1008));
    EXPECT_TRUE(w.vsfgGridFlash->viewport()->rect().intersects(lastRow)) << "the last page read is in view";

    radio.stop();
    qunsetenv("K6_COM13");
}

// Software pages the editor's page write sends: those the carried stand-in's load left in the
// image go out only where the settings allow it; other software, an edited page included, as ever.
TEST_F(MemEditor, StandInSoftwarePagesGoOutOnlyWhereAllowed) {
    emu::RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    qputenv("K6_COM13", radio.slaveName().toLocal8Bit());
    // One round of the test: the settings line to write, the software pages to tick and whether
    // the write may go out.
    struct Case {
        std::string what;
        const char* allow;  // nullptr: the key is absent
        std::vector<int> pages;
        bool sent;
    };
    // With no settings key, page 9 alone is enough to refuse the write, while the edited page 8
    // passes by itself.
    std::vector<Case> cases = {
        {"an edited page and a stand-in page", nullptr, {8, 9}, false},
        {"the edited page alone", nullptr, {8}, true},
        {"no software page", nullptr, {}, true},
    };
    // The shared table adds the possible settings values, each with the edited page 8 between two
    // pages left as loaded.
    for (const test::StandInAllowCase& a : test::kStandInAllowCases)
        cases.push_back({"stand-in pages, " + a.what(), a.text, {7, 8, 9}, a.allowed});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::PutSettingsFile(
            SettingsFilePath(), "[Config]\r\nCOM=13\r\n[Soft]\r\n" + test::StandInAllowLine(c.allow)));
        frmMain& w = FrmMain();
        SetSoftLoader(&CarriedSoftLoader());
        // Loads the software again in each round before the edit below; applied twice to the same
        // byte, the XOR would undo itself.
        ASSERT_TRUE(LoadSoftCodeArea(102, 10).ok);  // as the software window loads it
        // Inverting all bits changes the byte whatever the load put there. Page 8 starts at 8 ×
        // 1024 = 0x2000.
        FlashImage()[0x2010] ^= 0xFF;               // page 8 edited in the grid
        // Clears the ticks that the round before left, since the window and its editor live on
        // through the loop.
        for (int p = 0; p < kPageCount; ++p) editor().setPageTicked(p, false);
        for (int p : c.pages) editor().setPageTicked(p, true);
        // One data page is ticked in every round, so an allowed write has something to send even
        // without software pages, and a refused one has something to hold back.
        editor().setPageTicked(50, true);
        // The log and the messages are emptied so that the counts below belong to this round
        // alone.
        radio.clearLog();
        dialogs.shownTexts.clear();

        w.cmdWriteFlash->click();

        int codePages = 0, dataPages = 0;
        for (const emu::RadioFrame& f : radio.log()) {
            // Frames that the emulator rejected do not count as pages sent.
            if (!f.rejected.isEmpty()) continue;
            codePages += f.command == emu::kWriteCodePage;
            dataPages += f.command == emu::kWriteDataPage;
        }
        if (c.sent) {
            EXPECT_EQ(Link().ComErr, kFalse);
            // One code page command is expected for each ticked software page, and one data page
            // command for page 50.
            EXPECT_EQ(codePages, static_cast<int>(c.pages.size()));
            EXPECT_EQ(dataPages, 1);
            EXPECT_TRUE(dialogs.shownTexts.isEmpty());
        } else {
            EXPECT_EQ(Link().ComErr, kTrue);
            // The refusal covers the whole write: data page 50, harmless by itself, is held back
            // too.
            EXPECT_TRUE(radio.log().empty()) << "nothing at all reaches the radio";
            EXPECT_EQ(dialogs.shownTexts, QStringList{SoftFaceText(kTextStandInSoftRefused)});
        }
        // Both outcomes must leave the editor ready for the next transfer, with the button enabled
        // and no transfer marked as running.
        EXPECT_TRUE(w.cmdWriteFlash->isEnabled());
        EXPECT_FALSE(TransferBusy());
    }
    // The loader is set globally, so it is cleared again for later tests.
    SetSoftLoader(nullptr);
    radio.stop();
    qunsetenv("K6_COM13");
}

// Intel HEX: three bytes at 0x0010, two at 0xC800, the end record, then a line that must be
// ignored. Each checksum brings its record's byte sum to zero modulo 256; for the first, 03 + 10 +
// 01 + 02 + 03 = 0x19, and 0x100 − 0x19 = 0xE7.
const QByteArray kTwoRecords = ":03001000010203E7\r\n:02C80000ABCDBE\r\n:00000001FF\r\nafter the end\r\n";

TEST_F(MemEditor, HexFileLoadsIntoTheImageAndTheGrid) {
    frmMain& w = FrmMain();
    const QString file = writeFile(QStringLiteral("two.Hex"), kTwoRecords);
    w.chkSoftShowGrid->setChecked(true);
    w.chkGridFlashColor->setChecked(true);
    // Disabled beforehand, so the last check shows that a successful load enables it.
    w.cmdWriteFlash->setEnabled(false);
    dialogs.fileAnswers = {file};
    w.cmdReadDat->click();
    EXPECT_TRUE(dialogs.shownTexts.isEmpty()) << dialogs.shownTexts.join('|').toStdString();
    EXPECT_EQ(dialogs.fileDirs, QStringList{QDir(root()).filePath(QStringLiteral("测试模式"))});
    EXPECT_EQ(dialogs.fileFilters, QStringList{QStringLiteral("HEX File(*.Hex)")});
    // The folder did not exist in the scratch directory before, so the command has to create it
    // before opening the dialog there.
    EXPECT_TRUE(QFileInfo(TestModeFolder()).isDir());
    EXPECT_EQ(FlashImage()[0x10], 1);
    EXPECT_EQ(FlashImage()[0xC801], 0xCD);
    // A byte that no record covers becomes 0xA5, both just below the first record and at the very
    // end of the image.
    EXPECT_EQ(FlashImage()[0x0F], 0xA5);
    EXPECT_EQ(FlashImage()[0xFFFF], 0xA5);
    EXPECT_EQ(flash().text(0xFFFF), QStringLiteral("A5"));
    EXPECT_EQ(flash().colour(0xFFFF), CellColour::Orange);
    // The alignment controls reload once for the file, not once for each byte or record.
    EXPECT_EQ(adj.runs, 1);
    EXPECT_EQ(w.lblFileName->text(), QStringLiteral("文件名: ") + file);
    EXPECT_TRUE(w.cmdWriteFlash->isEnabled());
}

TEST_F(MemEditor, HexLoadWithTheGridBoxClearLeavesGridAndAlignmentAlone) {
    frmMain& w = FrmMain();
    // Uses bare line feeds, which the reader has to accept like the CR LF pairs of the other test.
    dialogs.fileAnswers = {
        writeFile(QStringLiteral("lf.Hex"), QByteArray(kTwoRecords).replace("\r\n", "\n"))};
    w.cmdReadDat->click();
    EXPECT_EQ(FlashImage()[0x12], 3);
    // The image has the new bytes, but with the grid box clear nothing is painted and no reload
    // follows.
    EXPECT_TRUE(flash().text(0x12).isEmpty());
    EXPECT_EQ(adj.runs, 0);
}

TEST_F(MemEditor, RefusedOrCancelledHexLoadChangesNothing) {
    frmMain& w = FrmMain();
    w.lblFileName->setText(QStringLiteral("before"));
    // A known value where the bad file would write, so that a partly applied load would show.
    FlashImage()[0x10] = 0x77;
    w.chkSoftShowGrid->setChecked(true);
    dialogs.fileAnswers = {QString()};
    w.cmdReadDat->click();
    // The right checksum would be E7; the E8 makes the first record fail.
    dialogs.fileAnswers = {writeFile(QStringLiteral("bad.Hex"), ":03001000010203E8\r\n:00000001FF\r\n")};
    w.cmdReadDat->click();
    dialogs.fileAnswers = {dir.filePath(QStringLiteral("missing.Hex"))};
    w.cmdReadDat->click();
    // Three attempts give only two messages, because cancelling is silent.
    EXPECT_EQ(dialogs.shownTexts,
              (QStringList{QStringLiteral("HEX 文件第 1 行: 校验和错误"), QStringLiteral("文件无法读取")}));
    EXPECT_EQ(FlashImage()[0x10], 0x77);
    EXPECT_EQ(FlashImage()[0x11], 0);
    EXPECT_EQ(w.lblFileName->text(), QStringLiteral("before"));
    EXPECT_TRUE(flash().text(0x10).isEmpty());
    EXPECT_EQ(adj.runs, 0);
}

TEST_F(MemEditor, AFolderThatCannotBeMadeIsReportedAndTheDialogOpensAtHome) {
    // A plain file takes the place of the root folder, and no subfolder can be created beneath a
    // file.
    const QString blocker = writeFile(QStringLiteral("plainfile"), "x");
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"), blocker,
                       SettingsFilePath());
    // The dialog still opens after the error message, so it needs an answer, here a cancel.
    dialogs.fileAnswers = {QString()};
    FrmMain().cmdReadDat->click();
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(dialogs.shownTexts[0].startsWith(QStringLiteral("无法创建文件夹")));
    EXPECT_EQ(dialogs.fileDirs, QStringList{QDir::homePath()});
}

TEST_F(MemEditor, ProductionRootDefaultsWhenUnset) {
    // An empty value counts as unset, so the default folder has to be used.
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"), QString(),
                       SettingsFilePath());
    EXPECT_TRUE(ProductionRoot().endsWith(QStringLiteral("生产文件")));
    EXPECT_NE(ProductionRoot(), root());
}

TEST(PartFillRules, ValuesAndAddresses) {
    struct Case {
        const char* text;
        FillFormat format;
        std::optional<uint8_t> value;
    };
    // Hex reads up to the first character that is no hex digit, so 1G gives 1 and an empty text
    // gives 0. Decimal refuses an empty, negative or fractional text. Values above a byte are
    // limited and not masked: decimal 300 gives 0xFF, where masking would give 0x2C, and this
    // holds even for a number too large for 64 bits.
    const Case cases[] = {
        {"FF", FillFormat::Hex, 0xFF},
        {"1G", FillFormat::Hex, 1},
        {"", FillFormat::Hex, 0},
        {"1FF", FillFormat::Hex, 0xFF},
        {"300", FillFormat::Dec, 0xFF},
        {"12", FillFormat::Dec, 12},
        {"-1", FillFormat::Dec, std::nullopt},
        {"1.5", FillFormat::Dec, std::nullopt},
        {"", FillFormat::Dec, std::nullopt},
        {"99999999999999999999", FillFormat::Dec, 0xFF},
        {"101", FillFormat::Bin, 5},
        {"111111111", FillFormat::Bin, 0xFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillValue(QString::fromLatin1(c.text), c.format), c.value) << c.text;
    // Spaces inside an address are skipped, while a text without any hex digit gives no address at
    // all.
    EXPECT_EQ(FillAddress(QStringLiteral("c8 00")), 0xC800);
    EXPECT_EQ(FillAddress(QStringLiteral("xyz")), std::nullopt);
    EXPECT_EQ(FillAddress(QString()), std::nullopt);
    EXPECT_EQ(FillAddressText(0x30), QStringLiteral("0030"));
    EXPECT_EQ(FillAddressText(0xAFF), QStringLiteral("0AFF"));
}

class PartFill : public MemEditor {
protected:
    // Replaces the box's text as the user does: select all, erase, type.
    static void type(QLineEdit* box, const QString& text) {
        // The box passes through the empty state and through each partial text, so typing 30 also
        // shows it empty and as 3 on the way.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // The click returns while the dialog stays open, and the dialog is then found as a child of
    // the main window.
    frmPartFill* open() {
        FrmMain().cmdPartFill->click();
        auto* d = FrmMain().findChild<frmPartFill*>();
        EXPECT_NE(d, nullptr);
        return d;
    }
    void close(frmPartFill* d) {
        d->close();
        // Closing only schedules the deletion, so it is carried out here; otherwise the next
        // open() could find the closed dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PartFill, RemembersTheTypedAddresses) {
    frmPartFill* d = open();
    EXPECT_EQ(d->txtStartAddr->text(), QStringLiteral("C800"));
    EXPECT_EQ(d->txtEndAddr->text(), QStringLiteral("FFFF"));
    EXPECT_TRUE(d->optGridFlashRam[0]->isChecked());
    EXPECT_EQ(d->cboFillData->currentText(), QStringLiteral("H"));
    type(d->txtStartAddr, QStringLiteral("30"));
    type(d->txtEndAddr, QStringLiteral("AFF"));
    type(d->txtEndAddr, QString());  // an empty box keeps the address
    // Text without a hex digit leaves the remembered address as it was, so AFF survives both this
    // and the empty box.
    type(d->txtEndAddr, QStringLiteral("zz"));
    close(d);
    d = open();
    // The reopened dialog shows the remembered addresses padded to four digits, not as they were
    // typed.
    EXPECT_EQ(d->txtStartAddr->text(), QStringLiteral("0030"));
    EXPECT_EQ(d->txtEndAddr->text(), QStringLiteral("0AFF"));
}

TEST_F(PartFill, TargetChoiceCorrectsTheRangeAndShowsTheGrid) {
    frmPartFill* d = open();
    // The default range C800 to FFFF does not fit IN RAM, so choosing that target replaces it with
    // 30 to FF.
    d->optGridFlashRam[1]->click();
    EXPECT_EQ(d->txtStartAddr->text(), QStringLiteral("30"));
    EXPECT_EQ(d->txtEndAddr->text(), QStringLiteral("FF"));
    EXPECT_EQ(FrmMain().sstabData->currentIndex(), 1);
    type(d->txtStartAddr, QStringLiteral("C800"));
    type(d->txtEndAddr, QStringLiteral("FFFF"));
    // EXT RAM ends at 0xAFF, so this range is replaced as well, by the whole memory.
    d->optGridFlashRam[2]->click();
    EXPECT_EQ(d->txtStartAddr->text(), QStringLiteral("000"));
    EXPECT_EQ(d->txtEndAddr->text(), QStringLiteral("AFF"));
    EXPECT_EQ(FrmMain().sstabData->currentIndex(), 2);
    // An address that fits the new target is kept as typed, without padding.
    type(d->txtStartAddr, QStringLiteral("12"));
    d->optGridFlashRam[0]->click();
    EXPECT_EQ(d->txtStartAddr->text(), QStringLiteral("12"));
    EXPECT_EQ(FrmMain().sstabData->currentIndex(), 0);
}

TEST_F(PartFill, FillsAndRepaints) {
    frmPartFill* d = open();
    d->optGridFlashRam[1]->click();
    type(d->txtStartAddr, QStringLiteral("40"));
    type(d->txtEndAddr, QStringLiteral("4F"));
    // No value was entered, so this fills with the dialog's initial FF.
    d->cmdFillData->click();
    // Both ends of the range are filled, while the neighbours 0x3F and 0x50 stay zero.
    for (int a = 0x3F; a <= 0x50; ++a) EXPECT_EQ(InRamImage()[a], a >= 0x40 && a <= 0x4F ? 0xFF : 0) << a;
    EXPECT_EQ(editor().gridModel(kGridInRam).text(0x4F), QStringLiteral("FF"));
    EXPECT_TRUE(editor().gridModel(kGridInRam).text(0x50).isEmpty());
    EXPECT_EQ(adj.runs, 0);

    // The format is the index in the list: 0 is hex, 1 decimal and 2 binary.
    struct Case {
        const char* text;
        int format;
        uint8_t byte;
    };
    const Case cases[] = {{"300", 1, 0xFF}, {"1G", 0, 1}, {"101", 2, 5}};
    d->optGridFlashRam[0]->click();
    type(d->txtStartAddr, QStringLiteral("E000"));
    type(d->txtEndAddr, QStringLiteral("E001"));
    for (const Case& c : cases) {
        d->txtFillData->setText(QString::fromLatin1(c.text));
        d->cboFillData->setCurrentIndex(c.format);
        d->cmdFillData->click();
        // Checks the second address of the two, which shows that the end address is included for
        // FLASH too.
        EXPECT_EQ(FlashImage()[0xE001], c.byte) << c.text;
        EXPECT_EQ(flash().text(0xE001), HexByteText(c.byte)) << c.text;
    }
    // Each of the three FLASH fills reloads the alignment controls once; the IN RAM fill before
    // them did not.
    EXPECT_EQ(adj.runs, 3);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(PartFill, RefusedFillsWriteNothing) {
    frmPartFill* d = open();
    struct Case {
        int target;
        const char* start;
        const char* end;
        const char* value;
        int format;
    };
    const Case cases[] = {
        {1, "40", "100", "FF", 0},  // past the end of IN RAM
        {2, "0", "B00", "FF", 0},   // past the end of EXT RAM
        {0, "-", "10", "FF", 0},    // no hex digit
        {0, "10", "20", "-1", 1},  {0, "10", "20", "1.5", 1},
    };
    for (const Case& c : cases) {
        // The target comes first, since choosing it may replace the range; addresses typed before
        // it could be overwritten.
        d->optGridFlashRam[c.target]->click();
        type(d->txtStartAddr, QString::fromLatin1(c.start));
        type(d->txtEndAddr, QString::fromLatin1(c.end));
        d->txtFillData->setText(QString::fromLatin1(c.value));
        d->cboFillData->setCurrentIndex(c.format);
        d->cmdFillData->click();
    }
    // One message for each refused fill, five cases in all.
    EXPECT_EQ(dialogs.shownTexts.size(), 5);
    // The images start zeroed, so one byte written before a refusal, for example 0x40 to 0xFF of
    // the first case, would be found here.
    EXPECT_TRUE(std::all_of(FlashImage().begin(), FlashImage().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(InRamImage().begin(), InRamImage().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(ExtRamImage().begin(), ExtRamImage().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(adj.runs, 0);

    // A start above the end writes nothing; the FLASH target still reloads the alignment controls.
    d->txtFillData->setText(QStringLiteral("FF"));
    d->cboFillData->setCurrentIndex(0);
    // The target is still FLASH from the last case, so only the range and the value need setting.
    type(d->txtStartAddr, QStringLiteral("20"));
    type(d->txtEndAddr, QStringLiteral("10"));
    d->cmdFillData->click();
    EXPECT_EQ(FlashImage()[0x10], 0);
    EXPECT_EQ(adj.runs, 1);
}

}  // namespace
}  // namespace k6
