/*
 * Drives the channel grid end to end: bytes placed in the flash image are decoded by SoftDisplay
 * into the channel table and the grid's cells, and the tests read back the table, the cells, the
 * view signals and the Qt model the views paint from. The image, the definition, the table, the
 * colours and the registered grid are reached through global accessors, so the fixture fills them
 * before each test and resets the program state after it. The order matters: tone list, definition
 * and band limits come first, then the grid is registered, then SetChGrid builds it. Further tests
 * go the other way, deleting, clearing or encoding channels and checking which image bytes change,
 * and the last one checks two text converters on their own.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "k6/channels/BandLimits.h"
#include "k6/channels/ChGrid.h"
#include "k6/channels/ChInfoDef.h"
#include "k6/channels/ChannelMemory.h"
#include "k6/channels/ChannelViews.h"
#include "k6/channels/ToneLists.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// The channel grid built from the shipped English definition over an image with bands
// 136-174 / 400-470 MHz and a few channels.
class ChannelsGrid : public ::testing::Test {
protected:
    // Holds the settings file of the damaged definition test; Qt removes the directory with the
    // fixture, so no file outlives a test.
    QTemporaryDir dir;
    ChGrid grid;
    // Copied while the fixture is constructed, before SetUp switches to English, so TearDown can
    // put the earlier language back.
    int savedLanguage = CurrentLanguage();
    // Counted by the two signal handlers connected in SetUp, so a test can check how often the
    // views were told, not just that they were.
    int initOptCalls = 0, hideToneCalls = 0;

    void SetUp() override {
        // 0xFF is the erased state that erased() looks for, so a channel that a test does not
        // write starts as an empty one.
        FlashImage().fill(0xFF);
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        CurrentLanguage() = kLangEnglish;
        GenCtdcsList();
        const QString shipped = QStringLiteral(K6_SHIPPED_SETTINGS);
        ChInfo() = ReadChInfoFrom(shipped, kLangEnglish);
        // Limits are in units of 10 Hz, as in the records: 13600000 is 136.00000 MHz.
        WriteBandLimits(FlashImage(), {13600000, 17400000, 40000000, 47000000});
        QObject::connect(&ChannelViewSignals(), &ChannelViews::optionsReload, [this] { ++initOptCalls; });
        QObject::connect(&ChannelViewSignals(), &ChannelViews::toneBoxDropped, [this] { ++hideToneCalls; });
        // The grid has to be registered before the build, because SetChGrid takes no argument and
        // works on the registered one.
        SetChannelGrid(&grid);
        SetChGrid();
    }
    void TearDown() override {
        // The grid is a member and dies with the fixture, so it is unregistered first and the
        // global pointer never outlives it.
        SetChannelGrid(nullptr);
        State().reset();
        // Written after the reset, so the saved language is what remains whatever the reset does
        // to the state.
        CurrentLanguage() = savedLanguage;
    }
    // Writes raw record bytes from the start of the channel's record, channels counting from 1. A
    // shorter list leaves the remaining bytes as they were, 0xFF after SetUp. Frequencies are BCD
    // with the lowest pair first: 00 25 65 14 reads as 14652500, which is 146.525 MHz. RX
    // frequency takes bytes 0-3, TX 4-7, the RX tone 8-9 and the TX tone 10-11.
    void put(int ch, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(),
                  FlashImage().begin() + static_cast<std::ptrdiff_t>(ChRecordAddr(ch)));
    }
    // Takes the radio's character codes, not ASCII: 10 and 11 show as A and B and 62 as a space.
    // Codes not given stay 0xFF.
    void name(int ch, std::initializer_list<uint8_t> codes) {
        std::copy(codes.begin(), codes.end(),
                  FlashImage().begin() + static_cast<std::ptrdiff_t>(ChNameSlotAddr(ch)));
    }
    // True when each of the n bytes from addr on is 0xFF; one other byte makes it false.
    bool erased(std::size_t addr, std::size_t n) const {
        return std::all_of(FlashImage().begin() + addr, FlashImage().begin() + addr + n,
                           [](uint8_t b) { return b == 0xFF; });
    }
    // Cells 1..N of row r joined by "|", readable in a failure message.
    std::string rowTexts(int r) const {
        // The label in column 0 is left out. An emptied row of 18 columns therefore gives 17 bars
        // and nothing else, which is what the tests compare with.
        QStringList t;
        for (int c = 1; c <= grid.dataCols(); ++c) t << grid.cellText(r, c);
        return t.join(u'|').toStdString();
    }
};

TEST_F(ChannelsGrid, BuildsRowsLabelsAndCaptions) {
    // The tester checks the model's consistency at once and again on its signals. In Warning mode
    // it logs a broken rule and goes on, while Fatal, used in later tests, ends the program.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(grid.channelRows(), 256);
    EXPECT_EQ(grid.dataCols(), 18);
    // Labels restart with group B: row 129 is channel 129 - 128 = 1 of that group. Row 0 holds the
    // captions and column 0 the labels.
    EXPECT_EQ(grid.cellText(1, 0), "1 A");
    EXPECT_EQ(grid.cellText(128, 0), "128 A");
    EXPECT_EQ(grid.cellText(129, 0), "1 B");
    EXPECT_EQ(grid.cellText(256, 0), "128 B");
    EXPECT_EQ(grid.cellForeColor(128, 0), kGroupAColor);
    EXPECT_EQ(grid.cellForeColor(129, 0), kGroupBColor);
    EXPECT_EQ(grid.cellText(0, 1), "RX Freq");
    EXPECT_EQ(grid.cellText(0, 11), "CH Name");
    // One row past the end is no cell, and reading it gives an empty text instead of failing.
    EXPECT_FALSE(grid.hasCell(257, 1));
    EXPECT_EQ(grid.cellText(257, 1), "");
}

// Loads records that each stand for one rule and compares the shown texts. In channel 1 the tone
// bytes 75 03 form 0x0375, which is 885 tenths of a hertz, so 88.5; in 13 28 the low byte 0x13 is
// 023 in octal, hence D023N.
TEST_F(ChannelsGrid, LoadsChannelsFromTheImage) {
    // Channel 1: VHF, TX 146.525, RX tone 88.5, TX tone D023N, options from byte 12-15.
    put(1, {0x00, 0x25, 0x65, 0x14, 0x00, 0x25, 0x65, 0x14, 0x75, 0x03, 0x13, 0x28, 0x45, 0x00, 0x40, 0x02});
    name(1, {10, 11, 62, 62, 62, 62, 62});
    // Channel 2: VH - 250 (VHF colour), no TX, but a TX tone in the record.
    put(2, {0x50, 0x97, 0x39, 0x17, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x13, 0x28, 0x00, 0x00, 0x00, 0x00});
    // Channel 3: UL (UHF colour); channel 4: between the bands, so empty.
    put(3, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    // Reads as 20000000, so 200 MHz, above the 174 MHz limit and below the 400 MHz one.
    put(4, {0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20});
    // Channel 129: an option value beyond its value texts (scrambler 15 has a text, 2-tone 31 too).
    put(129,
        {0x00, 0x00, 0x00, 0x45, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x0F, 0x1F, 0x1F});
    // Set before the load, so the later check can tell a kept colour from one painted by the load.
    grid.setCellForeColor(4, 1, Qt::green);

    QStringList boxesShown;
    const auto shown =
        QObject::connect(&ChannelViewSignals(), &ChannelViews::bandBoxesShown,
                         [&](const BandBoxTexts& b) { boxesShown = QStringList(b.begin(), b.end()); });
    SoftDisplay();
    // The handler writes to a local of this test, so it is cut off before that local goes out of
    // scope.
    QObject::disconnect(shown);

    EXPECT_EQ(boxesShown, (QStringList{"136.00000", "174.00000", "400.00000", "470.00000"}));
    // One reload for the whole load, not one per channel.
    EXPECT_EQ(initOptCalls, 1);
    // Byte 12 0x45: col5 (b4) 0, col9 (b6) 1, col7 (b2) 1, col8 01; byte 14 0x40: col12 01;
    // byte 15 0x02: col15 2 (shows the third text).
    EXPECT_EQ(rowTexts(1),
              "146.525|146.525|88.5|D023N|Off|No|High|Carrier|Narrow|Off|AB     |BOT|Off|Off|3|1|Off|Off");
    EXPECT_EQ(grid.cellForeColor(1, 1), ChGridColors().vhfFre);
    EXPECT_EQ(grid.cellText(2, 1), "173.9975");
    EXPECT_EQ(grid.cellForeColor(2, 1), ChGridColors().vhfFre);
    EXPECT_EQ(grid.cellText(2, 2), "");
    EXPECT_EQ(grid.cellText(2, 3), "None");
    EXPECT_EQ(grid.cellText(2, 4), "");  // no TX: no TX tone shown
    EXPECT_EQ(grid.cellText(2, 11), "");
    // 40000000 is exactly the lower UHF limit, so a limit itself still counts as inside its band.
    EXPECT_EQ(grid.cellText(3, 1), "400");
    EXPECT_EQ(grid.cellForeColor(3, 1), ChGridColors().uhfFre);
    EXPECT_EQ(rowTexts(4), std::string(17, '|'));
    EXPECT_EQ(grid.cellForeColor(4, 1), QColor(Qt::green));  // an emptied row keeps its colours
    // Byte 15 is 0x1F, so value 31. The texts of this column start at 1, which makes the shown
    // number one higher, just as value 2 shows 3 in channel 1.
    EXPECT_EQ(grid.cellText(129, 15), "32");
    // Here value 0 shows Off, so value 15 from byte 13 shows as 15 without a shift.
    EXPECT_EQ(grid.cellText(129, 14), "15");
    EXPECT_EQ(grid.cellText(129, 16), "");  // value 31 beyond the 16 texts: that row is absent
    // The table counts from 0 while the grid and the addresses count from 1: index 3 is channel 4.
    EXPECT_EQ(ChTable()[3][kColRx], kNoFreq);
    EXPECT_EQ(ChTable()[3][6], 1);  // invalid channel: option default of the definition
}

TEST_F(ChannelsGrid, DelOneChannelEmptiesTableImageAndRowAtOnce) {
    put(5, {0x00, 0x25, 0x65, 0x14, 0x00, 0x25, 0x65, 0x14});
    name(5, {10, 11, 12, 13, 14, 15, 16, 17});
    SoftDisplay();
    // Stops here if the channel did not load, since the deletion would then have nothing to
    // remove.
    ASSERT_EQ(grid.cellText(5, 1), "146.525");
    // Changed between load and deletion, so the colour check below proves that deleting repaints
    // the row in the current default colour. A load that empties a row leaves its colours alone.
    ChGridColors().gridDef = QColor(1, 2, 3);
    DelOneChannel(5);
    EXPECT_TRUE(erased(ChRecordAddr(5), kChRecordSize));
    EXPECT_TRUE(erased(ChNameSlotAddr(5), kChNameSlotSize));
    EXPECT_EQ(ChTable()[4][kColTouched], 1);
    EXPECT_EQ(ChTable()[4][kColRx], kNoFreq);
    EXPECT_EQ(rowTexts(5), std::string(17, '|'));
    EXPECT_EQ(grid.cellForeColor(5, 7), QColor(1, 2, 3));
    // Load and deletion together drop the tone box once.
    EXPECT_EQ(hideToneCalls, 1);
    ChGridColors() = ChGridColorSet{};
}

TEST_F(ChannelsGrid, InitChTableEmptiesTheChosenGroups) {
    // The first argument decides about group A, the second about group B, and -1 means empty it.
    // With {-1, 0} channels 1-128 are erased and 129-256 stay; 0 and 1 both leave a group alone.
    struct Case {
        int a, b;
        bool groupAEmptied, groupBEmptied;
    };
    const Case cases[] = {
        {-1, 0, true, false}, {0, -1, false, true}, {1, 1, false, false}, {-1, -1, true, true}};
    for (const Case& c : cases) {
        // Any filling but 0xFF would do: over an erased image the checks for an emptied group
        // would pass without InitChTable doing anything. Refilling for each case also removes what
        // the previous one erased.
        FlashImage().fill(0x11);
        InitChTable(c.a, c.b);
        EXPECT_EQ(erased(ChRecordAddr(1), kChRecordSize * 128), c.groupAEmptied);
        EXPECT_EQ(erased(ChNameSlotAddr(1), kChNameSlotSize * 128), c.groupAEmptied);
        EXPECT_EQ(erased(ChRecordAddr(129), kChRecordSize * 128), c.groupBEmptied);
        EXPECT_EQ(erased(ChNameSlotAddr(129), kChNameSlotSize * 128), c.groupBEmptied);
        EXPECT_EQ(FlashImage()[ChNameSlotAddr(256) + kChNameSlotSize], 0x11);  // nothing past the slots
    }
}

// A damaged definition over a random image: the grid fills and the encode writes nothing but
// the channel records and name slots.
TEST_F(ChannelsGrid, DamagedDefinitionAndRandomImageStayInsideTheChannelArea) {
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ChInfo]\n5000=999\n5002=40\n5400=|\n5401=x\n5402=-7\n5403=*EndOfThisItem*\n5452=99\n");
    f.close();
    // SetUp has already built the grid from the shipped definition, so both the reading and the
    // build are repeated to let the damaged one take effect.
    ChInfo() = ReadChInfoFrom(SettingsFilePath(), kLangEnglish);
    SetChGrid();
    // The fixed seed gives the same image on each run, so a failure can be repeated.
    QRandomGenerator rng(99);
    for (auto& b : FlashImage()) b = static_cast<uint8_t>(rng.bounded(256));
    // The random filling has overwritten the limits from SetUp, so they are written again before
    // the load uses them.
    WriteBandLimits(FlashImage(), {13600000, 17400000, 40000000, 47000000});
    SoftDisplay();
    // A copy taken after the load, so the comparison below sees just what the encode changes.
    const FlashBytes before = FlashImage();
    // Mixes empty and valid channels at random, so the encode meets both kinds.
    for (auto& row : ChTable()) row[kColRx] = rng.bounded(2) ? kNoFreq : 14652500;
    ChInfoToIicDat();
    for (std::size_t a = 0; a < FlashImage().size(); ++a) {
        // The slot address of channel kChannelCount + 1 is the first byte after the last name
        // slot, so it serves as the end of the writable range.
        if (a < kChRecordBase || a >= ChNameSlotAddr(kChannelCount + 1)) {
            ASSERT_EQ(FlashImage()[a], before[a]) << a;
        }
    }
    EXPECT_EQ(grid.channelRows(), 256);
    // The column count follows from the definition that was read: 18 with the shipped one, 20 with
    // this one.
    EXPECT_EQ(grid.dataCols(), 20);
}

// What the views paint from: centred texts everywhere, a text colour where one was set (every
// cell and label, no caption) and a background only on a highlighted row, label included.
TEST_F(ChannelsGrid, ModelAnswersWhatTheViewsPaint) {
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QAbstractItemModel& m = *grid.model();
    grid.setCellText(5, kColRx, QStringLiteral("146.525"));
    grid.setCellForeColor(5, kColRx, QColor(0, 0, 255));
    const QModelIndex rx5 = grid.cellIndex(5, kColRx);
    const QModelIndex empty = grid.cellIndex(6, 3);
    // An invalid variant would come out of this cast as a default black brush, so places that must
    // have no colour are tested with isValid instead.
    const auto brush = [](const QVariant& v) { return qvariant_cast<QBrush>(v); };
    const auto centred = [](const QVariant& v) {
        return v.isValid() && qvariant_cast<Qt::Alignment>(v) == Qt::AlignCenter;
    };

    EXPECT_EQ(rx5, m.index(4, kColRx - 1));
    EXPECT_EQ(rx5.data(Qt::DisplayRole).toString(), "146.525");
    EXPECT_EQ(rx5.data(Qt::EditRole).toString(), "146.525");
    EXPECT_EQ(empty.data(Qt::DisplayRole).toString(), "");
    // Covers a cell with text, one without, and a header of each orientation.
    for (const QVariant& v : {rx5.data(Qt::TextAlignmentRole), empty.data(Qt::TextAlignmentRole),
                              m.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole),
                              m.headerData(4, Qt::Vertical, Qt::TextAlignmentRole)})
        EXPECT_TRUE(centred(v));
    EXPECT_EQ(brush(rx5.data(Qt::ForegroundRole)).color(), QColor(0, 0, 255));
    // This cell was never written, yet it answers with the default colour of the build.
    EXPECT_EQ(brush(empty.data(Qt::ForegroundRole)).color(), ChGridColors().gridDef);
    EXPECT_EQ(brush(m.headerData(4, Qt::Vertical, Qt::ForegroundRole)).color(), kGroupAColor);
    // Section 200 is channel 201, which lies in group B.
    EXPECT_EQ(brush(m.headerData(200, Qt::Vertical, Qt::ForegroundRole)).color(), kGroupBColor);
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());
    EXPECT_EQ(grid.cellForeColor(0, 1), grid.palette().color(QPalette::Text));  // no colour of its own
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "RX Freq");
    EXPECT_EQ(m.headerData(128, Qt::Vertical, Qt::DisplayRole).toString(), "1 B");
    EXPECT_FALSE(m.headerData(256, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_TRUE(m.flags(rx5).testFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled));

    const QColor highlight(109, 213, 251);
    EXPECT_FALSE(rx5.data(Qt::BackgroundRole).isValid());
    grid.setRowBackground(5, highlight);
    for (int c = 1; c <= grid.dataCols(); ++c)
        EXPECT_EQ(brush(grid.cellIndex(5, c).data(Qt::BackgroundRole)).color(), highlight) << c;
    EXPECT_EQ(brush(m.headerData(4, Qt::Vertical, Qt::BackgroundRole)).color(), highlight);
    // The neighbouring row and its label show that the highlight does not spill over, and the
    // caption shows that it stays out of the top header.
    EXPECT_FALSE(grid.cellIndex(6, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m.headerData(5, Qt::Vertical, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    grid.clearRowBackgrounds();
    EXPECT_FALSE(rx5.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m.headerData(4, Qt::Vertical, Qt::BackgroundRole).isValid());
}

// Each write is announced to the views once, where it lands, and only when it changes something:
// the start-up empties all 256 channels over cells that are empty already. A notice names view
// places: channel r, column c is row r - 1, column c - 1; a caption is horizontal section c - 1
// and a label vertical section r - 1.
TEST_F(ChannelsGrid, WritesAnnounceOnlyChanges) {
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel* m = grid.model();
    QSignalSpy cells(m, &QAbstractItemModel::dataChanged);
    QSignalSpy heads(m, &QAbstractItemModel::headerDataChanged);
    // "row,column-row,column" per cell notice and "H first-last" or "V first-last" per header
    // notice, in the order sent.
    const auto place = [m](const QVariant& v) {
        const auto index = qvariant_cast<QModelIndex>(v);
        // An index that is invalid or belongs to another model becomes "elsewhere", so such a
        // notice fails the text comparison instead of passing by its numbers.
        return index.model() == m ? QStringLiteral("%1,%2").arg(index.row()).arg(index.column())
                                  : QStringLiteral("elsewhere");
    };
    // Renders what the spy has collected since it was last cleared: a change of grid cell (7, 2)
    // reads "6,1-6,1", and several notices are separated by spaces.
    const auto cellNotices = [&] {
        QStringList out;
        for (const QList<QVariant>& notice : cells) out << place(notice[0]) + u'-' + place(notice[1]);
        return out.join(u' ').toStdString();
    };
    const auto headNotices = [&] {
        QStringList out;
        for (const QList<QVariant>& notice : heads) {
            const QChar orientation =
                qvariant_cast<Qt::Orientation>(notice[0]) == Qt::Horizontal ? u'H' : u'V';
            out << QStringLiteral("%1 %2-%3").arg(orientation).arg(notice[1].toInt()).arg(notice[2].toInt());
        }
        return out.join(u' ').toStdString();
    };
    const QColor def = ChGridColors().gridDef;
    const QColor red(255, 0, 0);
    // A write, the notices it must cause, and a name that identifies it in a failure message. An
    // empty string means that no notice may be sent.
    struct Case {
        const char* write;
        std::function<void()> run;
        std::string cellNotices, headNotices;
    };
    // The cases share one grid and run in this order, each starting from what the previous ones
    // left, so they cannot be reordered or removed singly. "the same text" is silent because "a
    // text" has just stored it, and "emptying in the built colour" sends a notice for the colour
    // alone, the text being gone already. "no highlight" reports rows 9 and 256 because the two
    // highlights before it are still set.
    const Case cases[] = {
        {"empty text on an empty cell", [&] { grid.setCellText(7, 2, QString()); }, "", ""},
        {"emptying every channel", [&] { InitChTable(-1, -1); }, "", ""},
        {"a text", [&] { grid.setCellText(7, 2, QStringLiteral("146.5")); }, "6,1-6,1", ""},
        {"the same text", [&] { grid.setCellText(7, 2, QStringLiteral("146.5")); }, "", ""},
        {"the built colour", [&] { grid.setCellForeColor(7, 2, def); }, "", ""},
        {"a colour", [&] { grid.setCellForeColor(7, 2, red); }, "6,1-6,1", ""},
        {"the same colour", [&] { grid.setCellForeColor(7, 2, red); }, "", ""},
        {"emptying in that colour", [&] { grid.emptyCell(7, 2, red); }, "6,1-6,1", ""},
        {"emptying again", [&] { grid.emptyCell(7, 2, red); }, "", ""},
        {"emptying in the built colour", [&] { grid.emptyCell(7, 2, def); }, "6,1-6,1", ""},
        {"the last cell", [&] { grid.setCellText(256, 18, QStringLiteral("x")); }, "255,17-255,17", ""},
        {"the editor's store",
         [&] { EXPECT_TRUE(m->setData(grid.cellIndex(7, 3), QStringLiteral(" 88,5 "), Qt::EditRole)); },
         "6,2-6,2", ""},
        {"the same store",
         [&] { EXPECT_TRUE(m->setData(grid.cellIndex(7, 3), QStringLiteral(" 88,5 "), Qt::EditRole)); }, "",
         ""},
        {"the same caption", [&] { grid.setCellText(0, 1, QStringLiteral("RX Freq")); }, "", ""},
        {"a caption", [&] { grid.setCellText(0, 18, QStringLiteral("y")); }, "", "H 17-17"},
        {"a label", [&] { grid.setCellText(7, 0, QStringLiteral("x")); }, "", "V 6-6"},
        {"a label's own colour", [&] { grid.setCellForeColor(7, 0, kGroupAColor); }, "", ""},
        {"a label's colour", [&] { grid.setCellForeColor(256, 0, red); }, "", "V 255-255"},
        {"a highlight", [&] { grid.setRowBackground(9, QColor(1, 2, 3)); }, "8,0-8,17", "V 8-8"},
        {"the same highlight", [&] { grid.setRowBackground(9, QColor(1, 2, 3)); }, "", ""},
        {"the last row's highlight", [&] { grid.setRowBackground(256, red); }, "255,0-255,17", "V 255-255"},
        {"no highlight", [&] { grid.clearRowBackgrounds(); }, "8,0-8,17 255,0-255,17", "V 8-8 V 255-255"},
        {"no highlight again", [&] { grid.clearRowBackgrounds(); }, "", ""},
        {"outside the grid",
         [&] {
             // Row 257, column 19, the corner and rows 0 and 257 as highlights all lie outside
             // what can be written; each call must be ignored without a notice.
             grid.setCellText(257, 1, QStringLiteral("x"));
             grid.setCellForeColor(1, 19, red);
             grid.setCellText(0, 0, QStringLiteral("x"));
             grid.setRowBackground(0, red);
             grid.setRowBackground(257, red);
         },
         "", ""},
    };
    for (const Case& c : cases) {
        // Emptied before each write, so its notices are not mixed with earlier ones.
        cells.clear();
        heads.clear();
        c.run();
        // Both kinds are compared for each write, so a cell change that also sends a header notice
        // fails too.
        EXPECT_EQ(cellNotices(), c.cellNotices) << c.write;
        EXPECT_EQ(headNotices(), c.headNotices) << c.write;
    }
    EXPECT_EQ(grid.cellText(7, 3), " 88,5 ");  // the editor's text as typed
    // Notices alone do not prove what was stored, so the final contents are read back as well.
    EXPECT_EQ(grid.cellForeColor(7, 2), def);
    EXPECT_EQ(grid.cellText(7, 0), "x");
    EXPECT_EQ(grid.cellText(0, 18), "y");
    EXPECT_EQ(grid.cellText(257, 1), "");
}

// A build is one reset of the model; the rows start as emptied channels under their labels, and
// a row's first write keeps everything else it showed.
TEST_F(ChannelsGrid, BuildIsOneResetAndAFirstWriteKeepsTheRow) {
    // Text and highlight are set before the rebuild so that the checks after it can show both are
    // gone.
    grid.setCellText(3, 1, QStringLiteral("146.5"));
    grid.setRowBackground(3, Qt::red);
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel* m = grid.model();
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    QSignalSpy cells(m, &QAbstractItemModel::dataChanged);
    QSignalSpy heads(m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy rowsIn(m, &QAbstractItemModel::rowsInserted);
    // Has to precede the build, which gives the new rows this colour.
    ChGridColors().gridDef = QColor(1, 2, 3);
    SetChGrid();
    EXPECT_EQ(resets.size(), 1);
    // The reset already makes the views read everything again, so no cell, header or insertion
    // notice may come with it. Sizes are not negative, so a sum of 0 means that each is 0.
    EXPECT_EQ(cells.size() + heads.size() + rowsIn.size(), 0);
    EXPECT_EQ(grid.cellText(3, 1), "");
    EXPECT_FALSE(grid.cellIndex(3, 1).data(Qt::BackgroundRole).isValid());
    // The build also puts the current cell back on the first channel's first column.
    EXPECT_EQ(grid.currentGridRow(), 1);
    EXPECT_EQ(grid.currentGridColumn(), 1);

    // One row from each group, because label text and label colour differ between them.
    for (int r : {5, 129}) {
        grid.setCellText(r, 4, QStringLiteral("D023N"));
        EXPECT_EQ(grid.cellText(r, 0), r == 5 ? "5 A" : "1 B");
        EXPECT_EQ(grid.cellForeColor(r, 0), r == 5 ? kGroupAColor : kGroupBColor);
        for (int c = 1; c <= grid.dataCols(); ++c) {
            EXPECT_EQ(grid.cellText(r, c), c == 4 ? "D023N" : "") << r << "," << c;
            EXPECT_EQ(grid.cellForeColor(r, c), QColor(1, 2, 3)) << r << "," << c;
        }
    }
    // The colours are shared beyond this grid, so the changed default is replaced by a fresh set.
    ChGridColors() = ChGridColorSet{};
}

// The value counts 10 Hz steps, so five decimals are possible: 4501250 is 45.01250 and loses its
// last zero, and 43000000 loses the decimal point as well.
TEST(ChannelsFreqText, ShowsMegahertzWithoutTrailingZeros) {
    EXPECT_EQ(FreqMHzText(14652500), "146.525");
    EXPECT_EQ(FreqMHzText(43000000), "430");
    EXPECT_EQ(FreqMHzText(14652250), "146.5225");
    EXPECT_EQ(FreqMHzText(4501250), "45.0125");
    // The number holds blue in its highest byte and red in its lowest: 16711680 is 0xFF0000, so
    // pure blue, not red.
    EXPECT_EQ(ColorFromColorNumberText(QStringLiteral("16711680")), QColor(0, 0, 255));
    // Text that is not a number gives no colour at all, which a caller can tell apart from black.
    EXPECT_EQ(ColorFromColorNumberText(QStringLiteral("x")), std::nullopt);
}

}  // namespace
}  // namespace k6
