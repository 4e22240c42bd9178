/*
 * Exercises the channel panel, which covers the grid and edits one channel at a time. ShowPanel
 * selects a channel in the grid and opens the panel on it; Type and Choose then act on its boxes
 * and lists as a user would, and the results are read back from the image bytes, the grid cells
 * and the controls. Boxes commit when they lose the focus, so much here depends on moving the
 * focus and letting pending events run. The image and ChannelState are shared by grid and panel,
 * which lets one side's change be checked on the other.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelPanel.h"
#include "q4/tests/CommandsWindowFixture.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Record;
using test::SignalIdHead;

class ChannelPanelTest : public test::CommandsWindowTest {
protected:
    // The panel is asked for anew at each call, because a test may replace the window and with it
    // the editor and its panel.
    ChannelPanel& P() { return *editor->Panel(); }
    // Expects the panel to be closed: the menu entry is a switch, so triggering it on an open
    // panel would close it. The cell is chosen first because the panel opens on the current
    // channel. A failed ASSERT here returns from this helper but does not end the calling test.
    void ShowPanel(int n) {
        pane->SetCurrentCell(n, kColRxFreq);
        window->mnuSet_GUI->trigger();
        ASSERT_TRUE(editor->IsPanelShown());
    }
    // Types into a box and moves the focus on, as the user does.
    void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        // Typing an empty string sends no key at all and would leave the old text in place, so the
        // selected text is deleted with Backspace instead.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
        // The close button only receives the focus here and is not clicked. Losing the focus is
        // what makes the box commit its text.
        P().CmdCloseGUI->setFocus();
        QApplication::processEvents();
    }
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the signal is emitted by hand after the index is set. The text has to match an entry
    // completely: "8" does not find "88.5".
    void Choose(QComboBox* list, const QString& text) {
        const int at = list->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list->setCurrentIndex(at);
        emit list->activated(at);
    }
    uint8_t B(int n, int byte) { return ChannelRecordBytes(n)[byte]; }
};

// Everything the panel's controls show or hold, in the order they were made.
QStringList PanelState(ChannelPanel& panel) {
    QStringList state;
    for (const QWidget* w : panel.findChildren<QWidget*>()) {
        // isHidden reports the widget's own flag, where isVisible would be false for everything on
        // a panel not opened yet. That lets the state be compared before the panel is first shown.
        QString line = QString::fromLatin1(w->metaObject()->className()) +
                       (w->isHidden() ? QStringLiteral(" hidden") : QString()) +
                       (w->isEnabled() ? QString() : QStringLiteral(" disabled"));
        if (const auto* label = qobject_cast<const QLabel*>(w)) line += QLatin1Char(' ') + label->text();
        if (const auto* box = qobject_cast<const QLineEdit*>(w))
            line += QStringLiteral(" %1 max %2").arg(box->text()).arg(box->maxLength());
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) line += QLatin1Char(' ') + group->title();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            line += QLatin1Char(' ') + button->text();
        if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            // The index is recorded together with all entries, so a list filled for another
            // language or model differs even when the same position is chosen. No choice shows as
            // -1.
            line += QStringLiteral(" at %1:").arg(list->currentIndex());
            for (int i = 0; i < list->count(); ++i) line += QLatin1Char(' ') + list->itemText(i);
        }
        state << line;
    }
    return state;
}

// The panel is built at its first use. Built after a language switch and model changes, it must
// hold what a panel built with the window holds after the same steps, and open the same way.
TEST_F(ChannelPanelTest, APanelBuiltAtItsFirstUseMatchesOneBuiltWithTheWindow) {
    // The panel's state once built, after the steps, and once opened on channel 1.
    const auto run = [this](bool buildWithTheWindow) {
        // The old window goes before the new one is built, and the language is set back to the
        // first, since the previous run left it switched. The editor and pane pointers are then
        // taken again, as those of the old window no longer point to anything.
        window.reset();
        SetLanguageIndex(0);
        window = std::make_unique<frmMain>();
        editor = InstallChannelEditor(*window);
        pane = editor->pane;
        // One run builds the panel here, before the load, the language switch and the model click.
        // In the other run the call of P() further down is the first, after all those steps.
        if (buildWithTheWindow) editor->Panel();
        EXPECT_TRUE(window->Load());
        window->show();
        MakeChannel(1, QStringLiteral("446.00625"), QStringLiteral("ABC"));
        window->mnuSet_LanC->trigger();
        QTest::mouseClick(window->OptModel[1], Qt::LeftButton);
        // A model code changed with no model step: the list stays as it was filled.
        ModelCode() = kModelTwoFiveTone;
        const QStringList built = PanelState(P());
        ShowPanel(1);
        EXPECT_TRUE(P().isVisible());
        return std::make_pair(built, PanelState(P()));
    };
    const auto withTheWindow = run(true);
    const auto atFirstUse = run(false);
    EXPECT_EQ(atFirstUse.first, withTheWindow.first);
    EXPECT_EQ(atFirstUse.second, withTheWindow.second);
    // Two equally empty states would also match, so the text DTMF must appear in one of them.
    EXPECT_TRUE(withTheWindow.first.join(QLatin1Char('\n')).contains(QStringLiteral("DTMF")));
}

// The panel covers the grid and the channel buttons: none of their pixels show through it, and
// every point of it belongs to the panel, so no click falls through to what lies beneath.
TEST_F(ChannelPanelTest, ThePanelIsOpaqueAndTakesEveryClickOnIt) {
    // Red is given to what lies beneath the panel, so any red pixel found in the panel's area has
    // shown through.
    QPalette loud = pane->ChannelGrid->palette();
    loud.setColor(QPalette::Base, Qt::red);
    loud.setColor(QPalette::Window, Qt::red);
    loud.setColor(QPalette::Button, Qt::red);
    pane->ChannelGrid->setPalette(loud);
    window->PicButtons->setPalette(loud);
    // Without automatic filling the button area need not paint its red background, and the pixel
    // count could be zero for the wrong reason.
    window->PicButtons->setAutoFillBackground(true);
    ShowPanel(1);
    QApplication::processEvents();

    // The rectangle is mapped to the window because grab takes it in the coordinates of the widget
    // being grabbed. The loops below use the picture's own size, which can differ from the
    // widget's on a scaled display.
    const QRect area(window->PicGUI->mapTo(window.get(), QPoint(0, 0)), window->PicGUI->size());
    ASSERT_FALSE(area.isEmpty());
    const QImage shot = window->grab(area).toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::red)) ++red;
    EXPECT_EQ(red, 0);

    QWidget* const gui = window->PicGUI;
    // Any stretch of seven pixels inside the panel contains one sampled coordinate (1, 8, 15 and
    // so on), so a hole at least seven pixels wide and high cannot be missed.
    for (int y = 1; y < gui->height(); y += 7)
        for (int x = 1; x < gui->width(); x += 7) {
            // childAt starts from an ancestor of the panel and returns the topmost visible child
            // at the point. It yields the panel, something inside it, or, where the panel leaks, a
            // widget beneath or null; the last two fail the check.
            QWidget* hit = window->Picture1->childAt(gui->mapTo(window->Picture1, QPoint(x, y)));
            ASSERT_TRUE(hit == gui || gui->isAncestorOf(hit)) << x << "," << y;
        }
}

TEST_F(ChannelPanelTest, TheSwitchDisablesTheEditCommandsAndLeavingRestoresThem) {
    MakeChannel(1, QStringLiteral("446"));
    // Zero stands for no current channel, and opening the panel then falls back to channel 1,
    // shown as A1.
    ChannelState().currentChannel = 0;
    window->mnuSet_GUI->trigger();
    EXPECT_EQ(P().Text1->text(), QStringLiteral("A1"));
    EXPECT_TRUE(window->mnuSet_GUI->isChecked());
    EXPECT_FALSE(window->mnuEdit->menuAction()->isEnabled());
    const QList<QAction*> positions = window->tlbActions->actions();
    // Positions count from 1 while the list counts from 0. The edit commands are positions 5 to
    // 12: position 4 stays on, 5 and 12 are off, 13 is on again.
    for (int p = 1; p <= 17; ++p) EXPECT_EQ(positions[p - 1]->isEnabled(), p < 5 || p > 12) << p;
    EXPECT_TRUE(ChannelState().guiLastField.isEmpty());
    // The Edit shortcuts are off with their menu.
    const auto image = RadioImage();
    // Ctrl+D would clear channel 1, which is in use, so an unchanged image proves that the
    // shortcut did nothing.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(RadioImage(), image);

    P().CmdCloseGUI->click();
    EXPECT_FALSE(window->mnuSet_GUI->isChecked());
    EXPECT_TRUE(window->PicGUI->isHidden());
    EXPECT_TRUE(window->mnuEdit->menuAction()->isEnabled());
    // Leaving the panel does not simply switch everything on. Paste stays off because nothing has
    // been copied; after the copy below, opening and closing the panel brings it back enabled.
    EXPECT_FALSE(window->mnuEdit_Paste->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Paste"))->isEnabled());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("MoveUp"))->isEnabled());

    window->mnuEdit_Copy->trigger();
    window->mnuSet_GUI->trigger();
    window->mnuSet_GUI->trigger();
    EXPECT_TRUE(window->mnuEdit_Paste->isEnabled());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("Paste"))->isEnabled());
    EXPECT_TRUE(ChannelState().guiLastField.isEmpty());
}

TEST_F(ChannelPanelTest, AnEmptyChannelShowsOnlyItsLabelAndAnEmptyReceiveBox) {
    const auto image = RadioImage();
    ShowPanel(130);
    // Labels split the 256 channels in two halves: A1 to A128 are 1 to 128 and B1 to B128 are 129
    // to 256, so 130 is 128 + 2, or B2.
    EXPECT_EQ(P().Text1->text(), QStringLiteral("B2"));
    EXPECT_TRUE(P().TxtRxFreqGUI->text().isEmpty());
    EXPECT_TRUE(P().TxtRxFreqGUI->isEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{P().TxtTxFreqGUI, P().TxtChNameGUI, P().CboDecodeGUI, P().CboScanGUI,
                                         P().CboTxPowerGUI, P().CboOptionGUI, P().CboSignalGUI[0]})
        EXPECT_FALSE(w->isEnabled());
    for (QComboBox* list : {P().CboDecodeGUI, P().CboWNGUI, P().CboSignalGUI[0]})
        EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(P().TxtSignalGUI->isHidden());
    EXPECT_TRUE(P().CboSignalGUI[1]->isHidden());
    EXPECT_EQ(RadioImage(), image);
}

TEST_F(ChannelPanelTest, TheFillShowsTheChannelAndTheListsWriteTheirBits) {
    MakeChannel(5, QStringLiteral("446.1"), QStringLiteral("FIVE"), QStringLiteral("12345"));
    // The bit is set in the record before the panel opens, so the list can show it only if the
    // fill reads it from the image.
    ChannelRecordBytes(5)[13] |= 0x02;  // BCL QT/DQT
    ShowPanel(5);
    EXPECT_EQ(P().TxtRxFreqGUI->text(), QStringLiteral("446.10000"));
    EXPECT_EQ(P().TxtTxFreqGUI->text(), QStringLiteral("446.10000"));
    // The box shows the name padded with spaces to its stored length of seven, whereas the grid
    // cell shows it without them.
    EXPECT_EQ(P().TxtChNameGUI->text(), QStringLiteral("FIVE   "));
    EXPECT_EQ(P().CboTxPowerGUI->currentText(), QStringLiteral("High"));
    EXPECT_EQ(P().CboBCLGUI->currentText(), QStringLiteral("QT/DQT"));
    EXPECT_EQ(P().CboSCRGroupGUI->currentText(), QStringLiteral("7"));
    EXPECT_EQ(P().TxtSignalGUI->text(), QStringLiteral("12345"));
    EXPECT_EQ(P().CboSignalGUI[0]->currentText(), QStringLiteral("None"));

    Choose(P().CboWNGUI, QStringLiteral("Narrow"));
    EXPECT_EQ(B(5, 13) & 0x08, 0x08);
    EXPECT_EQ(Cell(5, kColWideNarrow), QStringLiteral("Narrow"));
    Choose(P().CboPttIDGUI, QStringLiteral("Both"));
    // The shift binds tighter than the mask, so this reads bits 4 and 5 of byte 12; the entry Both
    // stores 3 there.
    EXPECT_EQ(B(5, 12) >> 4 & 3, 3);
    EXPECT_EQ(Cell(5, kColPttId), QStringLiteral("Both"));
    Choose(P().CboSCRGroupGUI, QStringLiteral("8"));
    // The group is stored as one less than its text: "8" becomes 7 in the low three bits of byte
    // 14.
    EXPECT_EQ(B(5, 14) & 7, 7);
    Choose(P().CboDecodeGUI, QStringLiteral("88.5"));
    // The tone is stored in tenths of a hertz as decimal digits, low byte first: 88.5 is 0885,
    // hence 0x85 and then 0x08.
    EXPECT_EQ(B(5, 8), 0x85);
    EXPECT_EQ(B(5, 9), 0x08);
    EXPECT_EQ(Cell(5, kColDecode), QStringLiteral("88.5"));

    Choose(P().CboSignalGUI[0], QStringLiteral("MSK"));
    // The signalling type occupies the upper four bits of byte 13; these tests see 0 for None, 1
    // for MSK, 2 for DTMF and 8 for 5-Tone.
    EXPECT_EQ(B(5, 13) >> 4, 1);
    EXPECT_TRUE(P().CboSignalGUI[2]->isHidden());
    EXPECT_TRUE(P().TxtSignalGUI->isHidden());
}

TEST_F(ChannelPanelTest, TheSignallingTypeShowsItsOwnControls) {
    MakeChannel(2, QStringLiteral("446"));
    window->OptModel_Click(1);
    ShowPanel(2);
    Choose(P().CboSignalGUI[0], QStringLiteral("DTMF"));
    EXPECT_EQ(B(2, 13) >> 4, 2);
    EXPECT_FALSE(P().TxtSignalGUI->isHidden());
    EXPECT_FALSE(P().LblSignalGUI[4]->isHidden());
    EXPECT_TRUE(P().CboSignalGUI[1]->isHidden());
    EXPECT_TRUE(P().CboSignalGUI[2]->isHidden());

    window->OptModel_Click(2);
    P().InitGUI();  // DTMF is no type of this model: the panel shows None and stores it
    EXPECT_EQ(P().CboSignalGUI[0]->currentText(), QStringLiteral("None"));
    // Filling the panel can therefore change the record: the stored type 2 is replaced by 0
    // without the user choosing anything.
    EXPECT_EQ(B(2, 13) >> 4, 0);
    Choose(P().CboSignalGUI[0], QStringLiteral("5-Tone"));
    EXPECT_EQ(B(2, 13) >> 4, 8);
    EXPECT_FALSE(P().CboSignalGUI[1]->isHidden());
    EXPECT_FALSE(P().CboSignalGUI[2]->isHidden());
    EXPECT_FALSE(P().LblSignalGUI[3]->isHidden());
    EXPECT_TRUE(P().TxtSignalGUI->isHidden());
    Choose(P().CboSignalGUI[2], QStringLiteral("5"));
    Choose(P().CboSignalGUI[1], QStringLiteral("On"));
    // Byte 14 holds several fields side by side: bits 3 to 5 take the number 5, the top bit takes
    // On, and the scrambler group of the earlier test uses the low three bits. Writing one list
    // must leave the others' bits alone.
    EXPECT_EQ(B(2, 14) >> 3 & 7, 5);
    EXPECT_EQ(B(2, 14) >> 7, 1);
}

TEST_F(ChannelPanelTest, FrequencyBoxesCommitWhenTheyLoseTheFocus) {
    MakeChannel(3, QStringLiteral("446"));
    ShowPanel(3);
    const auto image = RadioImage();
    Type(P().TxtRxFreqGUI, QStringLiteral("446"));  // the same text: nothing is applied
    // Entering and leaving the box without typing must not store anything either.
    P().TxtRxFreqGUI->setFocus();
    P().CmdCloseGUI->setFocus();
    EXPECT_EQ(RadioImage(), image);

    Type(P().TxtRxFreqGUI, QStringLiteral("447.5"));
    EXPECT_EQ(P().TxtRxFreqGUI->text(), QStringLiteral("447.50000"));
    EXPECT_EQ(Cell(3, kColRxFreq), QStringLiteral("447.50000"));
    EXPECT_EQ(B(3, 1), 0x75);

    Type(P().TxtTxFreqGUI, QString());
    EXPECT_TRUE(Cell(3, kColTxFreq).isEmpty());
    // An empty transmit frequency is marked by 0xFF from byte 4 on. The encode list loses its
    // choice and is switched off, while the receive side stays in use.
    EXPECT_EQ(B(3, 4), 0xFF);
    EXPECT_FALSE(P().CboEncodeGUI->isEnabled());
    EXPECT_EQ(P().CboEncodeGUI->currentIndex(), -1);

    Type(P().TxtRxFreqGUI, QString());
    // The receive frequency decides whether a channel exists: emptying it wipes the whole record,
    // not just its own four bytes.
    EXPECT_EQ(Record(3), Bytes(16, 0xFF));
    EXPECT_FALSE(P().TxtTxFreqGUI->isEnabled());
    EXPECT_EQ(P().Text1->text(), QStringLiteral("A3"));
}

TEST_F(ChannelPanelTest, IdCodesAreStoredByTheirLength) {
    MakeChannel(4, QStringLiteral("446"));
    ShowPanel(4);
    // Each expected head is ten bytes of digit values, not characters, followed by the length. A
    // code below three digits turns into "000" with length 3; an empty one has length 0 and
    // nothing but 0xFF before it.
    const struct {
        QString typed;
        QString shown;
        Bytes head;
    } cases[] = {
        {"12", "000", {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3}},
        {"", "", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"1234567890", "1234567890", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}},
    };
    for (const auto& c : cases) {
        // A hidden widget cannot take the focus, and the code is stored when the focus leaves, so
        // the box is shown by hand whatever the signalling type.
        P().TxtSignalGUI->show();
        Type(P().TxtSignalGUI, c.typed);
        EXPECT_EQ(P().TxtSignalGUI->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(SignalIdHead(4), c.head) << c.typed.toStdString();
    }
    // Selective Call takes exactly three digits: a longer code shows and is stored as "000".
    RadioView().setBit(kMainSetDtmfModeAddress, kDtmfSelectiveCallBit, true);
    ChannelState().editOldText.clear();
    P().InitGUI();
    // The channel still holds the ten digits of the last case, so the refill both shows "000" and
    // writes it back with length 3.
    EXPECT_EQ(P().TxtSignalGUI->text(), QStringLiteral("000"));
    EXPECT_EQ(SignalIdHead(4)[10], 3);
    EXPECT_EQ(P().TxtSignalGUI->maxLength(), 3);
}

TEST_F(ChannelPanelTest, TheLabelBoxMovesThePanel) {
    MakeChannel(5, QStringLiteral("446"));
    ShowPanel(1);
    // Lower case is accepted, and numbers are pulled into 1 to 128: B5 is 128 + 5 = 133, B999 ends
    // at B128, which is 256, and A0 becomes A1.
    const struct {
        QString typed;
        QString label;
        int channel;
    } cases[] = {
        {"a5", "A5", 5},
        {"B5", "B5", 133},
        {"B999", "B128", 256},
        {"A0", "A1", 1},
    };
    for (const auto& c : cases) {
        Type(P().Text1, c.typed);
        EXPECT_EQ(P().Text1->text(), c.label) << c.typed.toStdString();
        EXPECT_EQ(ChannelState().currentChannel, c.channel) << c.typed.toStdString();
    }
    // A letter alone is put back; digits without their letter count as a B label.
    P().Text1->setFocus();
    // The last case left the panel on channel 1, so an entry without a number returns to A1.
    P().Text1->setText(QStringLiteral("A"));
    P().CmdCloseGUI->setFocus();
    EXPECT_EQ(P().Text1->text(), QStringLiteral("A1"));
    P().Text1->setFocus();
    // The first digit stands where the letter would, and the rest is the number: "12" gives B2,
    // channel 130.
    P().Text1->setText(QStringLiteral("12"));
    P().CmdCloseGUI->setFocus();
    EXPECT_EQ(P().Text1->text(), QStringLiteral("B2"));
    EXPECT_EQ(ChannelState().currentChannel, 130);

    P().UDChannelDown->click();
    EXPECT_EQ(ChannelState().currentChannel, 129);
    EXPECT_EQ(P().Text1->text(), QStringLiteral("B1"));
}

TEST_F(ChannelPanelTest, ACommandCommitsTheBoxTypedInLast) {
    MakeChannel(6, QStringLiteral("446"));
    ShowPanel(6);
    P().TxtChNameGUI->setFocus();
    QApplication::processEvents();
    P().TxtChNameGUI->selectAll();
    // The brace is refused while typing, so the box never holds it, but lower case letters are
    // kept as they are.
    QTest::keyClicks(P().TxtChNameGUI, QStringLiteral("abc{"));
    EXPECT_EQ(P().TxtChNameGUI->text(), QStringLiteral("abc"));
    // The box still has the focus here, so no focus change has stored the name; the window has to
    // commit the panel's box itself before a command runs.
    window->CommitPendingEdit();
    EXPECT_EQ(GetChannelName(6), QStringLiteral("abc    "));
    EXPECT_EQ(Cell(6, kColName), QStringLiteral("abc"));
}

// Ctrl+X is File > Exit, also while a panel box has the focus: it never cuts the box's text.
TEST_F(ChannelPanelTest, CtrlXInABoxRunsExitAndCancelKeepsTheChannel) {
    struct Case {
        const char* name;
        // A pointer to a member names the box without needing a panel, so the cases can be listed
        // before the panel is opened.
        QLineEdit* ChannelPanel::*box;
        int column;
        QString typed;
    };
    const Case cases[] = {
        {"name", &ChannelPanel::TxtChNameGUI, kColName, QStringLiteral("XYZ")},
        {"RX", &ChannelPanel::TxtRxFreqGUI, kColRxFreq, QStringLiteral("439.5")},
        {"TX", &ChannelPanel::TxtTxFreqGUI, kColTxFreq, QStringLiteral("440.25")},
    };
    MakeChannel(6, QStringLiteral("446"), QStringLiteral("OLD"));
    ShowPanel(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* box = P().*c.box;
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        // The recorded questions are dropped in each round, so the check below sees exactly the
        // one asked by this Ctrl+X.
        dialogs.shownTexts.clear();
        // Cancel keeps the window open, which the following cases need because they go on using
        // the same panel.
        dialogs.msgAnswers = {MsgResult::Cancel};
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("File hasn't been saved, save it now?")});
        EXPECT_TRUE(window->isVisible());
        // Nothing was cut: the box shows the entry, as the commit wrote it back.
        if (c.column == kColName)
            EXPECT_EQ(box->text(), c.typed);
        else
            EXPECT_EQ(box->text().toDouble(), c.typed.toDouble()) << box->text().toStdString();
        // Exit applied the entry before it asked; the channel keeps it.
        QTest::keyClick(box, Qt::Key_Tab);
        // Had the text been cut, leaving the receive box would have committed an empty frequency
        // and wiped the record.
        EXPECT_NE(Record(6), Bytes(kChannelRecordSize, 0xFF));
        // Comparing as numbers lets "439.5" match "439.50000". For the name both sides convert to
        // 0, so its real check is the one on the stored name below.
        EXPECT_EQ(Cell(6, c.column).toDouble(), c.typed.toDouble()) << Cell(6, c.column).toStdString();
        if (c.column == kColName) {
            EXPECT_EQ(GetChannelName(6), QStringLiteral("XYZ    "));
        }
    }
}

TEST_F(ChannelPanelTest, ClearEmptiesTheChannelAndKeepsTheLabel) {
    MakeChannel(7, QStringLiteral("446"), QStringLiteral("SEVEN"), QStringLiteral("777"));
    ShowPanel(7);
    P().CmdClearGUI->click();
    EXPECT_EQ(Record(7), Bytes(16, 0xFF));
    // Clearing fills the length byte with 0xFF as well, unlike an ID code emptied by typing, which
    // stores a length of 0.
    EXPECT_EQ(SignalIdHead(7), Bytes(11, 0xFF));
    EXPECT_EQ(P().Text1->text(), QStringLiteral("A7"));
    EXPECT_TRUE(P().TxtRxFreqGUI->text().isEmpty());
    EXPECT_FALSE(P().TxtChNameGUI->isEnabled());
}

TEST_F(ChannelPanelTest, TheGridRowStaysWhereItWasWhileThePanelMoves) {
    MakeChannel(12, QStringLiteral("446"));
    ShowPanel(12);
    Type(P().Text1, QStringLiteral("A40"));
    window->mnuSet_GUI->trigger();
    EXPECT_EQ(ChannelState().currentChannel, 40);
    // The panel changes the current channel but not the grid's current row, so the two differ
    // after leaving: channel 40 against row 12. Code that needs the channel cannot take it from
    // the grid's index.
    EXPECT_EQ(pane->ChannelGrid->currentIndex().row() + 1, 12);
}

TEST_F(ChannelPanelTest, EnterMovesOnAndEscPutsTheOldTextBack) {
    MakeChannel(8, QStringLiteral("446"));
    ShowPanel(8);
    P().CboWNGUI->setFocus();
    const int before = P().CboWNGUI->currentIndex();
    QTest::keyClick(P().CboWNGUI, Qt::Key_Return);
    EXPECT_FALSE(P().CboWNGUI->hasFocus());
    EXPECT_EQ(P().CboWNGUI->currentIndex(), before);

    P().TxtRxFreqGUI->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(P().TxtRxFreqGUI, QStringLiteral("x12"));
    QTest::keyClick(P().TxtRxFreqGUI, Qt::Key_Escape);
    // Esc restores the text the box had when it was entered, and it leaves the box usable: the
    // next entry is typed and committed with Return.
    EXPECT_EQ(P().TxtRxFreqGUI->text(), QStringLiteral("446.00000"));
    P().TxtRxFreqGUI->selectAll();
    QTest::keyClicks(P().TxtRxFreqGUI, QStringLiteral("440"));
    QTest::keyClick(P().TxtRxFreqGUI, Qt::Key_Return);
    EXPECT_FALSE(P().TxtRxFreqGUI->hasFocus());
    EXPECT_EQ(Cell(8, kColRxFreq), QStringLiteral("440.00000"));
}

// Each list and box of the panel is walked by the fill, the clear and the enabling: moving from
// a channel in use to an empty one leaves no list with a choice and no box with a text, and every
// field but the channel's label and receive frequency is off.
TEST_F(ChannelPanelTest, EveryControlIsFilledForAChannelInUseAndEmptiedForAnEmptyOne) {
    // A name and an ID code are given so that each box has a text to show, which the checks on the
    // filled panel require.
    MakeChannel(9, QStringLiteral("446"), QStringLiteral("NINE"), QStringLiteral("999"));
    ShowPanel(9);
    // The controls are found by searching the panel, so one added later is covered without
    // changing this test.
    const QList<QComboBox*> lists = P().findChildren<QComboBox*>();
    ASSERT_FALSE(lists.isEmpty());
    for (QComboBox* list : lists) {
        EXPECT_GE(list->currentIndex(), 0) << list->itemText(0).toStdString();
        EXPECT_TRUE(list->isEnabled()) << list->itemText(0).toStdString();
    }
    const QList<QLineEdit*> boxes = P().findChildren<QLineEdit*>();
    const std::initializer_list<QLineEdit*> alwaysOn{P().Text1, P().TxtChannelGUI, P().TxtRxFreqGUI};
    for (QLineEdit* box : boxes) EXPECT_FALSE(box->text().isEmpty()) << box->maxLength();

    // Channel 10 was never made, so one step up goes from a channel in use to an empty one while
    // the panel stays open.
    P().UDChannelUp->click();
    ASSERT_EQ(ChannelState().currentChannel, 10);
    for (QComboBox* list : lists) {
        EXPECT_EQ(list->currentIndex(), -1) << list->itemText(0).toStdString();
        EXPECT_FALSE(list->isEnabled()) << list->itemText(0).toStdString();
    }
    for (QLineEdit* box : boxes) {
        const bool on = std::find(alwaysOn.begin(), alwaysOn.end(), box) != alwaysOn.end();
        EXPECT_EQ(box->isEnabled(), on) << box->maxLength();
        if (!on) {
            EXPECT_TRUE(box->text().isEmpty()) << box->maxLength();
        }
    }
}

// Every list stores the entry the user chooses; Enter in every list or box shown moves on.
TEST_F(ChannelPanelTest, EveryListStoresItsChoiceAndEnterMovesOnFromEveryControl) {
    MakeChannel(11, QStringLiteral("446"));
    window->OptModel_Click(2);
    ShowPanel(11);
    for (QComboBox* list : P().findChildren<QComboBox*>()) {
        ASSERT_GT(list->count(), 0);
        const Bytes before = Record(11);
        // The next entry is taken, wrapping from the last to the first, so a list with at least
        // two entries changes its choice. With no choice (-1) this picks entry 0.
        Choose(list, list->itemText((list->currentIndex() + 1) % list->count()));
        EXPECT_NE(Record(11), before) << list->currentText().toStdString();
    }
    // The signalling controls show by type: 5-Tone shows its lists, DTMF the ID box.
    for (const auto& [model, type] : {std::pair{2, "5-Tone"}, std::pair{1, "DTMF"}}) {
        window->OptModel_Click(model);
        Choose(P().CboSignalGUI[0], QString::fromLatin1(type));
        for (QWidget* w : P().findChildren<QWidget*>()) {
            // Hidden controls are skipped because they cannot take the focus; which ones are shown
            // depends on the type just chosen.
            if (!(qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) || !w->isVisible()) continue;
            w->setFocus();
            QApplication::processEvents();
            // Without this check, a control that never got the focus would pass the test after
            // Return for nothing.
            ASSERT_TRUE(w->hasFocus()) << w->metaObject()->className();
            QTest::keyClick(w, Qt::Key_Return);
            EXPECT_FALSE(w->hasFocus())
                << type << " " << w->metaObject()->className() << " at " << w->x() << "," << w->y();
        }
    }
}

}  // namespace
}  // namespace q4
