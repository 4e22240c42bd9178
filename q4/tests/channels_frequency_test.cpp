/*
 * Drives the frequency writers of a channel and checks that the grid cells and the 16-byte record
 * in the radio image tell the same story afterwards, along with the name and ID code where they
 * matter. Input goes through Rx and Tx, which return the text as the writer left it, while some
 * tests poke record bytes directly to set up a state the writers would not produce. The image, the
 * band limits and the language index live outside the fixture, so each test starts by resetting
 * them. A refresh carries the image into the grid; a direct byte write does not show there until
 * one is made.
 */
#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <vector>

#include "q4/channels/ChannelFrequency.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/tests/ChannelTestSupport.h"

namespace q4 {
namespace {

using test::Bytes;
using test::Record;
using test::SignalIdHead;

// A default image and its grid rows; n is the channel the writers act on.
class ApplyFrequencyTest : public ::testing::Test {
protected:
    // The refresh comes last because it fills the rows from the image just loaded.
    void SetUp() override {
        SetLanguageIndex(0);
        SetDefaultBandLimits();
        LoadDefaultImage();
        grid.refreshFromImage();
    }
    // Some tests narrow the bands or switch the language; both settings outlive the fixture and
    // would leak into later tests.
    void TearDown() override {
        SetLanguageIndex(0);
        SetDefaultBandLimits();
    }

    // The writer rewrites its text argument in place, so "438.0125" comes back as "438.01250".
    QString Rx(const char* text, int n = 5) {
        QString t = QString::fromLatin1(text);
        ApplyRxFrequency(grid, n, t);
        return t;
    }
    QString Tx(const char* text, int n = 5) {
        QString t = QString::fromLatin1(text);
        ApplyTxFrequency(grid, n, t);
        return t;
    }
    // Starts at column 1 to leave out the row label, so a column c sits at index c - 1 of the
    // list.
    QStringList Row(int n = 5) const {
        QStringList cells;
        for (int c = 1; c < kGridColumnCount; ++c) cells << grid.cell(n, c);
        return cells;
    }

