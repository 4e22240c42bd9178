/*
 * Pins down a compressor that works in passes, each taking one byte value R out of the data. A
 * pass writes a 3-byte control length, R, a 3-byte count n of removed bytes, the position codes,
 * and then the remaining literals; the length covers R, n and the codes. The finished stream ends
 * with one byte holding the number of passes, which the decoder undoes from last to first. Tests
 * cover exact bytes of single passes, round trips through the whole codec, and damaged streams,
 * which must be refused or stay within the output limit.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QRandomGenerator>

#include <initializer_list>

#include "q4/core/Eliminator.h"

namespace q4 {
namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

QByteArray repeated(int value, int count) {
    return QByteArray(count, char(value));
}

// 1, 2, 3 … (mod 255, never 0): literals that never outnumber a removed 0x00.
QByteArray distinctLiterals(int count) {
    // Values run from 1 to 255 and then start again at 1, so the first 255 literals are all
    // different.
    QByteArray out;
    for (int i = 0; i < count; ++i) out.append(char(i % 255 + 1));
    return out;
}

QByteArray randomBytes(QRandomGenerator& rng, int length, int alphabet) {
    QByteArray out(length, Qt::Uninitialized);
    for (char& c : out) c = char(rng.bounded(alphabet));
    return out;
}

// An output limit far above any size used here, for cases where the limit is not the point.
constexpr qsizetype kPlenty = 1 << 20;

TEST(Eliminator, WorkedExampleEncodesToItsStreamAndBack) {
    const QByteArray input =
        bytes({0xFF, 0xFF, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26,
               0x27, 0x28, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x31, 0x32});
    // Control length 8 is R, three count bytes and four codes; n is 0x0F = 15. Mask 0x6F is
    // 1101111: FF FF 11 FF FF FF FF. Code 0x81 means 1 + 7 = 8 literals and then R. 0x7F gives
    // seven more R and 0x40 the fifteenth. With n used up, 0x31 and 0x32 follow as plain literals,
    // and the last 0x01 is the pass count.
    const QByteArray stream = bytes({0x00, 0x00, 0x08, 0xFF, 0x00, 0x00, 0x0F, 0x6F, 0x81, 0x7F, 0x40, 0x11,
                                     0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x31, 0x32, 0x01});
    EXPECT_EQ(EliminatorEncode(input), stream);
    EXPECT_EQ(EliminatorDecode(stream, kPlenty), input);
    EXPECT_EQ(EliminatorDecode(stream, input.size()), input);
    // The output is 26 bytes, so a limit of 25 must refuse it rather than cut it short.
    EXPECT_EQ(EliminatorDecode(stream, input.size() - 1), std::nullopt);
}

struct PassCase {
    const char* what;
    QByteArray input;
    EliminatorPass result;
    QByteArray output;  // the data after the pass (the input when refused)
};

TEST(Eliminator, OnePassFollowsTheCodeRules) {
    // A run code 0x80 + k stands for k + 7 literals followed by R, so 0xFE reaches 133. With 134
    // literals the code is 0xFF, which takes 134 literals without an R, and the next group starts
    // fresh. These two inputs sit on either side of that border.
    const QByteArray gapThenR = distinctLiterals(134) + repeated(0x00, 50);
    const QByteArray runThenR = distinctLiterals(133) + repeated(0x00, 50);
    // The seven zeros give mask 0x7F; six literals and a zero give 0x01. That is the eighth and
    // last R, so 7 and 8 need no code.
    const QByteArray fullLastMask = repeated(0x00, 7) + bytes({1, 2, 3, 4, 5, 6, 0x00, 7, 8});
    const PassCase cases[] = {
        {"one byte is refused", bytes({0x42}), EliminatorPass::Refused, bytes({0x42})},
        {"a tie removes the higher value; one byte longer is applied", repeated(0xAA, 7) + repeated(0x55, 7),
         EliminatorPass::Applied, bytes({0, 0, 5, 0xAA, 0, 0, 7, 0x7F}) + repeated(0x55, 7)},
        {"134 literals give a gap code and a new group", gapThenR, EliminatorPass::Applied,
         bytes({0, 0, 13, 0x00, 0, 0, 50, 0xFF, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x40}) +
             distinctLiterals(134)},
        {"R after 133 literals gives run code 0xFE", runThenR, EliminatorPass::Applied,
         bytes({0, 0, 12, 0x00, 0, 0, 50, 0xFE, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}) +
             distinctLiterals(133)},
        {"a last R at the seventh position ends with a full mask; later bytes are plain literals",
         fullLastMask, EliminatorPass::Applied,
         bytes({0, 0, 6, 0x00, 0, 0, 8, 0x7F, 0x01, 1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const PassCase& c : cases) {
        // The pass rewrites its argument in place, so it gets a copy and c.input stays for the
        // comparison below.
        QByteArray data = c.input;
        EXPECT_EQ(EliminatorEncodePass(data), c.result) << c.what;
        EXPECT_EQ(data.toHex(' '), c.output.toHex(' ')) << c.what;
        // "-" stands for a refused decode, so one comparison covers both kinds of case: an applied
        // pass must decode to its input, and the output of a refused one must not decode as a
        // pass.
        EXPECT_EQ(EliminatorDecodePass(c.output, kPlenty).value_or("-"),
                  c.result == EliminatorPass::Applied ? c.input : QByteArray("-"))
            << c.what;
    }
}

TEST(Eliminator, TiesGoToTheHigherValueWhicheverComesFirst) {
    for (const QByteArray& input :
         {repeated(0x10, 1200) + repeated(0x20, 1200), repeated(0x20, 1200) + repeated(0x10, 1200)}) {
        QByteArray data = input;
        ASSERT_EQ(EliminatorEncodePass(data), EliminatorPass::Applied);
        // Byte 3 follows the 3-byte control length and holds the removed value.
        EXPECT_EQ(uint8_t(data[3]), 0x20);
    }
}

// Each 0x00 alone in its group of seven: one mask per R, so the pass makes the data longer.
QByteArray isolatedRs(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out.append(char(0x00));
        // The literals cycle through 1 to 250, so none occurs as often as 0x00 and the pass picks
        // 0x00 as R.
        for (int k = 0; k < 6; ++k) out.append(char((i * 6 + k) % 250 + 1));
    }
    return out;
}

TEST(Eliminator, A1100ByteRemovalIsAppliedEvenWhenItGrows) {
    // Each group of seven becomes one mask plus six literals, so the 7-byte header is pure growth.
    // At 1099 removals that growth gets the pass refused, and refused data must come back
    // untouched.
    QByteArray below = isolatedRs(1099);
    EXPECT_EQ(EliminatorEncodePass(below), EliminatorPass::Refused);
    EXPECT_EQ(below, isolatedRs(1099));

    QByteArray at = isolatedRs(1100);
    ASSERT_EQ(EliminatorEncodePass(at), EliminatorPass::Applied);
    // 7 header bytes + 1100 masks + 6600 literals = 7707, against 7700 before the pass.
    EXPECT_EQ(at.size(), 1100 * 7 + 7);
    EXPECT_EQ(EliminatorDecodePass(at, kPlenty), isolatedRs(1100));
}

TEST(Eliminator, RoundTripsAnyInput) {
    QRandomGenerator rng(4103);
    QList<QByteArray> inputs = {
        QByteArray(),
        bytes({0x00}),
        repeated(0xFF, 16400),
        repeated(0x00, 16400),
        distinctLiterals(255) + bytes({0}),  // all 256 values once
        isolatedRs(1100),
        isolatedRs(3000),
    };
    QByteArray allValues;
    for (int v = 0; v < 256; ++v) allValues.append(char(v));
    inputs << allValues << allValues.repeated(64);
    // 133, 134 and 135 lie around the longest literal run one code can take. Small alphabets give
    // dense masks, and 256 gives data with little to remove.
    for (int length : {1, 2, 7, 8, 133, 134, 135, 1000, 16400}) {
        for (int alphabet : {2, 3, 17, 256}) inputs << randomBytes(rng, length, alphabet);
    }
    // Mostly one value with sparse others: many passes, long runs and gaps.
    for (int i = 0; i < 20; ++i) {
        QByteArray sparse = repeated(0xFF, 16400);
        // The upper bound is exclusive: 1 to 399 bytes are overwritten, some possibly with 0xFF
        // again or at the same place twice.
        const int others = rng.bounded(1, 400);
        for (int k = 0; k < others; ++k) sparse[rng.bounded(sparse.size())] = char(rng.bounded(256));
        inputs << sparse;
    }
    for (const QByteArray& input : inputs) {
        QString error;
        const std::optional<QByteArray> stream = EliminatorEncode(input, &error);
        ASSERT_TRUE(stream) << error.toStdString() << " length " << input.size();
        // The limit is the exact input length, so a decoder that refused output just reaching the
        // limit would fail here.
        EXPECT_EQ(EliminatorDecode(*stream, input.size()), input) << "length " << input.size();
    }
}

// The pass count is a single byte at the end of the stream. A 256th pass would be stored as 0 and
// the stream could not be decoded, so the encoder has to give up with an error text instead.
TEST(Eliminator, MoreThan255PassesIsAnErrorNotAWrappedCount) {
    // 256 values each frequent enough (>= 1100) that every pass is applied.
    QByteArray input;
    for (int v = 0; v < 256; ++v) input += repeated(v, 1100 + v);
    QString error;
    EXPECT_EQ(EliminatorEncode(input, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

struct BadStream {
    const char* what;
    QByteArray stream;
};

TEST(Eliminator, MalformedStreamsAreRefused) {
    const QByteArray good = *EliminatorEncode(repeated(0xFF, 20) + bytes({1, 2, 3}));
    // The last case below swaps this count for 0xFF and needs a stream that really has one pass.
    ASSERT_EQ(uint8_t(good.back()), 1);
    // The final byte of a non-empty stream is its pass count, not data. In the run case 0x85 asks
    // for 5 + 7 = 12 literals but only 1 and 2 are left. In the mask case 0x50 is 1010000, so a
    // literal must stand between the two R. In the case where codes run out, 0x7F supplies seven
    // of nine R. A control length of 3 cannot even cover R and its count, which take 4.
    const BadStream cases[] = {
        {"empty", QByteArray()},
        {"pass count without data", bytes({0x01})},
        {"header cut short", bytes({0, 0, 4, 0xFF, 0, 0, 0x01})},
        {"control length past the end", bytes({0, 0, 0x40, 0xFF, 0, 0, 1, 0x40, 0x01})},
        {"control length below its header", bytes({0, 0, 3, 0xFF, 0, 0, 1, 0x40, 0x01})},
        {"codes run out before n", bytes({0, 0, 5, 0xFF, 0, 0, 9, 0x7F, 0x01})},
        {"run needs more literals than there are", bytes({0, 0, 5, 0xFF, 0, 0, 1, 0x85, 1, 2, 0x01})},
        {"mask needs a literal that is missing", bytes({0, 0, 5, 0xFF, 0, 0, 2, 0x50, 0x01})},
        {"codes left over after n", bytes({0, 0, 6, 0xFF, 0, 0, 1, 0x40, 0x40, 0x01})},
        {"count of 16 million against a small limit", bytes({0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01})},
        {"more passes than the data holds", good.left(good.size() - 1) + bytes({0xFF})},
    };
    for (const BadStream& c : cases) EXPECT_EQ(EliminatorDecode(c.stream, 16400), std::nullopt) << c.what;
    EXPECT_EQ(EliminatorDecode(QByteArray(EliminatorStreamLimit(16400) + 1, 0), 16400), std::nullopt);
}

TEST(Eliminator, RandomAndMutatedStreamsNeverOverrunTheLimit) {
    QRandomGenerator rng(2718);
    constexpr qsizetype kLimit = 16400;
    // A damaged stream may still decode to something, so the only demand is that any result stays
    // within the limit.
    auto check = [&](const QByteArray& stream) {
        const std::optional<QByteArray> out = EliminatorDecode(stream, kLimit);
        if (out) {
            EXPECT_LE(out->size(), kLimit);
        }
    };
    for (int i = 0; i < 3000; ++i) check(randomBytes(rng, rng.bounded(1, 300), 256));

    QList<QByteArray> seeds;
    seeds << randomBytes(rng, 16400, 3) << repeated(0xFF, 16400) << isolatedRs(1500);
    QByteArray sparse = repeated(0xFF, 16400);
    for (int k = 0; k < 200; ++k) sparse[rng.bounded(sparse.size())] = char(rng.bounded(256));
    seeds << sparse;
    for (const QByteArray& seed : seeds) {
        const QByteArray stream = *EliminatorEncode(seed);
        // Shows that the undamaged stream decodes, so the mutations start from valid data.
        ASSERT_EQ(EliminatorDecode(stream, kLimit), seed);
        for (int i = 0; i < 300; ++i) {
            QByteArray mutated = stream;
            switch (rng.bounded(4)) {
                case 0:  // flip bytes, mostly near the front where the counts and codes are
                    for (int k = rng.bounded(1, 4); k > 0; --k) {
                        // Half of the picks fall in the first 64 bytes, the other half anywhere in
                        // the stream.
                        const qsizetype at = rng.bounded(2) ? rng.bounded(qMin<qsizetype>(mutated.size(), 64))
                                                            : rng.bounded(mutated.size());
                        mutated[at] = char(rng.bounded(256));
                    }
                    break;
                case 1:
                    // Leaves 0 to size - 1 bytes, so the real pass count is always lost and
                    // whatever byte is now last gets read as the count.
                    mutated.truncate(rng.bounded(mutated.size()));
                    break;
                case 2:
                    mutated.insert(rng.bounded(mutated.size()), randomBytes(rng, rng.bounded(1, 20), 256));
                    break;
                default:
                    // Changes just the pass count, so the decoder may try to undo more or fewer
                    // passes than were made.
                    mutated.back() = char(rng.bounded(256));
                    break;
            }
            check(mutated);
        }
    }
}

}  // namespace
}  // namespace q4
