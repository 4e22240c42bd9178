#include <QCheckBox>
#include <QComboBox>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "k6/alignment/AdjMoreFields.h"
#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/ShowAdjData.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/platform/MSComm.h"
#include "k6/service/CarriedSoft.h"
#include "k6/tests/TestRandom.h"
#include "k6/tests/link_fakes.h"

namespace k6 {
namespace {

using Key = std::pair<QString, int>;

// The memory editor's repaint requests, recorded.
class RepaintHost : public test::FakeHost {
public:
    using FakeHost::FakeHost;
    void ShowFlashBytes(int first, int last) override { repainted.push_back({first, last}); }
    std::vector<std::pair<int, int>> repainted;
};

class AdjMoreRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ResetImages();
        AdjMoreData().reset();
        Link().TmEnabled = true;
    }
    void TearDown() override {
        Link().TmEnabled = false;
        AdjMoreData().reset();
        ResetImages();
    }

    // Every value control raises its handler again with what it shows, as a user's choice would.
    static void StoreEveryControlAgain(frmAdjMore& w) {
        for (const AdjField& f : AdjMoreFields()) {
            QWidget* c = w.control(f.name, f.index);
            if (auto* box = qobject_cast<QComboBox*>(c))
                emit box->activated(box->currentIndex());
            else if (auto* check = qobject_cast<QCheckBox*>(c))
                emit check->clicked(check->isChecked());
            else if (auto* bar = qobject_cast<QScrollBar*>(c))
                emit bar->valueChanged(bar->value());
        }
    }
    static std::set<int> ChangedBytes(const FlashBytes& before) {
        std::set<int> changed;
        for (int a = 0; a < kFlashSize; ++a)
            if (FlashImage()[a] != before[a]) changed.insert(a);
        return changed;
    }
    // An image holding a random value for every value control, over random bytes.
    static std::map<Key, int> StoreRandomValues() {
        QRandomGenerator* rng = &test::Random();
        for (uint8_t& b : FlashImage()) b = static_cast<uint8_t>(rng->bounded(256));
        std::map<Key, int> values;
        for (const AdjField& f : AdjMoreFields())
            if (f.control != AdjControl::MenuCell) values[{f.name, f.index}] = rng->bounded(f.count);
        for (const AdjField& f : AdjMoreFields()) {
            if (f.control == AdjControl::MenuCell) continue;
            const QString name = f.name;
            const AdjSibling sibling = [&values, name](int i) { return values.at({name, i}); };
            EXPECT_TRUE(StoreAdjField(f, values.at({name, f.index}), FlashView(), sibling))
                << f.name << f.index;
        }
        return values;
    }

    MSComm comm;
    RepaintHost host{comm};
};

TEST_F(AdjMoreRoundTrip, RandomValuesShowAsStoredAndStoringThemAgainChangesNothing) {
    for (int run = 0; run < 5; ++run) {
        const std::map<Key, int> values = StoreRandomValues();
        const FlashBytes stored = FlashImage();
        ShowAdjData();
        frmAdjMore& w = AdjMoreWindow();
        EXPECT_EQ(ChangedBytes(stored), std::set<int>{}) << "loading writes back nothing, run " << run;
        for (const auto& [key, v] : values)
            ASSERT_EQ(w.value(key.first, key.second), v) << key.first.toStdString() << " " << key.second;
        StoreEveryControlAgain(w);
        EXPECT_EQ(ChangedBytes(stored), std::set<int>{}) << "run " << run;
    }
}

// Images the random values cannot make: the stand-in software's data pages (its parameter area
// is erased) and filled images. Loading changes only the kept normalisations; storing again
// changes only bytes no control can show (the oscillator and AFC words outside their two forms,
// bits 14-15 of the threshold words, bit 15 of the 5AH word).
TEST_F(AdjMoreRoundTrip, OtherImagesChangeOnlyWhatNoControlCanShow) {
    std::set<int> hidden{0xE843, 0xE844, 0xE845, 0xE846, 0xE833};
    for (int k = 0; k < 9; ++k) hidden.insert(0xE821 + 2 * k);
    QString why;
    const std::optional<FlashBytes> standIn = StageSoftVersion(102, 10, FlashBytes{}, &why);
    ASSERT_TRUE(standIn) << why.toStdString();
    auto filled = [](uint8_t b) {
        FlashBytes img;
        img.fill(b);
        return img;
    };
    struct Case {
        const char* what;
        FlashBytes image;
        std::set<int> normalised;
        std::map<int, uint8_t> after;  // bytes of interest after both steps
    };
    const Case cases[] = {
        {"stand-in data pages",
         *standIn,
         {},
         {{0xE821, 0x3F}, {0xE833, 0x7F}, {0xE843, 0x28}, {0xE846, 0x53}}},
        {"all 0x00",
         filled(0x00),
         {0xE84B},
         {{0xE84B, 0x8E}, {0xE843, 0x00}, {0xE844, 0x00}, {0xE845, 0x20}, {0xE846, 0x53}, {0xEA80, 0x00}}},
        {"all 0xFF",
         filled(0xFF),
         {0xE900, 0xE901, 0xE902},
         {{0xE900, 0x0F}, {0xE821, 0x3F}, {0xE833, 0x7F}, {0xE843, 0x28}, {0xE844, 0x2A}, {0xEA80, 0xFF}}},
    };
    for (const Case& c : cases) {
        FlashImage() = c.image;
        ShowAdjData();
        EXPECT_EQ(ChangedBytes(c.image), c.normalised) << c.what;
        const FlashBytes loaded = FlashImage();
        StoreEveryControlAgain(AdjMoreWindow());
        for (int a : ChangedBytes(loaded)) EXPECT_TRUE(hidden.count(a)) << std::hex << a << " " << c.what;
        for (const auto& [a, b] : c.after) EXPECT_EQ(FlashImage()[a], b) << std::hex << a << " " << c.what;
    }
}

