// Every in-grid editor of the signalling, preset, memory-map and tuning windows, opened by each
// kind of key it takes and ended in every way a user ends an edit: after the window's store the
// image differs from before by exactly the edited cell's bytes, and by nothing after Esc or when
// the window was closed instead.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "q4/channels/FloatingCellEditor.h"
#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/FiveTonePage.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/frmMemoryMap.h"
#include "q4/signalling/frmRadio.h"
#include "q4/tests/ImageDiff.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tuning/TuningWindowHost.h"
#include "q4/tuning/frmAdv.h"

namespace q4 {
namespace {

using test::Changes;
using test::Diff;

enum class End { Return, Tab, ShiftTab, ClickOtherCell, UnusedArrowThenReturn, PageSwitch, CloseWindow, Esc };
constexpr End kEnds[] = {
    End::Return,     End::Tab,         End::ShiftTab, End::ClickOtherCell, End::UnusedArrowThenReturn,
    End::PageSwitch, End::CloseWindow, End::Esc};
const char* Name(End e) {
    constexpr const char* names[] = {"Return",       "Tab",         "Shift+Tab", "click on another cell",
                                     "Down, Return", "page switch", "close",     "Esc"};
    return names[static_cast<int>(e)];
}

class NoHost : public TuningWindowHost {
public:
    bool NewDataFile() override { return false; }
};

// How an edit starts: a click on the cell or a key on the grid (or the focus coming to a box),
// the text typed after it, and the bytes the edit stores from the cell's first address on.
struct Opening {
    const char* name;
    std::function<void(QDialog&)> start;
    QString typed;
    std::vector<int> bytes;  // empty: the bytes Return stores, each inside the cell
};

struct Subject {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;  // shown, on the editor's page
    int address, size;                               // the edited cell's bytes
    std::vector<Opening> openings;
    std::function<void(QDialog&)> clickOther;
    std::function<void(QDialog&)> pageSwitch;  // the focus leaves for the page tree, another page shows
    std::function<void(QDialog&)> store;       // the window's store (Save, Apply, OK)
};

void ClickCell(QAbstractItemView* view, int row, int col) {
    const QRect cell = view->visualRect(view->model()->index(row, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void KeyOnGrid(QAbstractItemView* view, int row, int col, QChar key) {
    view->setCurrentIndex(view->model()->index(row, col));
    view->setFocus();
    QTest::keyClick(view, key.toLatin1());
}

template <typename W>
W& As(QDialog& d) {
    return static_cast<W&>(d);
}

// Grid openings of a floating editor: a click, and a key of each class it opens on.
std::vector<Opening> GridOpenings(std::function<QTableWidget*(QDialog&)> grid, int row, int col,
                                  std::vector<Opening> keyed) {
    std::vector<Opening> all;
    const QString clickTyped = keyed.front().typed;
    for (Opening o : keyed) {
        if (!o.start) {
            const QChar key = o.typed.front();
            o.typed = o.typed.mid(1);
            o.start = [grid, row, col, key](QDialog& d) { KeyOnGrid(grid(d), row, col, key); };
        }
        all.push_back(o);
    }
    all.insert(all.begin(), Opening{"click",
                                    [grid, row, col](QDialog& d) {
                                        QTableWidget* g = grid(d);
                                        g->setCurrentCell(row, col);
                                        g->setFocus();
                                        ClickCell(g, row, col);
                                    },
                                    clickTyped, all.front().bytes});
    return all;
}

std::unique_ptr<QDialog> Show(std::unique_ptr<QDialog> w) {
    w->show();
    QApplication::setActiveWindow(w.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

std::vector<Subject> Subjects(NoHost& host) {
    std::vector<Subject> all;

    // Optional-features dialog: the DTMF and MSK code grids.
    const auto opSign = [](const char* node, uint8_t model = kModelDtmf) {
        return [node, model] {
            ModelCode() = model;
            auto w = Show(std::make_unique<FrmOpSign>());
            // The first Save fills what the model's pages leave unset; the edit's diff follows it.
            As<FrmOpSign>(*w).CmdOps_Click(0);
            As<FrmOpSign>(*w).SelectNode(QString::fromLatin1(node));
            return w;
        };
    };
    const auto opSignSwitch = [](QDialog& d) {
        auto& w = As<FrmOpSign>(d);
        w.TreeOPS->setFocus(Qt::MouseFocusReason);
        w.SelectNode(QStringLiteral("C0"));
    };
    const auto opSignSave = [](QDialog& d) { As<FrmOpSign>(d).CmdOps_Click(0); };
    const auto dtmfGrid = [](QDialog& d) { return As<FrmOpSign>(d).GridDTMF; };
    all.push_back({"DTMF code", opSign("C1"), 0xDB0 + 16 * 2, 16,
                   GridOpenings(dtmfGrid, 3, 1,
                                {{"digit", {}, QStringLiteral("3#1"), {0x3, 0xF, 0x1}},
                                 {"letter", {}, QStringLiteral("c*d"), {0xC, 0xE, 0xD}}}),
                   [dtmfGrid](QDialog& d) { ClickCell(dtmfGrid(d), 5, 1); }, opSignSwitch, opSignSave});
    const auto mskGrid = [](QDialog& d) { return As<FrmOpSign>(d).GridMSK; };
    all.push_back(
        {"MSK code", opSign("C2"), 0xD38 + 4 * 3, 4,
         GridOpenings(
             mskGrid, 4, 1,
             {{"digit", {}, QStringLiteral("5e"), {0x5, 0xE, 0xFF, 0xFF}},
              {"letter outside the editor's keys", {}, QStringLiteral("b12"), {0xB, 0x1, 0x2, 0xFF}}}),
         [mskGrid](QDialog& d) { ClickCell(mskGrid(d), 6, 1); }, opSignSwitch, opSignSave});

    const auto fiveToneGrid = [](QDialog& d) { return As<FrmOpSign>(d).FiveTone->Grid5Tone; };
    all.push_back({"5-tone ID", opSign("C4", kModelTwoFiveTone), 0xEA0 + 6 * 2, 6,
                   GridOpenings(fiveToneGrid, 3, 2, {{"digit", {}, QStringLiteral("123"), {}}}),
                   [fiveToneGrid](QDialog& d) { ClickCell(fiveToneGrid(d), 5, 2); }, opSignSwitch,
                   opSignSave});

    // FM presets: preset 11 is row 2 of the second frequency column.
    const auto radioGrid = [](QDialog& d) { return As<frmRadio>(d).MSRadioGrid; };
    all.push_back({"FM preset", [] { return Show(std::make_unique<frmRadio>()); }, 0x850 + 4 * 11, 4,
                   GridOpenings(radioGrid, 2, 3, {{"digit", {}, QStringLiteral("99.5"), {}}}),
                   [radioGrid](QDialog& d) { ClickCell(radioGrid(d), 4, 1); }, nullptr,
                   [](QDialog& d) { As<frmRadio>(d).Command1->click(); }});

    // Memory map: byte 5 of record 0x13.
    const auto memoryView = [](QDialog& d) {
        return static_cast<QAbstractItemView*>(As<frmMemoryMap>(d).msgMemory);
    };
    const auto memoryKey = [memoryView](QChar key) {
        return [memoryView, key](QDialog& d) { KeyOnGrid(memoryView(d), 0x13, 5, key); };
    };
    all.push_back({"memory map",
                   [] { return Show(std::make_unique<frmMemoryMap>()); },
                   0x135,
                   1,
                   {{"click",
                     [memoryView](QDialog& d) {
                         As<frmMemoryMap>(d).SetCurrentCell(0x14, 6);
                         ClickCell(memoryView(d), 0x13, 5);
                     },
                     QStringLiteral("4b"),
                     {0x4B}},
                    {"digit", memoryKey('7'), QStringLiteral("1"), {0x71}},
                    {"letter", memoryKey('e'), QStringLiteral(""), {0x0E}}},
                   [memoryView](QDialog& d) { ClickCell(memoryView(d), 0x13, 11); },
                   nullptr,
                   [](QDialog& d) { As<frmMemoryMap>(d).cmdOK->click(); }});

    // Tuning window, band 0: power and squelch, deviation, voice swing.
    const auto adv = [&host] {
        auto w = Show(std::make_unique<frmAdv>(&host));
        As<frmAdv>(*w).TreeAdv_NodeClick(QStringLiteral("B0"));
        return w;
    };
    const auto advSwitch = [](QDialog& d) {
        auto& w = As<frmAdv>(d);
        w.TreeAdv->setFocus(Qt::MouseFocusReason);
        w.TreeAdv_NodeClick(QStringLiteral("B1"));
    };
    // What Apply's Yes stores: every cell and box of the three bands, changed or not.
    const auto advApply = [](QDialog& d) { As<frmAdv>(d).ApplyDevDatas(); };
    const auto tunGrid = [](QDialog& d) { return As<frmAdv>(d).TunGrid[0]; };
    all.push_back({"power table", adv, 0xFE0, 1,
                   GridOpenings(tunGrid, 2, 2, {{"digit", {}, QStringLiteral("77"), {77}}}),
                   [tunGrid](QDialog& d) { ClickCell(tunGrid(d), 1, 1); }, advSwitch, advApply});
    all.push_back({"squelch table", adv, 0xFF0, 1,
                   GridOpenings(tunGrid, 3, 3, {{"digit", {}, QStringLiteral("9"), {9}}}),
                   [tunGrid](QDialog& d) { ClickCell(tunGrid(d), 1, 1); }, advSwitch, advApply});
    const auto devGrid = [](QDialog& d) { return As<frmAdv>(d).QTDevGrid[0]; };
    all.push_back({"deviation table", adv, 0xF00 + 10 * 1 + 2, 1,
                   GridOpenings(devGrid, 3, 2, {{"digit", {}, QStringLiteral("42"), {42}}}),
                   [devGrid](QDialog& d) { ClickCell(devGrid(d), 5, 4); }, advSwitch, advApply});
    // The box gets the focus, then a tuning read replaces its value: the edit starts from it.
    const auto voiceSwing = [](bool read) {
        return [read](QDialog& d) {
            auto& w = As<frmAdv>(d);
            w.TxtVoiceSWN[0]->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (read) {
                RadioImage()[0xFF8] = 110;
                w.RefreshDevDatas();
            }
            w.TxtVoiceSWN[0]->selectAll();
        };
    };
    all.push_back({"voice swing",
                   adv,
                   0xFF8,
                   1,
                   {{"focus", voiceSwing(false), QStringLiteral("88"), {88}},
                    {"focus, then a read", voiceSwing(true), QStringLiteral("66"), {66}}},
                   [tunGrid](QDialog& d) { ClickCell(tunGrid(d), 1, 1); },
                   advSwitch,
                   advApply});
    return all;
}

class InGridEditors : public ::testing::Test {
protected:
    void SetUp() override {
        SetLanguageIndex(0);
        DebugMode() = 0;
        LoadDefaultImage();
        ModelCode() = kModelDtmf;  // the DTMF page shows
        // Tuning bytes that no edit here types.
        for (int a = 0xEE0; a < 0x1000; ++a) RadioImage()[a] = static_cast<uint8_t>(100 + a % 50);
        // The dialog's first Save fills what a default image leaves unset; the baseline follows it.
        FrmOpSign().CmdOps_Click(0);
        start = RadioImage();
    }
    test::ScriptedDialogs dialogs;
    NoHost host;
    ImageBytes start{};
};

TEST_F(InGridEditors, EveryEndOfAnEditStoresExactlyTheCellOrNothing) {
    for (const Subject& s : Subjects(host)) {
        for (const Opening& o : s.openings) {
            Diff expected;
            for (End end : kEnds) {
                if (end == End::PageSwitch && !s.pageSwitch) continue;
                SCOPED_TRACE(testing::Message() << s.name << ", " << o.name << ", " << Name(end));
                RadioImage() = start;
                std::unique_ptr<QDialog> w = s.open();
                o.start(*w);
                const ImageBytes before = RadioImage();
                QWidget* editor = QApplication::focusWidget();
                ASSERT_NE(editor, nullptr);
                ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
                QTest::keyClicks(editor, o.typed);
                dialogs.msgAnswers = {MsgResult::Yes};
                switch (end) {
                    case End::Return:
                        QTest::keyClick(editor, Qt::Key_Return);
                        break;
                    case End::Tab:
                        QTest::keyClick(editor, Qt::Key_Tab);
                        break;
                    case End::ShiftTab:
                        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
                        break;
                    case End::ClickOtherCell:
                        s.clickOther(*w);
                        break;
                    case End::UnusedArrowThenReturn:
                        QTest::keyClick(editor, Qt::Key_Down);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        break;
                    case End::PageSwitch:
                        s.pageSwitch(*w);
                        break;
                    case End::CloseWindow:
                        w->close();
                        break;
                    case End::Esc:
                        QTest::keyClick(editor, Qt::Key_Escape);
                        break;
                }
                QApplication::processEvents();
                if (end != End::CloseWindow) {
                    // Leaving a box after Esc is part of the edit's end.
                    if (end == End::Esc && QApplication::focusWidget() == editor && editor->isVisible())
                        QTest::keyClick(editor, Qt::Key_Tab);
                    s.store(*w);
                }
                const Diff got = Changes(before, RadioImage());

                w.reset();
                if (end == End::Return) {
                    expected.clear();
                    std::vector<int> bytes = o.bytes;
                    if (bytes.empty()) {
                        for (const auto& [a, v] : got) {
                            EXPECT_TRUE(a >= s.address && a < s.address + s.size) << std::hex << a;
                            expected[a] = v;
                        }
                        EXPECT_FALSE(expected.empty());
                    } else {
                        for (int i = 0; i < static_cast<int>(bytes.size()); ++i)
                            if (before[s.address + i] != bytes[i])
                                expected[s.address + i] = {before[s.address + i], bytes[i]};
                    }
                }
                const bool stores = end != End::Esc && end != End::CloseWindow;
                EXPECT_EQ(got, stores ? expected : Diff{});
            }
        }
    }
}

}  // namespace
}  // namespace q4
