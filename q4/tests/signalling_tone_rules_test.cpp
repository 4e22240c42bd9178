/*
 * Checks how two-tone and five-tone signalling tables travel between the radio image and the text
 * shown in their editing grids. Table tests poke raw bytes into an erased image, load or store one
 * entry through the view, and compare text or image bytes. Commit tests work on rows of text
 * alone, with no image, and pin what a typed value does to its neighbours. Entries and columns
 * count from 1, while five-tone codes and standards count from 0. Stores are checked against
 * prefilled memory, so a byte written outside the entry or left unset inside it shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "q4/core/ImageView.h"
#include "q4/core/RadioImage.h"
#include "q4/signalling/FiveTone.h"
#include "q4/signalling/TwoTone.h"

namespace q4 {
namespace {

using Bytes = std::vector<uint8_t>;

}  // namespace

// Sits outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup in
// the row type's own namespace, and that lookup does not follow into an unnamed namespace nested
// there.
void PrintTo(const FiveToneIdRow& row, std::ostream* os) {
    *os << '{' << row.standard.toStdString() << ", " << row.id.toStdString() << '}';
}

namespace {

// A blank image the size of the radio's, every byte erased.
struct Blank {
    ImageBytes bytes{};
    // The view works on the array above, so bytes poked later are seen by the load functions and
    // stores through the view show up in bytes. It is declared after the array because members are
    // initialised in declaration order.
    ImageView view{bytes};
    Blank() { bytes.fill(0xFF); }
    // Writes the bytes in order from addr upwards. There is no range check here, so the caller
    // keeps addr plus the length within the image.
    void Poke(int addr, const Bytes& b) {
        for (uint8_t v : b) bytes[addr++] = v;
    }
    Bytes Peek(int addr, int n) const { return Bytes(bytes.begin() + addr, bytes.begin() + addr + n); }
};

// Builds a row in column order: A tone, B tone, then the third column, which is the gap in the
// encode grid and the group call tone in the decode grid.
TwoToneRow R(const char* a, const char* b, const char* third) {
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(third)};
}

TEST(TwoToneNumberTest, TextToTenthsRoundsHalfToEven) {
    struct Case {
        const char* text;
        std::optional<int64_t> tenths;
    };
    // A tie goes to the even tenth: 288.55 is 2885.5 tenths and gives 2886, while 288.45 is 2884.5
    // and gives 2884. Anything past the tie rounds up, so 288.451 gives 2885. Comma and point are
    // equal, but only one may appear, and at least one digit is needed.
    const Case cases[] = {
        {"288.5", 2885},
        {"3000", 30000},
        {"1234.56", 12346},
        {"288.55", 2886},
        {"288.45", 2884},
        {"288.451", 2885},
        {"0.05", 0},
        {"0.15", 2},
        {"1,5", 15},
        {"5.", 50},
        {".5", 5},
        {"007", 70},
        {"", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2.3", std::nullopt},
        {"1,,2", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ToneTenths(QString::fromUtf8(c.text)), c.tenths) << c.text;
    // The way back prints one decimal even for whole numbers, which is why 30000 reads "3000.0".
    EXPECT_EQ(ToneText(2885), QStringLiteral("288.5"));
    EXPECT_EQ(ToneText(30000), QStringLiteral("3000.0"));
}

TEST(TwoToneTableTest, EncodeRowsLoadAndOnlyTheFirstKeepsItsRawValues) {
    struct Case {
        int entry;
        Bytes bytes;
        TwoToneRow row;
    };
    // The same bytes load differently by entry. 0x0064 is 10.0 Hz and 0x7DFF is 3225.5 Hz; entry 1
    // shows them so, while entry 2 pulls them to 288.5 and 3000. A limit put in by loading reads
    // "3000", a stored 30000 reads "3000.0". 0x7E00 already counts as no tone. Entry 5 hides a gap
    // that has no B tone, entry 1 shows it.
    const Case cases[] = {
        {2, {0x0B, 0x45, 0x75, 0x30, 0x64}, R("288.5", "3000.0", "100")},
        {2, {0x7E, 0x00, 0xFF, 0xFF, 0x64}, R("", "", "")},
        {2, {0x00, 0x64, 0x7D, 0xFF, 0x32}, R("288.5", "3000", "50")},  // 10.0 Hz, 3225.5 Hz
        {1, {0x00, 0x64, 0x7D, 0xFF, 0x32}, R("10.0", "3225.5", "50")},
        {5, {0x27, 0x10, 0xFF, 0xFF, 0x64}, R("1000.0", "", "")},  // a gap without a B tone
        {1, {0x27, 0x10, 0xFF, 0xFF, 0x64}, R("1000.0", "", "100")},
        {10, {0x27, 0x10, 0x4E, 0x20, 0xFE}, R("1000.0", "2000.0", "254")},
        {3, {0x80, 0x00, 0x27, 0x10, 0x00}, R("", "1000.0", "")},
    };
    for (const Case& c : cases) {
        Blank image;
        const int addr = kTwoToneEncodeTable + 5 * (c.entry - 1);
        image.Poke(addr, c.bytes);
        // Loading may correct what is shown but not what is stored, so the image is compared with
        // this copy after the load.
        const ImageBytes before = image.bytes;
        EXPECT_EQ(LoadEncodeRow(image.view, c.entry), c.row) << c.entry << " " << c.row[0].toStdString();
        EXPECT_EQ(image.bytes, before);
    }
    Blank image;
    // A literal address pins where the table lies: entry 4 starts 3 * 5 = 15 bytes in, which puts
    // entry 1 at 0xC50. The cases above use the table constant and would not notice if it moved.
    image.Poke(0xC5F, {0x0B, 0x45});  // entry 4's A tone
    EXPECT_EQ(LoadEncodeRow(image.view, 4)[0], QStringLiteral("288.5"));
}

TEST(TwoToneTableTest, DecodeRowsLoad) {
    struct Case {
        Bytes bytes;
        TwoToneRow row;
    };
    // With a group tone present, missing A and B tones show as "-", whether stored as 0x0000 or
    // 0xFFFF; with all three words erased the row is blank. A zero group word beside real A and B
    // tones also shows "-". Limits apply as in the encode table, so 0x0064 reads 288.5 and 0x7DFF
    // reads 3000.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x27, 0x10}, R("-", "-", "1000.0")},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x27, 0x10}, R("-", "-", "1000.0")},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, R("", "", "")},
        {{0x00, 0x64, 0x7D, 0xFF, 0x00, 0x00}, R("288.5", "3000", "-")},
        {{0x80, 0x00, 0xFF, 0x00, 0xFE, 0xFF}, R("", "", "")},  // words from 0x8000 up are no tone
        {{0x80, 0x00, 0x00, 0x00, 0x27, 0x10}, R("-", "-", "1000.0")},
        {{0x0B, 0x45, 0x4E, 0x20, 0xFF, 0xFF}, R("288.5", "2000.0", "")},
    };
    for (const Case& c : cases) {
        // The first and last entries give the same text, so unlike the encode table no entry keeps
        // its raw values here.
        for (int entry : {1, 8}) {
            Blank image;
            image.Poke(kTwoToneDecodeTable + 6 * (entry - 1), c.bytes);
            EXPECT_EQ(LoadDecodeRow(image.view, entry), c.row) << entry << " " << c.row[2].toStdString();
        }
    }
}

TEST(TwoToneTableTest, RowsStoreTheirWholeEntry) {
    struct Case {
        TwoToneGrid grid;
        TwoToneRow row;
        Bytes bytes;
    };
    // Tones go in as tenths of a hertz, high byte first: 3000 is 30000, or 0x7530. An empty cell
    // becomes 0xFF bytes and "-" becomes 0x0000. Storing rounds but does not limit: 288.45 becomes
    // 2884, or 0x0B44, just under the lowest tone the editor accepts. A gap of 0 is kept as 0x00,
    // apart from the empty mark.
    const Case cases[] = {
        {TwoToneGrid::Encode, R("288.5", "3000", "100"), {0x0B, 0x45, 0x75, 0x30, 0x64}},
        {TwoToneGrid::Encode, R("", "", ""), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {TwoToneGrid::Encode, R("1000.0", "", ""), {0x27, 0x10, 0xFF, 0xFF, 0xFF}},
        {TwoToneGrid::Encode, R("1000.0", "2000.0", "254"), {0x27, 0x10, 0x4E, 0x20, 0xFE}},
        {TwoToneGrid::Encode, R("288.55", "288.45", "0"), {0x0B, 0x46, 0x0B, 0x44, 0x00}},
        {TwoToneGrid::Decode, R("-", "-", "1000.0"), {0x00, 0x00, 0x00, 0x00, 0x27, 0x10}},
        {TwoToneGrid::Decode, R("288.5", "3000", ""), {0x0B, 0x45, 0x75, 0x30, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // The first two entries and the last one of the grid, 10 for encode and 8 for decode, so
        // both the entry size and the end of the table are covered.
        for (int entry : {1, 2, c.grid == TwoToneGrid::Encode ? 10 : 8}) {
            Blank image;
            // A fill that is neither erased nor zero makes a skipped byte visible: storing
            // "1000.0" alone must turn the B tone and gap bytes from 0x5A into 0xFF.
            image.Poke(kTwoToneEncodeTable, Bytes(0xCE0 - kTwoToneEncodeTable, 0x5A));
            const bool encode = c.grid == TwoToneGrid::Encode;
            const int size = encode ? 5 : 6;
            const int addr = (encode ? kTwoToneEncodeTable : kTwoToneDecodeTable) + size * (entry - 1);
            // The expected image is the prefilled one with just this entry replaced, so the
            // comparison below covers every other byte of the image too.
            ImageBytes expected = image.bytes;
            std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + addr);
            if (encode)
                StoreEncodeRow(image.view, entry, c.row);
            else
                StoreDecodeRow(image.view, entry, c.row);
            EXPECT_EQ(image.bytes, expected) << entry << " " << c.row[0].toStdString();
        }
    }
}

TEST(TwoToneEditorTest, ColumnRuleAndEditorLimits) {
    struct Case {
        TwoToneGrid grid;
        TwoToneRow row;
        int col;
        int opens;
    };
    // Encode columns open from left to right: on an empty row a click on the gap opens A, and with
    // only A filled it opens B. In the decode grid the group call column opens by itself, while B
    // needs a real A tone; "-" does not count as one.
    const Case cases[] = {
        {TwoToneGrid::Encode, R("", "", ""), 2, 1},
        {TwoToneGrid::Encode, R("", "", ""), 3, 1},
        {TwoToneGrid::Encode, R("1000.0", "", ""), 3, 2},
        {TwoToneGrid::Encode, R("1000.0", "", ""), 2, 2},
        {TwoToneGrid::Encode, R("1000.0", "2000.0", "100"), 3, 3},
        {TwoToneGrid::Decode, R("", "", ""), 2, 1},
        {TwoToneGrid::Decode, R("-", "-", "1000.0"), 2, 1},
        {TwoToneGrid::Decode, R("", "", ""), 3, 3},
        {TwoToneGrid::Decode, R("1000.0", "1000.0", ""), 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenColumn(c.grid, c.row, c.col), c.opens) << static_cast<int>(c.grid) << " " << c.col;

    // Six characters hold the longest tone, such as "3000.0", and three hold the longest gap,
    // "254". The third decode column is a tone, so it takes tone length and the decimal keys.
    EXPECT_EQ(EditorMaxLength(TwoToneGrid::Encode, 1), 6);
    EXPECT_EQ(EditorMaxLength(TwoToneGrid::Encode, 2), 6);
    EXPECT_EQ(EditorMaxLength(TwoToneGrid::Encode, 3), 3);
    EXPECT_EQ(EditorMaxLength(TwoToneGrid::Decode, 3), 6);
    EXPECT_EQ(EditorKeys(TwoToneGrid::Encode, 3), QStringLiteral("0123456789"));
    EXPECT_EQ(EditorKeys(TwoToneGrid::Decode, 3), QStringLiteral("0123456789.,"));
}

TEST(TwoToneEditorTest, CommitRules) {
    struct Case {
        const char* name;
        TwoToneGrid grid;
        TwoToneRow before;
        int col;
        const char* typed;
        TwoToneRow after;
    };
    const auto E = TwoToneGrid::Encode;
    const auto D = TwoToneGrid::Decode;
    // Typed tones are limited to 288.5 through 3000.0 and gaps to 254, because a stored 255 means
    // empty. Encode cells depend on those to their left: emptying A clears the row, emptying B
    // clears the gap, and a B tone with no gap gets 100. In the decode grid a new A is copied to
    // an empty or "-" B, and emptying A leaves "-" in both only while a group tone remains. Text
    // that is no number acts like an emptied cell.
    const Case cases[] = {
        {"above the range", E, R("", "", ""), 1, "5000", R("3000.0", "", "")},
        {"below the range", E, R("", "", ""), 1, "100", R("288.5", "", "")},
        {"one decimal", E, R("", "", ""), 1, "1234,5", R("1234.5", "", "")},
        {"B after A fills the gap", E, R("1000.0", "", ""), 2, "2000", R("1000.0", "2000.0", "100")},
        {"gap emptied comes back", E, R("1000.0", "2000.0", "50"), 3, "", R("1000.0", "2000.0", "100")},
        {"gap above the longest", E, R("1000.0", "2000.0", "100"), 3, "300", R("1000.0", "2000.0", "254")},
        {"gap 255 is no empty mark", E, R("1000.0", "2000.0", "100"), 3, "255", R("1000.0", "2000.0", "254")},
        {"gap whole number", E, R("1000.0", "2000.0", "100"), 3, "007", R("1000.0", "2000.0", "7")},
        {"emptying A", E, R("1000.0", "2000.0", "100"), 1, "", R("", "", "")},
        {"emptying B", E, R("1000.0", "2000.0", "100"), 2, "", R("1000.0", "", "")},
        {"no number is emptied", E, R("1000.0", "2000.0", "100"), 2, "1.2.3", R("1000.0", "", "")},
        {"lone point on empty", E, R("", "", ""), 1, ".", R("", "", "")},
        {"same text", E, R("1000.0", "2000.0", "100"), 1, "1000.0", R("1000.0", "2000.0", "100")},
        {"group call on empty row", D, R("", "", ""), 3, "1500", R("-", "-", "1500.0")},
        {"group call emptied", D, R("-", "-", "1500.0"), 3, "", R("", "", "")},
        {"A on a - row copies to B", D, R("-", "-", "1500.0"), 1, "1000", R("1000.0", "1000.0", "1500.0")},
        {"A on empty row copies to B", D, R("", "", ""), 1, "1000", R("1000.0", "1000.0", "")},
        {"A kept B", D, R("900.0", "2000.0", ""), 1, "1000", R("1000.0", "2000.0", "")},
        {"A emptied with group", D, R("1000.0", "2000.0", "1500.0"), 1, "", R("-", "-", "1500.0")},
        {"A emptied without group", D, R("1000.0", "2000.0", ""), 1, "", R("", "", "")},
        {"B without A refused", D, R("-", "-", "1500.0"), 2, "1200", R("-", "-", "1500.0")},
        {"B on empty row refused", D, R("", "", ""), 2, "1200", R("", "", "")},
        {"B emptied refused", D, R("1000.0", "2000.0", ""), 2, "", R("1000.0", "2000.0", "")},
        {"- left empty stays", D, R("-", "-", "1500.0"), 1, "", R("-", "-", "1500.0")},
        {"- with no number stays", D, R("-", "-", "1500.0"), 1, ",", R("-", "-", "1500.0")},
        {"decode clamps", D, R("1000.0", "1000.0", ""), 3, "9999", R("1000.0", "1000.0", "3000.0")},
        {"group kept when A has a tone", D, R("1000.0", "2000.0", "1500.0"), 3, "",
         R("1000.0", "2000.0", "")},
    };
    for (const Case& c : cases) {
        // Columns count from 1, the row's cells from 0. The old text goes in separately because
        // the cell already holds the typed text, and a refused edit, such as B without A, has to
        // put the old text back.
        const QString old = c.before[c.col - 1];
        TwoToneRow typedIn = c.before;
        typedIn[c.col - 1] = QString::fromUtf8(c.typed);  // what the editor left in the cell
        EXPECT_EQ(CommitTwoTone(c.grid, typedIn, c.col, QString::fromUtf8(c.typed), old), c.after) << c.name;
    }
}

TEST(TwoToneEditorTest, EnterMoves) {
    struct Case {
        TwoToneGrid grid;
        bool editorOpen;
        GridCell at;
        GridCell to;
    };
    // Enter moves right and then to the first column of the next row. On the last cell the result
    // depends on grid and editor: encode with an open editor goes back to column 1 of row 10, with
    // a closed one it stays, and decode with an open editor stays at row 8, column 3.
    const Case cases[] = {
        {TwoToneGrid::Encode, false, {1, 1}, {1, 2}},   {TwoToneGrid::Encode, false, {1, 3}, {2, 1}},
        {TwoToneGrid::Encode, false, {10, 3}, {10, 3}}, {TwoToneGrid::Encode, true, {1, 2}, {1, 3}},
        {TwoToneGrid::Encode, true, {4, 3}, {5, 1}},    {TwoToneGrid::Encode, true, {10, 3}, {10, 1}},
        {TwoToneGrid::Decode, true, {2, 3}, {3, 1}},    {TwoToneGrid::Decode, true, {8, 3}, {8, 3}},
        {TwoToneGrid::Decode, false, {8, 2}, {8, 3}},
    };
    for (const Case& c : cases) {
        const int last = c.grid == TwoToneGrid::Encode ? 10 : 8;
        EXPECT_EQ(TwoToneEnterMove(c.grid, c.editorOpen, c.at, last), c.to)
            << static_cast<int>(c.grid) << c.editorOpen << " " << c.at.row << "," << c.at.col;
    }
}

TEST(FiveToneTest, CodesLoadAndStore) {
    struct Load {
        Bytes bytes;
        const char* text;
    };
    // The lead byte 0x0E shows no character, and values 0 to 0x0D read as 0-9 and A-D. Other bytes
    // are skipped rather than ending the code, so 01 FF 02 0F 30 03 FF reads "123".
    const Load loads[] = {
        {{0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, "1234567"},
        {{0x0E, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x01, 0x02}, "ABCD012"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {{0x0E, 0x01, 0xFF, 0x02, 0x0F, 0x30, 0x03, 0xFF}, "123"},
    };
    for (const Load& c : loads) {
        for (int code = 0; code < 3; ++code) {
            Blank image;
            image.Poke(kFiveToneCodes + 8 * code, c.bytes);
            EXPECT_EQ(FiveToneCodeText(image.view, code), QString::fromLatin1(c.text)) << c.text;
        }
    }

    struct Store {
        Bytes before;
        const char* text;
        Bytes after;
    };
    // A code is stored as 0x0E, its digits without holes, then 0xFF up to eight bytes. An empty
    // code erases the lead byte too.
    const Store stores[] = {
        {Bytes(8, 0xFF), "1234567", {0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}},
        {{0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, "", Bytes(8, 0xFF)},
        // A shorter code clears what an older one left after it, so it reads back as it was.
        {{0x0E, 0x01, 0xFF, 0x02, 0x03, 0x04, 0x05, 0x06},
         "123456",
         {0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF}},
        {{0x0E, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
         "ABD",
         {0x0E, 0x0A, 0x0B, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Store& c : stores) {
        Blank image;
        // All three codes are filled first and the middle one is used, so a store that runs over
        // in either direction is caught by the loop at the end.
        image.Poke(kFiveToneCodes, Bytes(24, 0x33));
        image.Poke(kFiveToneCodes + 8, c.before);
        const ImageBytes start = image.bytes;
        StoreFiveToneCode(image.view, 1, QString::fromLatin1(c.text));
        EXPECT_EQ(image.Peek(kFiveToneCodes + 8, 8), c.after) << c.text;
        EXPECT_EQ(FiveToneCodeText(image.view, 1), QString::fromLatin1(c.text)) << c.text;
        for (int a = 0; a < kImageSize; ++a) {
            if (a < kFiveToneCodes + 8 || a >= kFiveToneCodes + 16) {
                ASSERT_EQ(image.bytes[a], start[a]) << a;
            }
        }
    }
}

TEST(FiveToneTest, CodeCheck) {
    using Codes = std::array<QString, 3>;
    // An empty code is allowed, and any other needs all seven characters. The result is the index
    // of the first one that falls short, counted from 0, so "12345" in second place gives 1.
    EXPECT_EQ(FirstIncompleteCode(Codes{"", "", ""}), std::nullopt);
    EXPECT_EQ(FirstIncompleteCode(Codes{"1234567", "", "ABCD012"}), std::nullopt);
    EXPECT_EQ(FirstIncompleteCode(Codes{"1234567", "12345", "1"}), 1);
    EXPECT_EQ(FirstIncompleteCode(Codes{"1", "", ""}), 0);
    // The argument picks the language of the warning: 0 for English, 1 for Chinese.
    EXPECT_EQ(CodeCountWarning(0), QStringLiteral("Code Count must be 7!"));
    EXPECT_EQ(CodeCountWarning(1), QStringLiteral("代码个数必须为7！"));
}

TEST(FiveToneTest, IdEntriesLoad) {
    struct Case {
        Bytes bytes;
        const char* standard;
        const char* id;
    };
    // An unknown standard number such as 0x09 or 0xFE falls back to CCIR1, while 0xFF means none
    // and still leaves the ID readable. In the ID a 0xFF anywhere empties the whole text. Other
    // values above 0x0D are dropped and the rest filled up with A: 01 0E 02 03 04 gives "1234A".
    const Case cases[] = {
        {{0x02, 0x01, 0x02, 0x03, 0x04, 0x05}, "CCITT", "12345"},
        {{0x09, 0x01, 0x02, 0x03, 0x04, 0x05}, "CCIR1", "12345"},
        {{0xFE, 0x0D, 0x0C, 0x0B, 0x0A, 0x00}, "CCIR1", "DCBA0"},
        {{0x00, 0x01, 0x02, 0xFF, 0x03, 0x04}, "CCIR1", ""},
        {{0x00, 0x01, 0x0E, 0x02, 0x03, 0x04}, "CCIR1", "1234A"},
        {{0x07, 0x01, 0x0E, 0x0F, 0x10, 0x02}, "ZVEI2", "12AAA"},
        {{0xFF, 0x01, 0x02, 0x03, 0x04, 0x05}, "", "12345"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "", ""},
    };
    for (const Case& c : cases) {
        for (int entry : {1, 8}) {
            Blank image;
            image.Poke(kFiveToneIdTable + 6 * (entry - 1), c.bytes);
            const FiveToneIdRow expected{QString::fromLatin1(c.standard), QString::fromLatin1(c.id)};
            EXPECT_EQ(LoadFiveToneId(image.view, entry), expected) << entry << " " << c.id;
        }
    }
}

TEST(FiveToneTest, IdEntriesStore) {
    struct Case {
        FiveToneIdRow row;
        Bytes bytes;
    };
    // The first byte is the standard's index in the name list, so ZVEI1 is 6 and EIA is 4. An
    // empty ID is erased without touching its standard.
    const Case cases[] = {
        {{"ZVEI1", "12345"}, {0x06, 0x01, 0x02, 0x03, 0x04, 0x05}},
        {{"CCIR1", "12AAA"}, {0x00, 0x01, 0x02, 0x0A, 0x0A, 0x0A}},
        {{"EIA", ""}, {0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{"", ""}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Blank image;
        // Entry 8 is the last, 42 bytes in. The table and the 16 bytes at 0xE90 get different
        // fills, so a write to a wrong place differs from the expected image.
        image.Poke(kFiveToneIdTable, Bytes(48, 0x44));
        image.Poke(0xE90, Bytes(16, 0x46));
        ImageBytes expected = image.bytes;
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + kFiveToneIdTable + 6 * 7);
        StoreFiveToneId(image.view, 8, c.row);
        EXPECT_EQ(image.bytes, expected) << c.row.standard.toStdString();
    }
}

TEST(FiveToneTest, EditorCommits) {
    struct IdCase {
        FiveToneIdRow before;
        const char* typed;
        FiveToneIdRow after;
    };
    // A short ID is filled up with A to five characters, and an ID without a standard gets CCIR1.
    // Emptying the ID clears the standard as well, but only when the text changed.
    const IdCase ids[] = {
        {{"", ""}, "12", {"CCIR1", "12AAA"}},
        {{"EIA", "12345"}, "", {"", ""}},
        {{"EIA", "12345"}, "1", {"EIA", "1AAAA"}},
        {{"EIA", "12345"}, "12345", {"EIA", "12345"}},
        {{"EIA", ""}, "", {"EIA", ""}},  // no change: a loaded standard without ID stays
    };
    for (const IdCase& c : ids)
        EXPECT_EQ(CommitFiveToneId(c.before, QString::fromLatin1(c.typed), c.before.id), c.after) << c.typed;

    // A standard chosen for an empty row brings the ID "12345", an existing ID stays as it is, and
    // choosing no standard clears both.
    EXPECT_EQ(CommitFiveToneStandard({"", ""}, QStringLiteral("ZVEI1")), (FiveToneIdRow{"ZVEI1", "12345"}));
    EXPECT_EQ(CommitFiveToneStandard({"CCIR1", "1ABCD"}, QStringLiteral("EEA")),
              (FiveToneIdRow{"EEA", "1ABCD"}));
    EXPECT_EQ(CommitFiveToneStandard({"CCIR1", "1ABCD"}, QString()), (FiveToneIdRow{"", ""}));
}

TEST(FiveToneTest, StandardViewerTexts) {
    struct Case {
        const char* standard;
        int tone;
        const char* text;
    };
    const Case cases[] = {
        {"ZVEI2", 0xA, "885.0"}, {"ZVEI2", 0xD, "680.0"}, {"ZVEI2", 0xF, "0.0"},
        {"EIA", 0xE, "459.0"},   {"CCIR1", 0, "1981.0"},  {"NATEL", 0xB, "571.0"},
    };
    // The order matters as well as the names: the index is the number stored in an ID entry and
    // the one passed to the frequency lookup below. A tone without a frequency, such as 0xF in
    // ZVEI2, reads "0.0".
    const QStringList names = FiveToneStandardNames();
    EXPECT_EQ(names, (QStringList{"CCIR1", "CCIR2", "CCITT", "EEA", "EIA", "NATEL", "ZVEI1", "ZVEI2"}));
    for (const Case& c : cases)
        EXPECT_EQ(
            FiveToneFrequencyText(static_cast<int>(names.indexOf(QString::fromLatin1(c.standard))), c.tone),
            QString::fromLatin1(c.text))
            << c.standard << " " << c.tone;
}

}  // namespace
}  // namespace q4