TEST_F(AdjMoreRoundTrip, BatteryChoiceAsksTheMemoryEditorToRepaintTheThresholds) {
    ShowAdjData();
    auto* box = qobject_cast<QComboBox*>(AdjMoreWindow().control("cboBatVoltPara", 9));
    box->setCurrentIndex(0x33);
    emit box->activated(0x33);
    EXPECT_EQ(FlashImage()[0xE907 + 9], 0x33);
    EXPECT_EQ(host.repainted, (std::vector<std::pair<int, int>>{{0xE907, 0xE917}}));
    auto* other = qobject_cast<QComboBox*>(AdjMoreWindow().control("cboTimeTone", 1));
    emit other->activated(4);
    EXPECT_EQ(host.repainted.size(), 1u);
}

// The menu grid writes only when the user picks an entry of a cell's list.
TEST_F(AdjMoreRoundTrip, MenuCellsShowNamedBytesAndWriteOnlyTheUsersPick) {
    struct Case {
        const char* what;
        QStringList names;
        uint8_t byte;   // row 5's byte before
        QString shown;  // its cell after loading
        int pick;       // list entry picked, -1 none
        uint8_t after;  // the byte after the edit
        QString shownAfter;
    };
    const QStringList abc{"Alpha", "Beta", "Gamma"};
    const Case cases[] = {
        {"no names, unnamed byte, 无 picked", {}, 0x03, "", 0, 0xFF, "无"},
        {"no names, cell left without a pick", {}, 0x03, "", -1, 0x03, ""},
        {"named byte", abc, 0x01, "Beta", 3, 0x02, "Gamma"},
        {"named byte to 无", abc, 0x00, "Alpha", 0, 0xFF, "无"},
        {"byte past the names", abc, 0x07, "", 1, 0x00, "Alpha"},
        {"named byte left without a new pick", abc, 0x02, "Gamma", -1, 0x02, "Gamma"},
    };
    constexpr int kRow = 5;
    for (const Case& c : cases) {
        AdjMoreData().MenuNameList = c.names;
        FlashImage()[0xEA7F + kRow] = c.byte;
        FlashImage()[0xEA7F + kRow + 1] = 0x01;
        ShowAdjData();
        frmAdjMore& w = AdjMoreWindow();
        w.show();
        QTableWidgetItem* cell = w.vsfgGridMenu->item(kRow - 1, 1);
        EXPECT_EQ(cell->text(), c.shown) << c.what;
        EXPECT_EQ(FlashImage()[0xEA7F + kRow], c.byte) << c.what << ": loading keeps the byte";

        w.vsfgGridMenu->editItem(cell);
        QComboBox* editor = nullptr;
        for (QComboBox* box : w.vsfgGridMenu->viewport()->findChildren<QComboBox*>())
            if (!box->isHidden()) editor = box;  // closed editors are hidden until deleted
        ASSERT_NE(editor, nullptr) << c.what;
        EXPECT_EQ(editor->count(), c.names.size() + 1) << c.what;
        EXPECT_EQ(editor->itemText(0), QStringLiteral("无")) << c.what;
        if (c.pick >= 0) {
            // The user moves to the entry with the keys and takes it with Return.
            editor->setCurrentIndex(c.pick);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();  // the delegate commits on a queued call
        } else {
            // The user leaves the cell: what the editor holds is committed.
            QAbstractItemDelegate* d = w.vsfgGridMenu->itemDelegateForColumn(1);
            emit d->commitData(editor);
            emit d->closeEditor(editor);
        }
        EXPECT_EQ(FlashImage()[0xEA7F + kRow], c.after) << c.what;
        EXPECT_EQ(cell->text(), c.shownAfter) << c.what;
        EXPECT_EQ(FlashImage()[0xEA7F + kRow + 1], 0x01) << c.what << ": the next row stays";
        w.hide();
    }
}

}  // namespace
}  // namespace k6