    ChannelGridModel grid;
    // Declared after the grid so that it is built after the model it watches and destroyed before
    // it.
    QAbstractItemModelTester tester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ApplyFrequencyTest, ANewChannelGetsItsDefaults) {
    EXPECT_EQ(Rx("438.0125"), QStringLiteral("438.01250"));
    EXPECT_EQ(Row(), (QStringList{"438.01250", "438.01250", "None", "None", "High", "Add", "Wide", "", "Off",
                                  "Off", "Off", "Off", "7", ">>"}));
    // Frequencies are stored as packed decimal digits: 438.01250 becomes 43 80 12 50. FF FF in a
    // tone field means none.
    EXPECT_EQ(Record(5), (Bytes{0x43, 0x80, 0x12, 0x50, 0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
    // The digits come first, FF fills the unused places, and the eleventh byte holds the number of
    // digits, here 3.
    EXPECT_EQ(SignalIdHead(5), (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3}));
    EXPECT_EQ(GetChannelName(5), QStringLiteral("       "));
    // The row read back from the image shows the same texts, the name padded as stored.
    const auto row = ReadChannelRow(5);
    QStringList expected = Row();
    expected[kColName - 1] = QStringLiteral("       ");
    EXPECT_EQ(QStringList(row.begin() + 1, row.end()), expected);
}

TEST_F(ApplyFrequencyTest, ANewChannelOutsideTheTransmitBandsHasNoTx) {
    // 410 can still be received but lies below the narrowed transmit range of 420 to 450, so TX
    // and its tone stay empty.
    BandMin()[kTxUhf] = 420;
    BandMax()[kTxUhf] = 450;
    Rx("410");
    EXPECT_EQ(Row().mid(0, 4), (QStringList{"410.00000", "", "None", ""}));
    EXPECT_EQ(Record(5), (Bytes{0x41, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
}

TEST_F(ApplyFrequencyTest, ALowBandFrequencyIsStoredByItsValue) {
    BandMin()[kRxVhf] = BandMin()[kTxVhf] = 66;
    BandMax()[kRxVhf] = BandMax()[kTxVhf] = 88;
    EXPECT_EQ(Rx("70.0125"), QStringLiteral("70.01250"));
    // The value is padded to three digits before the point: 70.0125 is stored as 070.01250, hence
    // 07 00 12 50.
    EXPECT_EQ(Record(5), (Bytes{0x07, 0x00, 0x12, 0x50, 0x07, 0x00, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
    grid.refreshFromImage();
    EXPECT_EQ(grid.cell(5, kColRxFreq), QStringLiteral("70.01250"));
}

TEST_F(ApplyFrequencyTest, TheCrossBandRule) {
    struct Case {
        const char* rx;   // set first
        const char* tx;   // then set, or nullptr
        const char* rx2;  // then set, or nullptr
        const char* rxCell;
        const char* txCell;
    };
    // TX must share the band of RX. Moving RX from 438.0125 to 145.5 takes TX along, whereas a TX
    // of 145.5 under a UHF RX is pulled to 400, and 438 under a VHF RX to 174.
    const Case cases[] = {
        {"438.0125", nullptr, "145.5", "145.50000", "145.50000"},
        {"438.0125", "145.5", nullptr, "438.01250", "400.00000"},
        {"145.5", "438", nullptr, "145.50000", "174.00000"},
        {"173.999", "438", nullptr, "174.00000", "174.00000"},
        {"145.5", "146.02", nullptr, "145.50000", "146.02000"},
    };
    for (const Case& c : cases) {
        // Clearing RX empties the channel, so no case inherits the TX of the one before.
        Rx("");
        Rx(c.rx);
        if (c.tx) Tx(c.tx);
        if (c.rx2) Rx(c.rx2);
        EXPECT_EQ(grid.cell(5, kColRxFreq), QString::fromLatin1(c.rxCell)) << c.rx;
        EXPECT_EQ(grid.cell(5, kColTxFreq), QString::fromLatin1(c.txCell)) << c.rx;
        const auto row = ReadChannelRow(5);
        EXPECT_EQ(row[kColTxFreq], QString::fromLatin1(c.txCell)) << c.rx;
    }
}

TEST_F(ApplyFrequencyTest, TxOnARowWithoutRxCountsAsVhf) {
    EXPECT_EQ(Tx("438", 9), QStringLiteral("174.00000"));
}

TEST_F(ApplyFrequencyTest, ClearingTxAndThenSettingItAgain) {
    Rx("438.0125");
    // Puts a tone behind the grid's back, to show that clearing TX wipes it and a later TX does
    // not bring it back.
    ChannelRecordBytes(5)[kRecEncodeTone] = 0x85;
    ChannelRecordBytes(5)[kRecEncodeTone + 1] = 0x08;
    EXPECT_EQ(Tx(""), QString());
    EXPECT_EQ(Row().mid(0, 4), (QStringList{"438.01250", "", "None", ""}));
    EXPECT_EQ(Record(5), (Bytes{0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
    SetLanguageIndex(1);
    EXPECT_EQ(Tx("439.1"), QStringLiteral("439.10000"));
    EXPECT_EQ(grid.cell(5, kColEncode), QStringLiteral("无"));
    EXPECT_EQ(Record(5), (Bytes{0x43, 0x80, 0x12, 0x50, 0x43, 0x91, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04,
                                0x00, 0x46, 0x00}));
}

TEST_F(ApplyFrequencyTest, ClearingRxEmptiesTheChannelButKeepsItsIdCode) {
    Rx("438.0125");
    SetChannelName(5, QStringLiteral("HOME"));
    const Bytes id = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4};
    std::copy(id.begin(), id.end(), SignalIdBytes(5).begin());
    EXPECT_EQ(Rx(""), QString());
    EXPECT_TRUE(Row().join(QString()).isEmpty());
    EXPECT_EQ(Record(5), Bytes(16, 0xFF));
    EXPECT_EQ(GetChannelName(5), QStringLiteral("       "));
    EXPECT_EQ(SignalIdHead(5), id);
    // Created again, the channel gets the ID code "000".
    Rx("440");
    EXPECT_EQ(SignalIdHead(5), (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3}));
}

TEST_F(ApplyFrequencyTest, ChangingRxOfAChannelInUseKeepsItsOptions) {
    Rx("438.0125");
    // The byte and the cell are set separately because writing the record leaves the grid
    // unchanged.
    ChannelRecordBytes(5)[kRecOptionsA] = 0x34;
    grid.setCell(5, kColPttId, QStringLiteral("Both"));
    Rx("439.5");
    // Both frequencies are in the UHF band, so TX stays at 438.0125 while RX moves.
    EXPECT_EQ(Record(5), (Bytes{0x43, 0x95, 0x00, 0x00, 0x43, 0x80, 0x12, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0x34,
                                0x00, 0x46, 0x00}));
    EXPECT_EQ(grid.cell(5, kColPttId), QStringLiteral("Both"));
}

TEST_F(ApplyFrequencyTest, TheRefreshNormalisesAndLabelsRows) {
    ChannelRecordBytes(1)[0] = 0x00;  // RX 00 FF FF FF reads 0: empty
    ChannelRecordBytes(1)[kRecOptionsA] = 0x00;
    std::fill_n(ChannelRecordBytes(2).begin(), 16, uint8_t{0x00});
    // A zero TX counts as no TX, which makes the refresh also drop the encode tone 41 25; the
    // decode tone 23 80 stays and reads D023N.
    const Bytes rec3 = {0x43, 0x51, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x23, 0x80, 0x41, 0x25, 0x00, 0x00, 0x07, 0x00};
    std::copy(rec3.begin(), rec3.end(), ChannelRecordBytes(3).begin());
    grid.refreshFromImage();
    EXPECT_EQ(Record(1), Bytes(16, 0xFF));
    EXPECT_EQ(Record(2), Bytes(16, 0xFF));
    EXPECT_EQ(Record(3), (Bytes{0x43, 0x51, 0x25, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x23, 0x80, 0xFF, 0xFF, 0x00,
                                0x00, 0x07, 0x00}));
    // The stored 07 shows as 8, as the default 46 shows as 7: the low digit counts from zero.
    EXPECT_EQ(Row(3), (QStringList{"435.12500", "", "D023N", "", "Low", "Del", "Wide", "       ", "Off",
                                   "Off", "Off", "Off", "8", ">>"}));
    EXPECT_EQ(grid.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("A1"));
    // Each letter covers 128 channels, so channel 129, at section 128, starts the B labels.
    EXPECT_EQ(grid.headerData(129 - 1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("B1"));
    EXPECT_EQ(grid.headerData(kColPttId - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("PTT ID"));
    SetLanguageIndex(1);
    grid.retranslate();
    EXPECT_EQ(grid.headerData(kColPttId - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("PTT ID"));
    EXPECT_EQ(grid.headerData(kColRxFreq - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("接收频率"));
}

}  // namespace
}  // namespace q4
