/*
 * Checks how Intel HEX text gets into a flash image: it is split into lines, the records are
 * checked, and the image is touched only if the file is acceptable. Most tests build lines with
 * rec, hand them to StageHexLines with an image and a fill limit, and compare the result with
 * known bytes or with a copy taken beforehand. Buffers and a made-up device feed ReadHexLines to
 * show where reading stops. The file test takes the longer path, where ReadHexFile leaves its
 * lines for LoadHexLines to stage into the shared flash image, so that image is reset around it.
 */
#include "k6/service/IntelHex.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <vector>

#include "k6/link/Images.h"

namespace k6 {
namespace {

// One record line with a correct check byte.
QString rec(uint8_t type, uint16_t addr, std::vector<uint8_t> data) {
    // The record starts with count, address high byte first, then type. The count is a single
    // byte, so data may hold at most 255 bytes.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(addr >> 8),
                               static_cast<uint8_t>(addr & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    QString line = QStringLiteral(":");
    for (uint8_t b : bytes) {
        sum = static_cast<uint8_t>(sum + b);
        line += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    // The check byte is the two's complement of the sum, so that all bytes of the record add up to
    // 0 modulo 256. For one data byte 0x11 at address 0 the sum is 0x01 + 0x11 = 0x12 and the
    // check byte is 0xEE.
    return line + QStringLiteral("%1").arg(static_cast<uint8_t>(-sum), 2, 16, QLatin1Char('0')).toUpper();
}

// Gives neighbouring bytes different values, so that a stray fill or a shifted store shows up in a
// comparison. The sequence repeats every 256 bytes, and each address ending in 00 holds 3.
FlashBytes patterned() {
    FlashBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

TEST(IntelHex, TwoDataRecordsFillTheRestWithA5) {
    FlashBytes image = patterned();
    const QStringList lines{rec(0, 0x0010, {1, 2, 3}), rec(0, 0xC800, {0xAB, 0xCD}), kHexEndLine};
    // The records lie far apart on purpose: the loop below then proves that the gap between them,
    // and the space before and after, lost the old pattern.
    ASSERT_TRUE(StageHexLines(lines, ImageView(image), 0xFFFF).ok());
    for (std::size_t a = 0; a < image.size(); ++a) {
        uint8_t want = kHexFillByte;
        if (a >= 0x10 && a < 0x13) want = static_cast<uint8_t>(a - 0x10 + 1);
        if (a == 0xC800) want = 0xAB;
        if (a == 0xC801) want = 0xCD;
        ASSERT_EQ(image[a], want) << std::hex << a;
    }
}

TEST(IntelHex, LimitBoundsTheFillNotTheRecords) {
    FlashBytes image = patterned();
    const FlashBytes before = image;
    const QStringList lines{rec(0, 0xE000, {0x42}), kHexEndLine};
    // The limit is the last address filled, inclusive. The record at 0xE000 lies above it and is
    // stored all the same, while its unrecorded neighbours up there keep their old bytes.
    ASSERT_TRUE(StageHexLines(lines, ImageView(image), 0xC7FF).ok());
    EXPECT_EQ(image[0], kHexFillByte);
    EXPECT_EQ(image[0xC7FF], kHexFillByte);
    EXPECT_EQ(image[0xC800], before[0xC800]);
    EXPECT_EQ(image[0xE000], 0x42);
}

TEST(IntelHex, AcceptedRecordKinds) {
    struct Case {
        const char* name;
        QStringList lines;
    };
    // Each list carries the same data byte at address 0, so one pair of checks fits them all: 0x11
    // stored there and the fill byte right after it.
    const std::vector<Case> cases{
        {"base 0 segment and linear records store nothing",
         {rec(4, 0, {0, 0}), rec(2, 0, {0, 0}), rec(0, 0, {0x11}), kHexEndLine}},
        {"start addresses are skipped",
         {rec(3, 0, {0, 0, 1, 2}), rec(5, 0, {0, 0, 1, 2}), rec(0, 0, {0x11}), kHexEndLine}},
        {"lower-case digits", {rec(0, 0, {0x11}).toLower(), kHexEndLine}},
        {"lines after the end record are ignored",
         {rec(0, 0, {0x11}), kHexEndLine, QString(), QStringLiteral("junk")}},
        {"an end record in lower case", {rec(0, 0, {0x11}), QStringLiteral(":00000001ff")}},
    };
    for (const Case& c : cases) {
        // Starts out as zeros, so both the 0x11 and the fill byte found below must come from the
        // staging.
        FlashBytes image{};
        const HexCheck check = StageHexLines(c.lines, ImageView(image), 0xFFFF);
        EXPECT_TRUE(check.ok()) << c.name << ": " << HexFaultText(check).toStdString();
        EXPECT_EQ(image[0], 0x11) << c.name;
        EXPECT_EQ(image[1], kHexFillByte) << c.name;
    }
}

TEST(IntelHex, RefusedFilesLeaveTheImageByteForByte) {
    QString badSum = rec(0, 0x20, {1, 2});
    // Swaps the last check digit for one that is sure to differ: 0 becomes 1, anything else
    // becomes 0.
    badSum[badSum.size() - 1] = badSum.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QStringList noEnd;
    // Uses up the whole line allowance with valid records, so the end record added to lateEnd is
    // the first line beyond it and must not count.
    for (int i = 0; i < kHexLinesMax; ++i) noEnd << rec(0, static_cast<uint16_t>(i), {0x55});
    QStringList lateEnd = noEnd;
    lateEnd << kHexEndLine;  // line 4002

    struct Case {
        const char* name;
        QStringList lines;
        HexFault fault;
        // Lines count from 1; 0 means that no single line is to blame, as when the end record is
        // missing.
        int line;
    };
    // Several lists put good records before the bad one, so a loader that stored as it went would
    // fail the image check. The 16 bytes at 0xFFF8 would end at 0x10007, past the last address
    // 0xFFFF. The record with count 3 but one data byte has a matching checksum, which leaves the
    // count as its only fault. The one with count 0 has a wrong checksum too, yet the count is
    // what gets reported.
    const std::vector<Case> cases{
        {"bad checksum", {rec(0, 0, {9}), badSum, kHexEndLine}, HexFault::BadChecksum, 2},
        {"type 04 base 0x0001",
         {rec(4, 0, {0, 1}), rec(0, 0, {9}), kHexEndLine},
         HexFault::UnsupportedType,
         1},
        {"type 02 base 0x1000", {rec(2, 0, {0x10, 0}), kHexEndLine}, HexFault::UnsupportedType, 1},
        {"type 06", {rec(6, 0, {}), kHexEndLine}, HexFault::UnsupportedType, 1},
        {"16 bytes at 0xFFF8",
         {rec(0, 0, {9}), rec(0, 0xFFF8, std::vector<uint8_t>(16, 0x77)), rec(0, 0x100, {9}), kHexEndLine},
         HexFault::PastImageEnd,
         2},
        {"blank line", {rec(0, 0, {9}), QString(), rec(0, 0x100, {9}), kHexEndLine}, HexFault::BlankLine, 2},
        {"no end record", {rec(0, 0, {9})}, HexFault::NoEndRecord, 0},
        {"no lines at all", {}, HexFault::NoEndRecord, 0},
        {"end record on line 4002", lateEnd, HexFault::NoEndRecord, 0},
        {"end line with a trailing blank",
         {rec(0, 0, {9}), kHexEndLine + QLatin1Char(' ')},
         HexFault::NotHex,
         2},
        {"missing colon", {rec(0, 0, {9}).mid(1), kHexEndLine}, HexFault::MissingColon, 1},
        {"non-hex character",
         {rec(0, 0, {9}).replace(9, 1, QLatin1Char('G')), kHexEndLine},
         HexFault::NotHex,
         1},
        {"count larger than the line",
         {QStringLiteral(":0300000001FC"), kHexEndLine},
         HexFault::CountMismatch,
         1},
        {"count smaller than the line",
         {QStringLiteral(":0000000001020300"), kHexEndLine},
         HexFault::CountMismatch,
         1},
        {"odd number of digits", {QStringLiteral(":01000000010"), kHexEndLine}, HexFault::CountMismatch, 1},
        {"too short for a record", {QStringLiteral(":00"), kHexEndLine}, HexFault::CountMismatch, 1},
    };
    for (const Case& c : cases) {
        FlashBytes image = patterned();
        const FlashBytes before = image;
        const HexCheck check = StageHexLines(c.lines, ImageView(image), 0xFFFF);
        EXPECT_EQ(check.fault, c.fault) << c.name;
        EXPECT_EQ(check.line, c.line) << c.name;
        // Compares every byte, so a fill done before the refusal would be caught as well as a
        // stored record.
        EXPECT_TRUE(image == before) << c.name << ": image changed";
        EXPECT_FALSE(HexFaultText(check).isEmpty()) << c.name;
    }
}

TEST(IntelHex, FaultTextNamesTheLine) {
    EXPECT_EQ(HexFaultText({HexFault::BadChecksum, 12}), QStringLiteral("HEX 文件第 12 行: 校验和错误"));
    EXPECT_TRUE(HexFaultText({}).isEmpty());
}

TEST(IntelHex, SplitsOnCrLfAndLf) {
    // A blank line in the middle stays as an empty entry, which keeps line numbers right and lets
    // the staging refuse it. The break after the last line adds no entry.
    EXPECT_EQ(SplitHexText(":00\r\n:01\n\n:02\r\n"), (QStringList{":00", ":01", "", ":02"}));
    EXPECT_EQ(SplitHexText(":00"), QStringList{":00"});
    EXPECT_TRUE(SplitHexText("").isEmpty());
}

// A file of `size` bytes made up on demand (byte i is at(i)), counting what the reader took.
class MadeUpFile : public QIODevice {
public:
    // Opens itself, so a test can pass it straight to the reader. The function is called for one
    // position after another and nothing is kept, so 30 MB cost no memory.
    MadeUpFile(qint64 size, std::function<char(qint64)> at) : size_(size), at_(std::move(at)) {
        open(QIODevice::ReadOnly);
    }
    // A sequential device cannot seek, so bytes once taken count as read for good.
    bool isSequential() const override { return true; }
    // Adds what the base class has buffered to what has not been served yet; both are still ahead
    // of the reader.
    qint64 bytesAvailable() const override { return size_ - served + QIODevice::bytesAvailable(); }
    // Counts bytes handed to QIODevice, whose buffer may take more than the reader has asked for,
    // so this can run ahead of the lines returned.
    qint64 served = 0;

protected:
    qint64 readData(char* data, qint64 max) override {
        // Once everything is served this comes to 0, and no further byte is made up.
        const qint64 n = std::min(max, size_ - served);
        for (qint64 i = 0; i < n; ++i) data[i] = at_(served + i);
        served += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 size_;
    std::function<char(qint64)> at_;
};

TEST(IntelHex, ReadingSplitsAsTheTextSplits) {
    // Covers the awkward endings: an empty file, a last line without a break, a lone CR at the end
    // and a CR inside a line. Only agreement with SplitHexText is required, so both must treat
    // such a CR alike.
    const QByteArray texts[] = {"",         ":00",   ":00\r\n:01\n\n:02\r\n",
                                "\r\n\r\n", ":01\r", "a\rb\n:00000001FF\r\n"};
    for (const QByteArray& text : texts) {
        QBuffer buffer;
        buffer.setData(text);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(ReadHexLines(buffer, kHexLinesMax), SplitHexText(text)) << text.toStdString();
    }
    QBuffer closed;
    // A device that is not open gives no list at all, which sets it apart from an empty file with
    // its empty list.
    EXPECT_EQ(ReadHexLines(closed, kHexLinesMax), std::nullopt);
}

// A 30 MB file is read no further than the lines the limit lets through, and a line longer than
// any record is kept only as far as it takes to refuse it.
TEST(IntelHex, ReadingStopsAtTheLineLimit) {
    constexpr qint64 kBig = 30 * 1024 * 1024;
    constexpr qint64 kReadAhead = 1024 * 1024;  // the device's buffering, generously
    struct Case {
        const char* what;
        std::function<char(qint64)> at;
        qsizetype lines;
    };
    const QByteArray tail = "\r\n:00000001FF\r\n";
    const Case cases[] = {
        {"blank lines (CR LF)", [](qint64 i) { return i % 2 ? '\n' : '\r'; }, kHexLinesMax},
        {"blank lines (LF)", [](qint64) { return '\n'; }, kHexLinesMax},
        {"short records", [](qint64 i) { return i % 4 == 3 ? '\n' : ':'; }, kHexLinesMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeUpFile file(kBig, c.at);
        const std::optional<QStringList> lines = ReadHexLines(file, kHexLinesMax);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), c.lines);
        // No line in these cases is longer than 4 bytes, its break included, so the allowed lines
        // take at most kHexLinesMax * 4 bytes. The rest is room for buffering, and the sum is
        // still far below 30 MB.
        EXPECT_LT(file.served, kHexLinesMax * 4 + kReadAhead) << "read past the limit";
        FlashBytes image = patterned();
        EXPECT_FALSE(StageHexLines(*lines, ImageView(image), 0xFFFF).ok());
    }

    // One line of 30 MB, then the end record: cut short, skipped, the next line read.
    MadeUpFile oneLine(kBig + tail.size(), [&](qint64 i) { return i < kBig ? 'A' : tail[i - kBig]; });
    const std::optional<QStringList> lines = ReadHexLines(oneLine, kHexLinesMax);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2);
    // The kept part must be longer than any valid record, or a cut line could pass for a whole
    // one; the next check holds the excess to two characters.
    EXPECT_GT((*lines)[0].size(), kHexLineMaxChars);
    EXPECT_LE((*lines)[0].size(), kHexLineMaxChars + 2);
    EXPECT_EQ((*lines)[1], kHexEndLine);
    FlashBytes image = patterned();
    // The line starts with 'A', and the missing colon is reported ahead of its impossible length.
    EXPECT_EQ(StageHexLines(*lines, ImageView(image), 0xFFFF).fault, HexFault::MissingColon);

    // The longest record there can be is read whole.
    const QString longest = rec(0, 0x1000, std::vector<uint8_t>(255, 0x5A));
    // A colon and two digits for each of 4 header bytes, 255 data bytes and 1 check byte: 1 + 2 *
    // 260 = 521 characters.
    ASSERT_EQ(longest.size(), kHexLineMaxChars);
    QBuffer buffer;
    buffer.setData((longest + "\r\n" + kHexEndLine + "\r\n").toLatin1());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadHexLines(buffer, kHexLinesMax), (QStringList{longest, kHexEndLine}));
}

TEST(IntelHex, FilesLoadThroughTheSharedLineTable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the path of the written file. The QFile is destroyed on return, which flushes and
    // closes it before anything reads it.
    const auto write = [&](const char* name, const QString& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
        return f.fileName();
    };
    const QString body = rec(0, 0x100, {0x12, 0x34}) + "\n" + kHexEndLine + "\n";
    ResetImages();
    const QString lf = write("lf.Hex", body);
    ASSERT_TRUE(ReadHexFile(lf).ok());
    // Takes no lines as an argument: it works on those the ReadHexFile call just before it left
    // behind, so the two must run in this order.
    ASSERT_TRUE(LoadHexLines(0xFFFF).ok());
    EXPECT_EQ(FlashImage()[0x100], 0x12);
    EXPECT_EQ(FlashImage()[0x101], 0x34);
    EXPECT_EQ(FlashImage()[0x102], kHexFillByte);

    const QString crlf = write("crlf.Hex", QString(body).replace("\n", "\r\n"));
    // Without this reset the bytes from the LF file would still be there, and the checks below
    // could pass with nothing loaded. It also makes 0xC800 zero, which shows that the fill stopped
    // at 0xC7FF.
    ResetImages();
    ASSERT_TRUE(ReadHexFile(crlf).ok());
    ASSERT_TRUE(LoadHexLines(0xC7FF).ok());
    EXPECT_EQ(FlashImage()[0x101], 0x34);
    EXPECT_EQ(FlashImage()[0xC800], 0);

    EXPECT_EQ(ReadHexFile(dir.filePath("missing.Hex")).fault, HexFault::Unreadable);
    ResetImages();
}

// Random and mutated files: never a crash, and the image changes only when the staging says the
// file was whole.
TEST(IntelHex, FuzzedFilesChangeTheImageOnlyWhenValid) {
    // A fixed seed repeats the same files on every run, so the round number in a failure message
    // is enough to find the file again.
    QRandomGenerator rng(20240611);
    // A valid file to mutate. Its last data record fills 0xFFF0 to 0xFFFF exactly, so a small rise
    // in its address or count would carry it past the end of the image.
    const QStringList good{rec(0, 0x10, {1, 2, 3, 4}), rec(4, 0, {0, 0}),
                           rec(0, 0xFFF0, std::vector<uint8_t>(16, 9)), kHexEndLine};
    const QByteArray goodText = (good.join("\r\n") + "\r\n").toLatin1();
    const QByteArray alphabet = ":0123456789ABCDEFabcdefGx \r\n";
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = goodText;
        // Every third round is random text of 0 to 199 characters; the others are the valid file
        // with one to three small edits.
        if (round % 3 == 0) {
            text.resize(rng.bounded(200));
            for (char& c : text) c = alphabet[rng.bounded(alphabet.size())];
        } else {
            const int edits = 1 + rng.bounded(3);
            for (int e = 0; e < edits; ++e) {
                // The text cannot run empty here: three edits remove at most 12 characters from a
                // file of nearly a hundred.
                const int at = rng.bounded(text.size());
                switch (rng.bounded(3)) {
                    case 0:
                        text[at] = alphabet[rng.bounded(alphabet.size())];
                        break;
                    case 1:
                        text.remove(at, 1 + rng.bounded(4));
                        break;
                    default:
                        text.insert(at, alphabet[rng.bounded(alphabet.size())]);
                        break;
                }
            }
        }
        FlashBytes image = patterned();
        const FlashBytes before = image;
        const HexCheck check = StageHexLines(SplitHexText(text), ImageView(image), 0xFFFF);
        // An edited file may still be valid, for instance when a character is replaced by itself,
        // so acceptance is no failure and only refusals are held to the unchanged image.
        if (check.ok()) {
            ++accepted;
        } else {
            ASSERT_TRUE(image == before) << "round " << round;
        }
    }
    EXPECT_LT(accepted, 3000);  // the mutations do reach the refusals
}

}  // namespace
}  // namespace k6
