/*
 * Drives the channel window with mouse clicks and typed keys and checks that three places agree:
 * the text in the grid, the channel table and the bytes of the flash image. The first fixture
 * supplies the helpers that click, type and read back; the second adds an emulated radio and sends
 * the edited channels through a file and both transfer directions. Grid rows and channel numbers
 * count from 1, while the table and the name codes are indexed from 0, so channel 5 is entry 4.
 * Commits run on queued calls, so the helpers let events run before a test looks at the result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChGridEdit.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/DecimalText.h"
#include "k6/channels/NameCodec.h"
#include "k6/channels/ToneLists.h"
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
#include "k6/shell/ShellState.h"
#include "k6/shell/frmCommun.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ImageBytes.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/Waits.h"
#include "k6/tests/channel_window_fixture.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

using test::ImageBytes;

// The channel window set up as start-up does, over an image with bands 136-174 / 400-470 MHz
// and no channels, shown offscreen; edits go through mouse clicks and typed keys.
class ChwinWindow : public test::ChannelWindowFixture {
protected:
    // The limits have to be in the image before SoftDisplay() shows it, because typed frequencies
    // are checked against the bands; with no band applied an entry would be refused.
    void dataLoaded() override {
        WriteBandLimits(FlashImage(), {13600000, 17400000, 40000000, 47000000});
        SoftDisplay();
    }

    ChGrid* grid() const { return w->vsfgGridCh; }
    // The editor commits on a queued call and AfterEdit follows on another.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Scrolling comes first, since a cell outside the visible part has no place in the viewport
    // where a click could land.
    QRect cellRect(int r, int c) {
        grid()->scrollTo(grid()->cellIndex(r, c));
        return grid()->cellRect(r, c);
    }
    // The click goes to the viewport, the child widget in which an item view receives its mouse
    // events.
    void click(int r, int c) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellRect(r, c).center());
        settle();
    }
    // The second press of a double click lands on whatever the first click opened over the cell.
    void doubleClick(int r, int c) {
        click(r, c);
        // The position is taken again because the first click may have scrolled the grid.
        // mapFrom() then turns it into the target's own coordinates, which needs the viewport to
        // be the target itself or one of its ancestors.
        const QPoint at = cellRect(r, c).center();
        QWidget* target = grid()->viewport();
        if (w->cboGridChCtdcs->isVisible())
            target = w->cboGridChCtdcs->lineEdit();
        else if (QWidget* e = editor())
            target = e;
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(grid()->viewport(), at));
        settle();
    }
    // The grid's open in-place editor, if any.
    QWidget* editor() const {
        // The floating tone box and its line edit are left out, so that an open tone box is not
        // mistaken for an editor of the grid. Hidden widgets are skipped too, as a closed editor
        // can linger until its deletion is processed.
        for (QWidget* e : grid()->viewport()->findChildren<QWidget*>())
            if (e->isVisible() && (qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e)) &&
                e != w->cboGridChCtdcs && e->parent() != w->cboGridChCtdcs)
                return e;
        return nullptr;
    }
    // Clicks the cell and types the text into the editor the click opened, then Return.
    void type(int r, int c, const QString& text) {
        // The ASSERT below leaves just this helper, not the calling test, which goes on with its
        // own checks. The cell must be one that opens a line edit; option cells open a list
        // instead.
        click(r, c);
        auto* line = qobject_cast<QLineEdit*>(editor());
        ASSERT_NE(line, nullptr) << "no editor at " << r << "," << c;
        line->selectAll();
        bool ascii = true;
        for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
        // Typing an empty string would send no key and leave the selected text in place, so Delete
        // clears it. insert() replaces the selection just as typed keys do.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else if (ascii)
            QTest::keyClicks(line, text);
        else
            line->insert(text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }
    // Clicks a tone cell and types into the floating tone box; a click elsewhere commits it.
    void typeTone(int r, int c, const QString& text) {
        // The entry is still pending when this returns: cell, memory and image change when the
        // caller clicks another cell, moves the focus away or calls cboGridChCtdcs_LostFocus().
        click(r, c);
        ASSERT_TRUE(w->cboGridChCtdcs->isVisible());
        QLineEdit* line = w->cboGridChCtdcs->lineEdit();
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // An RX frequency typed on an empty row is what creates a channel, so most tests start here.
    void newChannel(int r, const QString& rx = QStringLiteral("146.52")) { type(r, kColRx, rx); }
    QString cell(int r, int c) const { return grid()->cellText(r, c); }
    // Raw bytes of the channel's record in the image: RX in bytes 0 to 3, TX in 4 to 7, RX tone in
    // 8 and 9, TX tone in 10 and 11, option bits from byte 12.
    QByteArray record(int ch) const { return ImageBytes(ChRecordAddr(ch), kChRecordSize); }
    // Decodes the name from the image and not from the grid, so a test can compare the two.
    // Padding spaces are kept, which is why short names are expected with trailing blanks.
    QString storedName(int ch) const {
        return DecodeName(std::span<const uint8_t>(FlashImage().data() + ChNameSlotAddr(ch), kChNamePlaces));
    }
};

// Checks the starting state the other tests build on: bands read back from the image, lists filled
// and the tone box hidden.
TEST_F(ChwinWindow, SetUpShowsBandsModelAndVariants) {
    EXPECT_EQ(w->txtFreBand[0]->text(), "136.00000");
    EXPECT_EQ(w->txtFreBand[3]->text(), "470.00000");
    EXPECT_EQ(w->cboModel->count(), 1);
    EXPECT_EQ(w->cboModel->currentText(), SoftFaceText(356));
    EXPECT_EQ(FlashImage()[kModelByteAddr], 0);
    EXPECT_EQ(w->cboFrequency->count(), 15);
    EXPECT_EQ(w->cboFrequency->currentText(), "400 - 470 MHz");
    EXPECT_EQ(w->cboFrequency->itemText(14), SoftFaceText(373));
    EXPECT_EQ(w->cboGridChCtdcs->count(), kToneListCount);
    EXPECT_EQ(w->sstabSetMode->count(), frmChMem::kPageCount);
    EXPECT_EQ(w->windowTitle(), SoftFaceText(382));
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());
}

TEST_F(ChwinWindow, TypedRxOnAnEmptyRowMakesANewChannel) {
    // 146.523 MHz is 14652300 counts; the nearest raster value is 14652250, shown as 146.5225
    // without trailing zeros.
    type(5, kColRx, QStringLiteral("146.523"));

    EXPECT_EQ(cell(5, kColRx), "146.5225");
    EXPECT_EQ(cell(5, kColTx), "146.5225");
    EXPECT_EQ(cell(5, kColRxTone), "None");
    EXPECT_EQ(cell(5, kColTxTone), "None");
    EXPECT_EQ(cell(5, kColName), "ACH-005");
    EXPECT_EQ(cell(5, 6), "Yes");  // option defaults of the definition
    EXPECT_EQ(cell(5, 7), "High");
    EXPECT_EQ(cell(5, 8), "Off");
    EXPECT_EQ(grid()->cellForeColor(5, kColRx), ChGridColors().vhfFre);
    EXPECT_EQ(grid()->cellForeColor(5, kColTx), ChGridColors().vhfFre);
    // Return moves the current cell on from RX to TX in the same row.
    EXPECT_EQ(grid()->currentGridRow(), 5);
    EXPECT_EQ(grid()->currentGridColumn(), kColTx);
    // RX and TX 146.5225 MHz, no tones; scan add (b5) and high power (b2).
    EXPECT_EQ(record(5).left(13).toHex(' '), QByteArray("50 22 65 14 50 22 65 14 ff ff ff ff 24"));
    EXPECT_EQ(storedName(5), "ACH-005");
    EXPECT_EQ(ChTable()[4][kColTouched], 1);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

TEST_F(ChwinWindow, GroupBRowsAreNamedFromTheirPlaceInTheGroup) {
    // The number in the name restarts with group B at channel 129, so channel 130 gets 002.
    type(130, kColRx, QStringLiteral("446.00625"));
    EXPECT_EQ(cell(130, kColRx), "446.00625");
    EXPECT_EQ(grid()->cellForeColor(130, kColRx), ChGridColors().uhfFre);
    EXPECT_EQ(cell(130, kColName), "BCH-002");
    EXPECT_EQ(storedName(130), "BCH-002");
}

TEST_F(ChwinWindow, TypedFrequenciesAreRepairedIntoABand) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"50", "136"}, {"180", "400"}, {"173.999", "173.9975"}, {"600", "469.9975"}, {"470", "469.9975"},
    };
    int row = 1;
    // Each case uses a fresh row, so no earlier value can influence the repair.
    for (const Case& c : cases) {
        type(row, kColRx, QString::fromLatin1(c.typed));
        EXPECT_EQ(cell(row, kColRx), QString::fromLatin1(c.shown)) << c.typed;
        // The shown text is scaled back to counts, as in 173.9975 to 17399750, and must equal the
        // table entry. A text that fails to parse gives 0 and so a mismatch.
        EXPECT_EQ(ChTable()[static_cast<std::size_t>(row - 1)][kColRx],
                  ScaledDecimal(QString::fromLatin1(c.shown), 5).value_or(0))
            << c.typed;
        ++row;
    }
}

TEST_F(ChwinWindow, AFrequencyThatCannotBeStoredIsRefusedAndTheCellKeepsItsValue) {
    // 30000 MHz exceeds the 32-bit count. On an empty row the refusal must not create a channel,
    // so the record stays erased, all ff.
    type(3, kColRx, QStringLiteral("30000"));
    EXPECT_EQ(cell(3, kColRx), "");
    EXPECT_EQ(ChTable()[2][kColRx], kNoFreq);
    EXPECT_EQ(record(3), QByteArray(kChRecordSize, '\xFF'));

    newChannel(4, QStringLiteral("438.5"));
    const QByteArray before = record(4);
    // On an existing channel the refusal must restore the old text and leave the whole record
    // untouched, not just the RX bytes.
    type(4, kColRx, QStringLiteral("30000"));
    EXPECT_EQ(cell(4, kColRx), "438.5");
    EXPECT_EQ(ChTable()[3][kColRx], 43850000);
    EXPECT_EQ(record(4), before);
}

// Unlike a refused number, a text that is no number removes the channel: every cell of the row
// goes blank, both tones are cleared and the record returns to ff. The codes in ChNameDat() stay,
// although the name is no longer shown.
TEST_F(ChwinWindow, RxThatIsNoNumberEmptiesTheRowButKeepsTheNameCodes) {
    newChannel(6);
    const auto codes = ChNameDat()[5];
    type(6, kColRx, QStringLiteral("abc"));
    for (int c = 1; c <= grid()->dataCols(); ++c) EXPECT_EQ(cell(6, c), "") << c;
    EXPECT_EQ(ChTable()[5][kColRx], kNoFreq);
    EXPECT_EQ(ChannelMemory().rxTone(6), "");
    EXPECT_EQ(ChannelMemory().txTone(6), "");
    EXPECT_EQ(ChNameDat()[5], codes);
    EXPECT_EQ(record(6), QByteArray(kChRecordSize, '\xFF'));
}

TEST_F(ChwinWindow, TxEditsRemoveTxAndTakeTheRxTone) {
    newChannel(7);
    // A text that is no number in TX takes away just the transmit side: frequency and tone go, the
    // channel itself remains.
    type(7, kColTx, QStringLiteral("x"));
    EXPECT_EQ(cell(7, kColTx), "");
    EXPECT_EQ(cell(7, kColTxTone), "");
    EXPECT_EQ(ChTable()[6][kColTx], kNoFreq);
    EXPECT_EQ(ChannelMemory().txTone(7), "");
    EXPECT_EQ(record(7).mid(4, 4), QByteArray(4, '\xFF'));

    // Without TX the TX tone cell cannot be edited: a click moves to the TX cell.
    click(7, kColTxTone);
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());
    EXPECT_EQ(grid()->currentGridColumn(), kColTx);

    // The RX tone is set while TX is missing, and the click on RX commits it. The TX frequency
    // typed next must then bring that tone along instead of starting with none.
    typeTone(7, kColRxTone, QStringLiteral("88.5"));
    click(7, kColRx);
    type(7, kColTx, QStringLiteral("147"));
    EXPECT_EQ(cell(7, kColTx), "147");
    EXPECT_EQ(cell(7, kColTxTone), "88.5");
    EXPECT_EQ(ChannelMemory().txTone(7), "88.5");
    // Bytes 4 to 11: TX 14700000 as 00 00 70 14, then RX and TX tone. 88.5 is stored as ten times
    // its value, 885 = 0x0375, low byte first.
    EXPECT_EQ(record(7).mid(4, 8).toHex(' '), QByteArray("00 00 70 14 75 03 75 03"));
}

TEST_F(ChwinWindow, OnAnEmptyRowOnlyTheRxCellOpens) {
    // The click aims at an option column but lands on RX, because a row without RX has nothing
    // else to edit.
    click(9, 7);
    EXPECT_EQ(grid()->currentGridColumn(), kColRx);
    EXPECT_NE(editor(), nullptr);
    bool cancel = false;
    // Calling the handler directly checks the rule without the redirect of the click: it must
    // cancel an edit of TX by itself.
    w->vsfgGridCh_BeforeEdit(9, kColTx, cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(ChwinWindow, ToneEntriesAreNormalisedStoredAndEncoded) {
    struct Case {
        int col;
        const char* typed;
        const char* rx;  // tone texts afterwards
        const char* tx;
        const char* toneBytes;
    };
    // The cases share one channel and depend on their order. An RX tone is copied to TX, a TX tone
    // leaves RX alone; the invalid 23 resets both to None, which the TX cases after it expect on
    // the RX side.
    const Case cases[] = {
        {kColRxTone, "88.50", "88.5", "88.5", "75 03 75 03"},
        {kColRxTone, "100", "100.0", "100.0", "e8 03 e8 03"},
        {kColRxTone, "266", "D266N", "D266N", "b6 28 b6 28"},
        {kColRxTone, "023", "D023N", "D023N", "13 28 13 28"},
        {kColRxTone, "23", "None", "None", "ff ff ff ff"},
        {kColTxTone, "D023i", "None", "D023I", "ff ff 13 a8"},
        {kColTxTone, "d023", "None", "None", "ff ff ff ff"},
        {kColTxTone, "D088", "None", "None", "ff ff ff ff"},
        {kColTxTone, "254.1", "None", "254.1", "ff ff ed 09"},
    };
    newChannel(10);
    for (const Case& c : cases) {
        typeTone(10, c.col, QString::fromLatin1(c.typed));
        click(10, kColRx);  // the next click commits the entry
        EXPECT_EQ(cell(10, kColRxTone), QString::fromLatin1(c.rx)) << c.typed;
        EXPECT_EQ(cell(10, kColTxTone), QString::fromLatin1(c.tx)) << c.typed;
        EXPECT_EQ(ChannelMemory().rxTone(10), QString::fromLatin1(c.rx)) << c.typed;
        EXPECT_EQ(ChannelMemory().txTone(10), QString::fromLatin1(c.tx)) << c.typed;
        EXPECT_EQ(record(10).mid(8, 4).toHex(' '), QByteArray(c.toneBytes)) << c.typed;
        // The committing click has opened the RX editor. Escape closes it without storing, so the
        // next case starts with no editor open.
        QTest::keyClick(editor(), Qt::Key_Escape);
    }
}

TEST_F(ChwinWindow, ToneChosenFromTheListAndCommittedByThePublicMethod) {
    newChannel(11);
    click(11, kColTxTone);
    ASSERT_TRUE(w->cboGridChCtdcs->isVisible());
    w->cboGridChCtdcs->setCurrentIndex(w->cboGridChCtdcs->findText(QStringLiteral("D754I")));
    // The commit is immediate, so the checks follow without settle(). ToneEditCol() at 0 means
    // that no tone entry is pending.
    w->cboGridChCtdcs_LostFocus();  // as the main window does before Save and Write
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());
    EXPECT_EQ(w->ToneEditCol(), 0);
    EXPECT_EQ(cell(11, kColTxTone), "D754I");
    EXPECT_EQ(cell(11, kColRxTone), "None");
    EXPECT_EQ(record(11).mid(10, 2).toHex(' '), QByteArray("ec a9"));
}

TEST_F(ChwinWindow, APendingToneEntryIsNeverWrittenIntoReloadedData) {
    newChannel(12);
    typeTone(12, kColRxTone, QStringLiteral("100"));
    ASSERT_EQ(w->ToneEditCol(), kColRxTone);

    // New data arrives (a file opened, a radio read): channel 12 now holds other values.
    const QByteArray other = QByteArray::fromHex("00005014000050141328132824000000");
    std::copy(other.begin(), other.end(), FlashImage().begin() + ChRecordAddr(12));
    // Showing the new data must drop the pending entry, not commit it, because it was typed
    // against the old channel.
    SoftDisplay();
    EXPECT_EQ(w->ToneEditCol(), 0);
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());

    click(12, kColRx);
    // With nothing pending, both the click and this call must leave the reloaded tones alone.
    w->cboGridChCtdcs_LostFocus();
    EXPECT_EQ(cell(12, kColRxTone), "D023N");
    EXPECT_EQ(record(12).left(12), other.left(12));
}

TEST_F(ChwinWindow, LeavingTheToneBoxCommitsItsEntry) {
    w->activateWindow();
    // Focus events reach the tone box just while its window is active, so the test waits for that
    // before it relies on hasFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    newChannel(19);
    typeTone(19, kColRxTone, QStringLiteral("D432"));
    ASSERT_TRUE(w->cboGridChCtdcs->hasFocus());
    // Moving the focus to a band box sends the tone box a real focus-out, with no call to the
    // commit method and no click in the grid.
    w->txtFreBand[0]->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());
    EXPECT_EQ(cell(19, kColRxTone), "D432N");
    EXPECT_EQ(cell(19, kColTxTone), "D432N");
    EXPECT_EQ(record(19).mid(8, 4).toHex(' '), QByteArray("1a 29 1a 29"));
}

// A heading or row label takes no focus from the tone box, yet a click there ends the entry
// as a click on a cell does: what was typed is stored, not dropped.
TEST_F(ChwinWindow, ClickingAHeadingOrRowLabelCommitsTheToneBeingTyped) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (const bool rowLabel : {false, true}) {
        const int r = rowLabel ? 23 : 22;
        newChannel(r);
        typeTone(r, kColRxTone, QStringLiteral("D432"));
        QHeaderView* head = rowLabel ? grid()->verticalHeader() : grid()->horizontalHeader();
        const int section = rowLabel ? r - 1 : kColRx - 1;
        // Header sections count from 0, hence the - 1 above. The middle of the section is used
        // because near its edges a press may start a resize instead of a click.
        const int mid = head->sectionViewportPosition(section) + head->sectionSize(section) / 2;
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          rowLabel ? QPoint(head->width() / 2, mid) : QPoint(mid, head->height() / 2));
        settle();
        EXPECT_FALSE(w->cboGridChCtdcs->isVisible()) << rowLabel;
        EXPECT_EQ(w->ToneEditCol(), 0) << rowLabel;
        EXPECT_EQ(cell(r, kColRxTone), "D432N") << rowLabel;
        EXPECT_EQ(cell(r, kColTxTone), "D432N") << rowLabel;
        EXPECT_EQ(record(r).mid(8, 4).toHex(' '), QByteArray("1a 29 1a 29")) << rowLabel;
    }
}

TEST_F(ChwinWindow, ToneCommitOnARowEmptiedMeanwhileLeavesItEmpty) {
    newChannel(13);
    typeTone(13, kColRxTone, QStringLiteral("88.5"));
    // Blanks the RX cell behind the back of the open tone box. The commit must look at the row
    // again and not trust that the channel it began with still exists.
    grid()->setCellText(13, kColRx, QString());
    w->cboGridChCtdcs_LostFocus();
    EXPECT_EQ(cell(13, kColRxTone), "");
    EXPECT_EQ(ChannelMemory().rxTone(13), "");
    EXPECT_EQ(ChTable()[12][kColRx], kNoFreq);
    EXPECT_EQ(record(13), QByteArray(kChRecordSize, '\xFF'));
}

TEST_F(ChwinWindow, NamesTypedAreStoredInTheAlphabet) {
    newChannel(14);
    // The text includes characters the radio's alphabet may lack, so the cell is compared with the
    // name decoded from the image, not with what was typed.
    type(14, kColName, QStringLiteral("Rpt#1é"));
    EXPECT_EQ(cell(14, kColName), storedName(14));
    EXPECT_EQ(ChNameDat()[13][0], 27);  // "R"
    type(14, kColName, QStringLiteral("BASE"));
    // Names fill seven places, so BASE is followed by three spaces both in the image and in the
    // cell.
    EXPECT_EQ(storedName(14), "BASE   ");
    EXPECT_EQ(cell(14, kColName), "BASE   ");
}

TEST_F(ChwinWindow, OptionChosenFromItsList) {
    newChannel(15);
    click(15, 8);
    auto* list = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    // Setting the index changes just the list; Return is what stores the choice.
    list->setCurrentIndex(2);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    EXPECT_EQ(cell(15, 8), "QT/DQT");
    EXPECT_EQ(ChTable()[14][8], 2);
    // The lowest two bits of byte 12 hold this option, so the mask keeps the neighbouring bits out
    // of the check.
    EXPECT_EQ(record(15)[12] & 0x03, 0x02);
}

// Tab ends an entry as Return does: the value lands in its own column, and the cell to the
// right opens no editor of its own that could store a stale text when it closes.
TEST_F(ChwinWindow, TabEndsAnEntryLikeReturn) {
    newChannel(24);
    click(24, 8);
    auto* list = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(list, nullptr);
    // The second choice, Carrier, has index 1. If Tab let the next cell open an editor, that index
    // or text could end up in column 9, which is checked below.
    list->setCurrentIndex(1);
    QTest::keyClick(list, Qt::Key_Tab);
    settle();
    EXPECT_EQ(cell(24, 8), "Carrier");
    EXPECT_EQ(ChTable()[23][8], 1);
    EXPECT_EQ(record(24)[12] & 0x03, 0x01);
    EXPECT_EQ(ChTable()[23][9], 0);  // the next column keeps its value
    EXPECT_EQ(cell(24, 9), "Wide");

    click(25, kColRx);
    auto* line = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("146.52"));
    QTest::keyClick(line, Qt::Key_Tab);
    settle();
    click(26, kColName);  // whatever is open now closes
    // TX must still hold the copy of RX that the new channel was given, both in the table and in
    // bytes 4 to 7.
    EXPECT_EQ(cell(25, kColTx), "146.52");
    EXPECT_EQ(ChTable()[24][kColTx], 14652000);
    EXPECT_EQ(record(25).left(8).toHex(' '), QByteArray("00 20 65 14 00 20 65 14"));
}

// Save and Write from the toolbar or a shortcut leave the grid's editor open; what it holds
// must still reach the table and the image before they run.
TEST_F(ChwinWindow, AnEntryStillBeingTypedIsStoredBeforeACommand) {
    click(27, kColRx);
    auto* line = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("146.523"));
    // No settle() follows, so the editor must be closed and the value stored by the time this call
    // returns. The typed 146.523 passes through the same repair as an entry ended with Return.
    w->CommitGridEntry();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cell(27, kColRx), "146.5225");
    EXPECT_EQ(ChTable()[26][kColRx], 14652250);
    EXPECT_EQ(record(27).left(8).toHex(' '), QByteArray("50 22 65 14 50 22 65 14"));

    w->CommitGridEntry();  // nothing open: nothing changes
    EXPECT_EQ(cell(27, kColRx), "146.5225");
}

// An entry typed but never confirmed (no Return, Tab or command) belongs to no one when the
// window goes at the program's exit: neither the image nor the channel table takes it.
TEST_F(ChwinWindow, AnEntryNeverConfirmedIsDroppedWhenTheWindowCloses) {
    struct Case {
        const char* what;
        int row, col;
        const char* typed;  // nullptr: the option list's next entry is chosen instead
    };
    const Case cases[] = {
        {"RX on an empty row", 27, kColRx, "146.523"}, {"RX of a channel", 24, kColRx, "147.1"},
        {"TX of a channel", 24, kColTx, "151.2"},      {"name of a channel", 24, kColName, "ABC"},
        {"option of a channel", 24, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends by destroying the window, so each builds a new one over reset channel
        // memory. The old window goes first, before the memory it shows is reset.
        w.reset();
        ResetChannelMemory();
        w = std::make_unique<frmChMem>();
        w->InitChMem();
        SoftDisplay();
        w->resize(1300, 900);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        newChannel(24);
        // The snapshot is taken after channel 24 is made and before the editor opens, so any later
        // difference comes from the unconfirmed entry.
        const QByteArray image = ImageBytes(0, static_cast<int>(FlashImage().size()));
        const auto table = ChTable();

        click(c.row, c.col);
        QWidget* open = editor();
        ASSERT_NE(open, nullptr);
        if (c.typed) {
            auto* line = qobject_cast<QLineEdit*>(open);
            ASSERT_NE(line, nullptr);
            line->selectAll();
            QTest::keyClicks(line, QString::fromLatin1(c.typed));
        } else {
            auto* list = qobject_cast<QComboBox*>(open);
            ASSERT_NE(list, nullptr);
            // A new channel stands at the first choice, so there is a next entry to choose and the
            // list really holds a changed value.
            list->setCurrentIndex(list->currentIndex() + 1);
        }
        // Destroys the window with its editor open. settle() then delivers whatever calls were
        // still queued, so a late commit would be caught as well.
        w.reset();
        settle();

        EXPECT_EQ(ImageBytes(0, static_cast<int>(FlashImage().size())), image);
        EXPECT_TRUE(ChTable() == table);
    }
}

TEST_F(ChwinWindow, DoubleClicksCopyAndStep) {
    newChannel(16);
    // The text none is no number, so it removes TX and gives the double click an empty cell to
    // fill from RX.
    type(16, kColTx, QStringLiteral("none"));
    ASSERT_EQ(cell(16, kColTx), "");
    doubleClick(16, kColTx);
    EXPECT_EQ(cell(16, kColTx), "146.52");
    EXPECT_EQ(ChTable()[15][kColTx], 14652000);
    EXPECT_EQ(cell(16, kColTxTone), "None");
    EXPECT_EQ(grid()->cellForeColor(16, kColTx), ChGridColors().vhfFre);
    EXPECT_EQ(editor(), nullptr) << "a double click leaves no editor open";

    // With TX present a double click on TX changes nothing.
    type(16, kColTx, QStringLiteral("147"));
    doubleClick(16, kColTx);
    EXPECT_EQ(cell(16, kColTx), "147");

    // Busy lock has three choices: 0, 1, 2, 0.
    for (const char* expected : {"Carrier", "QT/DQT", "Off"}) {
        doubleClick(16, 8);
        EXPECT_EQ(cell(16, 8), QString::fromLatin1(expected));
    }
    // Tones: TX tone copied from RX.
    typeTone(16, kColRxTone, QStringLiteral("67"));
    click(16, kColRx);
    typeTone(16, kColTxTone, QStringLiteral("71.9"));
    click(16, kColRx);
    doubleClick(16, kColTxTone);
    EXPECT_EQ(cell(16, kColTxTone), "67.0");
    EXPECT_EQ(ChannelMemory().txTone(16), "67.0");

    // A blank name gets the plain name of the grid row.
    newChannel(200);
    type(200, kColName, QString());
    ASSERT_EQ(cell(200, kColName), "");
    doubleClick(200, kColName);
    // The plain name uses the channel number itself, 200, and not the place in group B, which
    // would be 72. It is padded to seven places; once filled, a further double click leaves it
    // alone.
    EXPECT_EQ(cell(200, kColName), "CH-200 ");
    EXPECT_EQ(storedName(200), "CH-200 ");
    doubleClick(200, kColName);
    EXPECT_EQ(cell(200, kColName), "CH-200 ");
}

TEST_F(ChwinWindow, LockedInterfaceChangesNoChannel) {
    newChannel(17);
    const QByteArray before = record(17);
    // The lock is set after the channel exists, since creating one would be blocked as well.
    Shell().ChLockState = kShowLock;

    click(18, kColRx);
    EXPECT_EQ(editor(), nullptr);
    click(17, kColRxTone);
    EXPECT_FALSE(w->cboGridChCtdcs->isVisible());
    doubleClick(17, kColTx);
    // The handlers are also called directly, because a lock that merely kept the editors from
    // opening would not stop them.
    w->vsfgGridCh_AfterEdit(17, kColRx);
    grid()->setCurrentGridCell(17, 8);
    w->vsfgGridCh_DblClick();
    EXPECT_EQ(cell(17, 8), "Off");
    EXPECT_EQ(record(17), before);
    // Entry 17 is channel 18, the empty row clicked above: it must not have become a channel.
    EXPECT_EQ(ChTable()[17][kColRx], kNoFreq);
}

TEST_F(ChwinWindow, ClickHighlightsTheRowInItsGroupColour) {
    newChannel(20);
    click(20, 5);
    const auto background = [this](int r, int c) {
        // Reads the brush the grid's model reports for the cell. A cell without a highlight yields
        // a default brush with the style NoBrush, which the last check relies on.
        return qvariant_cast<QBrush>(grid()->cellIndex(r, c).data(Qt::BackgroundRole));
    };
    EXPECT_EQ(background(20, 4).color(), QColor(109, 213, 251));
    EXPECT_EQ(grid()->palette().color(QPalette::Highlight), QColor(255, 0, 255));
    newChannel(140);
    click(140, 5);
    EXPECT_EQ(background(140, 4).color(), QColor(253, 203, 245));
    // Selecting row 140 must also take the highlight off row 20, in the other group.
    EXPECT_EQ(background(20, 4).style(), Qt::NoBrush);
}

TEST_F(ChwinWindow, GroupButtonsScrollAndDoNotStaySelected) {
    w->optFreBand[1]->click();
    // rowAt() counts from 0, so 128 is the row of channel 129.
    EXPECT_EQ(grid()->rowAt(0), 128);  // channel 129, the first of group B, at the top
    EXPECT_FALSE(w->optFreBand[1]->isChecked());
    w->optFreBand[0]->click();
    EXPECT_EQ(grid()->rowAt(0), 0);
    EXPECT_FALSE(w->optFreBand[0]->isChecked());
}

TEST_F(ChwinWindow, BandBoxesRepairAtOnceAndApplyWhenLeft) {
    newChannel(21, QStringLiteral("146"));
    QLineEdit* vhfTop = w->txtFreBand[1];
    vhfTop->setFocus();
    vhfTop->selectAll();
    // The x replaces the selected text, and the box must put back a valid limit at once, without
    // waiting for the focus to leave.
    QTest::keyClicks(vhfTop, QStringLiteral("x"));
    EXPECT_EQ(vhfTop->text(), "174.00000");

    vhfTop->selectAll();
    QTest::keyClicks(vhfTop, QStringLiteral("145"));
    // The focus-out is sent by hand, so the test does not depend on the window being active. Until
    // then the typed 145 stands in the box without being applied.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(vhfTop, &leave);
    EXPECT_EQ(FreBandLimit().vh, 14500000);
    EXPECT_EQ(vhfTop->text(), "145.00000");
    // Channel 21 at 146 MHz now lies between the bands: shown empty.
    EXPECT_EQ(cell(21, kColRx), "");
}

TEST_F(ChwinWindow, StaysOpenAndMaximisedUntilTheExit) {
    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* sub = area.addSubWindow(w.get());
    area.show();
    sub->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    sub->showNormal();
    // The return to the maximised state may come with a later event, so the test polls for it
    // instead of checking once.
    ASSERT_TRUE(test::Eventually([&] { return sub->isMaximized(); }));
    sub->showMinimized();
    ASSERT_TRUE(test::Eventually([&] { return sub->isMaximized(); }));

    // Closing is refused while AppClosing is not set; afterwards the same window accepts it.
    sub->close();
    EXPECT_TRUE(w->isVisible());
    Shell().AppClosing = 1;
    EXPECT_TRUE(w->close());
    // The MDI area is a local object and deletes its children. Taking the window out and clearing
    // its parent leaves w as the single owner and prevents a second deletion.
    sub->setWidget(nullptr);
    w->setParent(nullptr);
}

// The window over a radio emulator on a pseudo-terminal, reached through the user's progress
// window as Program > Read and Write run it.
class ChwinRadio : public ChwinWindow {
protected:
    // Must match the number in the K6_COM15 variable, through which the port is pointed at the
    // emulator's terminal.
    static constexpr int kPort = 15;
    // The order matters: the base fixture builds the window first, and the emulator must have
    // started before slaveName() can name its terminal. A failed ASSERT here skips the test body,
    // but TearDown() still runs.
    void SetUp() override {
        ChwinWindow::SetUp();
        InitComCode();
        BuildPageScrTables();
        ClearSoftVersionTables();
        InitSoftVersionTable();
        WriteProfileString(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0"),
                           SettingsFilePath());
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM15", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = kPort;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
    }
    // Undoes the set-up in reverse: program state first, then the emulator and its variable, and
    // the window's own fixture last.
    void TearDown() override {
        State().reset();
        radio.stop();
        qunsetenv("K6_COM15");
        ChwinWindow::TearDown();
    }
    // Success means that no dialog text was recorded, so a text left from an earlier step would
    // count as a failure too. Callers check the data right after, so the transfer has to be
    // finished when click() returns.
    bool runCommun(CommunMode mode) {
        frmCommun& c = FrmCommun();
        c.PrepareFor(mode);
        c.show();
        (mode == CommunMode::Read ? c.cmdRead : c.cmdWrite)->click();
        return dialogs.shownTexts.isEmpty();
    }
    // What the user sees of a channel, and what the radio keeps of it.
    QString rowTexts(int r) const {
        QStringList t;
        for (int c = 1; c <= grid()->dataCols(); ++c) t << cell(r, c);
        return t.join(u'|');
    }
    QByteArray channelBytes(int ch) const {
        return record(ch) + ImageBytes(ChNameSlotAddr(ch), static_cast<int>(kChNameSlotSize));
    }

    // Members are built in this order and destroyed in reverse. host refers to comm, so it has to
    // come after it.
    emu::RadioEmulator radio;
    MSComm comm;
    test::FakeHost host{comm};
};

TEST_F(ChwinRadio, ChannelsEditedInTheGridSurviveSaveOpenAndTheRadio) {
    type(5, kColRx, QStringLiteral("146.523"));
    // The RX tone D754I is copied to TX on commit, and the TX frequency typed next must keep it,
    // as the expected row text shows.
    typeTone(5, kColRxTone, QStringLiteral("D754i"));
    click(5, kColRx);
    type(5, kColTx, QStringLiteral("144.6"));
    type(130, kColRx, QStringLiteral("446.00625"));
    type(130, kColName, QStringLiteral("Rpt 2"));
    typeTone(130, kColTxTone, QStringLiteral("118.8"));
    doubleClick(130, 8);  // busy lock stepped to Carrier, reaching the image with the next encode
    w->cboGridChCtdcs_LostFocus();

    const std::array<int, 2> rows{5, 130};
    std::map<int, QString> shown;
    std::map<int, QByteArray> stored;
    for (int r : rows) shown[r] = rowTexts(r);
    // Exact texts are required before the round trips; otherwise two blank rows would compare as
    // equal and prove nothing.
    ASSERT_EQ(shown[5],
              "146.5225|144.6|D754I|D754I|Off|Yes|High|Off|Wide|Off|ACH-005|Off|Off|Off|1|1|Off|Off");
    ASSERT_EQ(shown[130],
              "446.00625|446.00625|None|118.8|Off|Yes|High|Carrier|Wide|Off|Rpt 2  |Off|Off|Off|1|1|Off|Off");
    // Encodes the table into the image before the bytes are recorded, so that changes not yet
    // encoded, such as the stepped busy lock, are part of the reference.
    ChInfoToIicDat();  // as the save does
    for (int r : rows) stored[r] = channelBytes(r);
    auto expectSame = [&](const char* after) {
        for (int r : rows) {
            EXPECT_EQ(rowTexts(r), shown[r]) << after << " row " << r;
            EXPECT_EQ(channelBytes(r).toHex(' '), stored[r].toHex(' ')) << after << " row " << r;
        }
    };

    const QString file = dir.filePath(QStringLiteral("edited.NDat"));
    ASSERT_EQ(WriteDatFile(file), DatFileResult::Ok);
    // Blanks the grid, and the next line makes sure of it, so that the texts found afterwards must
    // come from the file.
    InitChTable(-1, -1);
    ASSERT_EQ(cell(5, kColRx), "");
    ASSERT_EQ(ReadDatFile(file), DatFileResult::Ok);
    SoftDisplay();
    expectSame("open");

    ASSERT_TRUE(runCommun(CommunMode::Write)) << dialogs.shownTexts.join(u'|').toStdString();
    // Compares the emulator's own memory with the image at the same addresses, so a failed write
    // is not hidden by a later read.
    for (int r : rows)
        EXPECT_EQ(radio.flash(static_cast<int>(ChRecordAddr(r)), kChRecordSize), record(r)) << r;
    InitChTable(-1, -1);
    ASSERT_EQ(cell(130, kColRx), "");
    // No SoftDisplay() follows here, unlike after opening the file: the read has to refresh the
    // grid by itself.
    ASSERT_TRUE(runCommun(CommunMode::Read)) << dialogs.shownTexts.join(u'|').toStdString();
    expectSame("radio read");
}

}  // namespace
}  // namespace k6
