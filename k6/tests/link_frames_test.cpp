/*
 * Checks the frame tables, their 16-bit sums and the page scrambler against values worked out
 * apart from the link code. The table tests turn token text back into bytes and sum it themselves,
 * so a wrong check word in a table cannot confirm itself. The scrambler tests pass a page through
 * the program's side and undo it with the radio emulator's, then the reverse, since both ends have
 * to agree for each key tried. The tables must be built before they are read, which the fixture
 * and the scrambler test do first.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/RadioConstants.h"
#include "sim/k6radio/RadioCore.h"

namespace k6 {
namespace {

// Independent of the program's own helpers: the bytes of a token text and their 16-bit sum.
QByteArray Bytes(const QString& tokens) {
    // Two hex digits make one byte, so "5A31" gives 0x5A, 0x31; a single digit left at the end is
    // dropped. Callers cut a leading TX or RX with mid(2), because toInt would turn that mark into
    // an extra zero byte.
    QByteArray out;
    for (qsizetype i = 0; i + 1 < tokens.size(); i += 2)
        out.append(static_cast<char>(tokens.mid(i, 2).toInt(nullptr, 16)));
    return out;
}
QString Sum(const QByteArray& bytes) {
    // The sum starts at 0x5AA5, not at zero: the bytes 5A 31 give 0x5AA5 + 0x8B = 0x5B30. The cast
    // to uint8_t keeps bytes from 0x80 up from being added as negative numbers where char is
    // signed.
    unsigned s = 0x5AA5;
    for (char c : bytes) s += static_cast<uint8_t>(c);
    return QStringLiteral("%1").arg(s & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

class ComFrames : public ::testing::Test {
protected:
    void SetUp() override { InitComCode(); }
    // Bound when the fixture is constructed, before SetUp runs, so InitComCode has to fill this
    // same object in place.
    const ComCodeTables& t = ComCode();
};

TEST_F(ComFrames, HeadsAndReplyHeads) {
    EXPECT_EQ(t.TxCodeTable[0], QStringLiteral("TX5A317429C942"));
    EXPECT_EQ(t.RxCodeTable[0], QStringLiteral("RX5A1347929C24"));  // halves of bytes 1-5 exchanged
    for (int i = 0; i < 10; ++i) {
        const QByteArray tx = Bytes(t.TxCodeTable[i].mid(2));
        const QByteArray rx = Bytes(t.RxCodeTable[i].mid(2));
        // The sizes are asserted, not just expected, because the lines below index all six bytes.
        ASSERT_EQ(tx.size(), 6);
        ASSERT_EQ(rx.size(), 6);
        EXPECT_EQ(uint8_t(tx[1]), 0x31 + i);
        EXPECT_EQ(uint8_t(rx[0]), 0x5A);
        for (int k = 1; k < 6; ++k) {
            const uint8_t b = uint8_t(tx[k]);
            // 0x74 shifts to 0x740 and 0x07, which join as 0x747; the outer cast keeps 0x47.
            EXPECT_EQ(uint8_t(rx[k]), uint8_t((b << 4) | (b >> 4))) << i << "/" << k;
        }
    }
    for (int i = 10; i < kCodeTableSize; ++i) EXPECT_TRUE(t.TxCodeTable[i].isEmpty());
}

TEST_F(ComFrames, ControlWordsCarryTheirFrameCheck) {
    const QString head = t.TxCodeTable[7].mid(2);
    struct Case {
        int entry;
        const char* word;  // sub-code, guard, payload
    };
    const Case whole[] = {{0, "00A0E916C72E"}, {1, "11D2157EDB2D"}};
    for (const Case& c : whole) {
        const QString word = QString::fromLatin1(c.word);
        // The sum covers the frame head as well as the word, yet the entry holds just the word and
        // its sum. An entry is therefore valid behind head 7 and no other.
        EXPECT_EQ(t.CtrlCodeTable[c.entry], word + Sum(Bytes(head + word))) << c.entry;
    }
    EXPECT_EQ(t.CtrlCodeTable[2], QStringLiteral("22692B"));
    EXPECT_EQ(t.CtrlCodeTable[5], QStringLiteral("55173A"));
    const QString end = QStringLiteral("22692B83C40D");
    // Entry 2 above holds the first three bytes of this word; the whole word, with its payload and
    // sum, appears here in the script.
    EXPECT_EQ(t.ComSeqTable[1], t.TxCodeTable[7] + end + Sum(Bytes(head + end)) + t.RxCodeTable[7]);
}

TEST_F(ComFrames, IdentificationScript) {
    const QString idRead = t.TxCodeTable[5].mid(2) + QStringLiteral("8502F6000A");
    const QString markRead = t.TxCodeTable[5].mid(2) + QStringLiteral("8503880006");
    // In both reads the sum is taken over head and request without the TX mark, and the reply has
    // to repeat the ten request digits after its head before the VA places begin.
    const QString expected = t.TxCodeTable[0] + t.RxCodeTable[0] + t.TxCodeTable[1] +
                             QStringLiteral("09F241") + t.RxCodeTable[1] + QStringLiteral("TX") + idRead +
                             Sum(Bytes(idRead)) + t.RxCodeTable[5] + QStringLiteral("8502F6000A") +
                             QStringLiteral("VA").repeated(12) + QStringLiteral("TX") + markRead +
                             Sum(Bytes(markRead)) + t.RxCodeTable[5] + QStringLiteral("8503880006") +
                             QStringLiteral("VA").repeated(6) + QStringLiteral("EN");
    EXPECT_EQ(t.ComSeqTable[0], expected);
    // A copy is needed, since t refers to the live tables and would change along with them.
    const CodeTable before = t.ComSeqTable;
    InitComCode();
    EXPECT_EQ(t.ComSeqTable, before);  // building again changes nothing
}

TEST_F(ComFrames, SessionStartsAndSums) {
    EXPECT_EQ(SessionStart(false), t.TxCodeTable[0] + t.RxCodeTable[0] + t.TxCodeTable[1] +
                                       QStringLiteral("09F241") + t.RxCodeTable[1]);
    EXPECT_TRUE(SessionStart(true).contains(QStringLiteral("699780")));
    const std::array<uint8_t, 2> b{0x5A, 0x31};
    EXPECT_EQ(DataSum(b), 0x5B30);
    EXPECT_EQ(Word16Tokens(0x02F6), QStringLiteral("02F6"));
    // The TX mark stays in the text but adds nothing to the sum, so the result is the same 5B30 as
    // for the two bare bytes.
    EXPECT_EQ(WithFrameCheck(QStringLiteral("TX5A31")), QStringLiteral("TX5A315B30"));
}

TEST(PageScrambler, MatchesTheRadioBothWays) {
    BuildPageScrTables();
    std::array<uint8_t, 1024> page{};
    // 37 is odd, so each run of 256 positions takes on every byte value once, and the page
    // exercises all values four times.
    for (int i = 0; i < 1024; ++i) page[i] = uint8_t(i * 37 + 11);
    for (int key : {0, 1, 0x80, 0xFF}) {
        std::array<uint8_t, 1024> out{}, back{};
        ScramblePageOut(page, uint8_t(key), out);
        // Worked out by hand for position 0: T2[P] + T3[7] - T1[k].
        EXPECT_EQ(out[0], uint8_t(kPageScrTable2[page[0]] + kPageScrTable3[7] - kPageScrTable1[key]));
        for (int i = 0; i < 1024; ++i) back[i] = emu::RadioUnscrambleIn(out[i], i, uint8_t(key));
        EXPECT_EQ(back, page) << "radio reads what the program writes, key " << key;

        std::array<uint8_t, 1024> fromRadio{};
        for (int i = 0; i < 1024; ++i) fromRadio[i] = emu::RadioScrambleOut(page[i], i, uint8_t(key));
        UnscramblePageIn(fromRadio, uint8_t(key), back);
        EXPECT_EQ(back, page) << "program reads what the radio sends, key " << key;
    }
}

TEST(PageScrambler, ProgressRounding) {
    // Each row is done, total, percent. The two halves work as a pair: 12.5 to 12 rules out
    // rounding halves up, and 37.5 to 38 rules out cutting them off.
    const std::array<std::array<int, 3>, 9> cases{{{1, 11, 9},
                                                   {10, 11, 91},
                                                   {11, 11, 100},
                                                   {12, 11, 100},  // never above 100
                                                   {1, 2, 50},
                                                   {1, 8, 12},  // 12.5: half to even
                                                   {3, 8, 38},  // 37.5
                                                   {0, 1, 0},
                                                   {1, 1, 100}}};
    for (const auto& c : cases) EXPECT_EQ(ProgressPercent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
}  // namespace k6
