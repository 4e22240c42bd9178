/*
 * Checks the digit codecs, the settings text helpers and the tables that bind option rows to
 * places in the radio image. The plain tests compare fixed inputs with fixed outputs. The
 * parameterised suite takes its rows from the four page tables, so a row added to one of them is
 * tested without a change here. For each row it fills an image with repeatable noise, switches the
 * row's form bit on, loads, then stores sample values into fresh copies. Each copy is compared
 * with the starting image, so a write outside the row shows up.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "q4/core/ImageView.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/signalling/OptionFields.h"
#include "q4/signalling/SignalDigit.h"

namespace q4 {
namespace {

using Bytes = std::vector<uint8_t>;

// 0xFF is skipped and does not end the text: 01 FF 02 FF reads as "12". Which other bytes drop out
// depends on the set, so 0x0A vanishes from 01 02 0A 09 in Decimal, giving "129", while Text takes
// bytes as Latin-1 characters and keeps the trailing space.
TEST(SignalDigitTest, BytesToText) {
    struct Case {
        Bytes bytes;
        DigitSet set;
        const char* text;
    };
    const Case cases[] = {
        {{0x01, 0x02, 0x0E, 0x0F, 0xFF}, DigitSet::Dtmf, "12*#"},
        {{0x31, 0x05, 0xFF}, DigitSet::Dtmf, "5"},  // bytes above 0x0F have no digit
        {{0x01, 0xFF, 0x02, 0xFF}, DigitSet::Dtmf, "12"},
        {{0x01, 0x02, 0x03, 0x0E}, DigitSet::Hex, "123E"},
        {{0x0F, 0x10, 0xFE}, DigitSet::Hex, "F"},
        {{0x01, 0x02, 0x0A, 0x09}, DigitSet::Decimal, "129"},
        {{0x41, 0x62, 0x31, 0xE9, 0xFF, 0x20}, DigitSet::Text, "Ab1\u00E9 "},
    };
    for (const Case& c : cases) EXPECT_EQ(DigitsText(c.bytes, c.set), QString::fromUtf8(c.text)) << c.text;
}

// The result has exactly width bytes, with 0xFF filling what the text leaves over. Characters
// without a form in the set take up no position: "1 2E" in Dtmf gives 01 02 and then two fill
// bytes.
TEST(SignalDigitTest, TextToBytesStaysInsideItsWidth) {
    struct Case {
        const char* text;
        DigitSet set;
        int width;
        Bytes bytes;
    };
    const Case cases[] = {
        {"1*#", DigitSet::Dtmf, 7, {0x01, 0x0E, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"", DigitSet::Dtmf, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"12", DigitSet::Decimal, 4, {0x01, 0x02, 0xFF, 0xFF}},
        {"254", DigitSet::Decimal, 2, {0x02, 0x05}},            // cut to the field, never past it
        {"1 2E", DigitSet::Dtmf, 4, {0x01, 0x02, 0xFF, 0xFF}},  // no form: skipped
        {"B", DigitSet::Hex, 4, {0x0B, 0xFF, 0xFF, 0xFF}},
        {"AB1", DigitSet::Text, 6, {0x41, 0x42, 0x31, 0xFF, 0xFF, 0xFF}},
        {"\u00E9\u4E2D", DigitSet::Text, 3, {0xE9, 0xFF, 0xFF}},  // Latin-1 only
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitsBytes(QString::fromUtf8(c.text), c.set, c.width), c.bytes) << c.text;
}

TEST(CommonSetBoxesTest, ValidationAndSteps) {
    // The language is fixed first because texts such as "Off" are compared literally.
    SetLanguageIndex(0);
    struct Case {
        QString (*f)(const QString&);
        const char* in;
        const char* out;
    };
    // Delays are held between 100 and 1000 and cut down to a step: 437 becomes 400, although 450
    // is also a valid delay and is nearer. An auto-reset value in range keeps its spelling, so
    // "007" comes back as typed.
    const Case cases[] = {
        {ValidateDigitDelay, "2000", "1000"}, {ValidateDigitDelay, "90", "100"},
        {ValidateDigitDelay, "437", "400"},   {ValidateDigitDelay, "", "100"},
        {ValidateAutoReset, "0", "Off"},      {ValidateAutoReset, "", "Off"},
        {ValidateAutoReset, "99", "15"},      {ValidateAutoReset, "007", "007"},
        {ValidateAutoReset, "Off", "Off"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    // The Step functions wrap at the ends, so 100 going down lands on 1000. The Spin functions
    // stop there and return nullopt, which tells the caller that there is nothing to change.
    EXPECT_EQ(StepDigitDelay(QStringLiteral("100"), false), QStringLiteral("1000"));
    EXPECT_EQ(StepDigitDelay(QStringLiteral("1000"), true), QStringLiteral("100"));
    EXPECT_EQ(StepAutoReset(QStringLiteral("Off"), false), QStringLiteral("15"));
    EXPECT_EQ(StepAutoReset(QStringLiteral("15"), true), QStringLiteral("Off"));
    EXPECT_EQ(SpinDigitDelay(QStringLiteral("400"), true), QStringLiteral("450"));
    EXPECT_EQ(SpinDigitDelay(QStringLiteral("1000"), true), std::nullopt);
    EXPECT_EQ(SpinAutoReset(QStringLiteral("1"), false), QStringLiteral("Off"));
    EXPECT_EQ(SpinAutoReset(QStringLiteral("Off"), false), std::nullopt);
}

// Every row of every page table: a load never writes; a store writes only the row's own bits or
// bytes and reads back as stored; a stored value with no entry loads as the row's fixed index.
struct RowRef {
    const char* page;
    int index;
};
// GoogleTest finds this by argument lookup and prints a failing row as page/index, such as dtmf/3,
// in place of its raw bytes.
void PrintTo(const RowRef& r, std::ostream* os) {
    *os << r.page << '/' << r.index;
}
// A name that matches none of the three comparisons yields the MSK table, so a new page needs its
// own branch here as well as an entry in AllRows.
std::span<const OptionField> Table(const char* page) {
    const QString p = QString::fromLatin1(page);
    if (p == QLatin1String("common")) return CommonSetFields();
    if (p == QLatin1String("function")) return FunctionSetFields();
    if (p == QLatin1String("dtmf")) return DtmfFields();
    return MskFields();
}
std::vector<RowRef> AllRows() {
    std::vector<RowRef> rows;
    for (const char* page : {"common", "function", "dtmf", "msk"})
        for (int i = 0; i < static_cast<int>(Table(page).size()); ++i) rows.push_back({page, i});
    return rows;
}

// Each test gets its own image, and its parameter selects one row of one table.
class BindingRowTest : public ::testing::TestWithParam<RowRef> {
protected:
    void SetUp() override {
        SetLanguageIndex(0);
        // The fixed seed makes a failure repeatable. Noise is used in place of zeros so that
        // clearing a neighbouring bit is as visible as setting one.
        std::mt19937 random(7);
        for (auto& b : image) b = static_cast<uint8_t>(random());
    }
    const OptionField& Row() const { return Table(GetParam().page)[GetParam().index]; }
    // The form bit chosen so the row is the active one.
    void Activate(ImageBytes& bytes) const {
        const OptionField& f = Row();
        // A negative formAddr marks a row that depends on no form bit.
        if (f.formAddr >= 0)
            ImageView(bytes).setBit(static_cast<std::size_t>(f.formAddr), f.formBit, f.formOn);
    }
    // The ASSERT leaves only this helper, so the calling test carries on with its next value after
    // a stray write.
    void ExpectOnlyOwnBitsChanged(const ImageBytes& before, const ImageBytes& after) const {
        const OptionField& f = Row();
        for (int a = 0; a < kImageSize; ++a) {
            if (before[a] == after[a]) continue;
            ASSERT_TRUE(FieldTouches(f, a)) << f.control << " wrote 0x" << std::hex << a;
            // An Index or Bit row narrower than eight bits shares its byte with others, so the
            // address check alone is not enough. The other rows are checked by address only.
            const bool bitField = (f.codec == FieldCodec::Index || f.codec == FieldCodec::Bit) && f.width < 8;
            if (bitField) {
                // With width 2 and shift 4 the mask is (4 - 1) << 4 = 0x30, and the remaining six
                // bits must match before and after.
                const unsigned mask = ((1u << f.width) - 1u) << f.shift;
                EXPECT_EQ(before[a] & ~mask, after[a] & ~mask) << f.control << ": neighbour bits changed";
            }
        }
    }
    ImageBytes image{};
};

TEST_P(BindingRowTest, LoadStoreAndNeighbours) {
    const OptionField& f = Row();
    // This must come before start is copied, or the form bit would count as a change made by the
    // field.
    Activate(image);
    const ImageView view(image);
    const ImageBytes start = image;
    LoadField(f, view);
    EXPECT_EQ(image, start) << f.control << ": a load wrote the image";

    std::vector<FieldValue> values;
    switch (f.codec) {
        case FieldCodec::Index:
        case FieldCodec::GroupCode:
        case FieldCodec::DeadBeat:
            // For these codecs the value is a position in entries, so every entry is stored and
            // read back once.
            for (int i = 0; i < static_cast<int>(f.entries.size()); ++i) values.push_back({i, {}});
            break;
        case FieldCodec::Bit:
            values = {{0, {}}, {1, {}}};
            break;
        case FieldCodec::DigitDelay:
            values = {{0, "100"}, {0, "450"}, {0, "1000"}};
            break;
        case FieldCodec::AutoReset:
            values = {{0, "Off"}, {0, "1"}, {0, "15"}};
            break;
        case FieldCodec::Message:
            values = {{0, "HI     "}, {0, "z AZ 09"}};
            break;
        case FieldCodec::Digits: {
            const QString keys = f.digits == DigitSet::Text ? QStringLiteral("AB1") : DigitKeys(f.digits);
            // Covers an empty field, a single digit and a long text. Three repeats of the keys are
            // cut to the field's width, so the sample never exceeds it.
            values = {{0, {}}, {0, keys.left(1)}, {0, keys.repeated(3).left(f.width)}};
            break;
        }
    }
    for (const FieldValue& v : values) {
        // Starting each value from the same image keeps one store from hiding what the next one
        // fails to write.
        ImageBytes copy = start;
        StoreField(f, v, ImageView(copy));
        ExpectOnlyOwnBitsChanged(start, copy);
        FieldValue back = LoadField(f, ImageView(copy));
        // A loaded message may be longer than the sample, so only the sample's length is compared.
        if (f.codec == FieldCodec::Message) back.text = back.text.left(v.text.size());
        EXPECT_EQ(back, v) << f.control << " " << v.index << " " << v.text.toStdString();
    }

    // Texts too long or holding characters with no stored form never spill past the field.
    if (f.codec == FieldCodec::Digits || f.codec == FieldCodec::Message) {
        ImageBytes copy = start;
        // Only the extent of the write is checked here, since what such a text reads back as
        // depends on the row's digit set.
        StoreField(f, {0, QStringLiteral("9999999999999999999999254\u00FF\u4E2D")}, ImageView(copy));
        ExpectOnlyOwnBitsChanged(start, copy);
    }

    // The smallest value with no entry.
    const int entries = static_cast<int>(f.entries.size());
    // A row has codes without an entry when its bits can count past the table. Three bits and five
    // entries leave codes 5 to 7, and 5, equal to entries.size(), is the one written.
    if (f.codec == FieldCodec::Index && (f.width == 8 || (1 << f.width) > entries)) {
        ImageBytes copy = start;
        ImageView(copy).setBits(f.addr, f.shift, f.width, static_cast<unsigned>(f.entries.size()));
        EXPECT_EQ(LoadField(f, ImageView(copy)).index, f.outOfRange) << f.control;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, BindingRowTest, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<RowRef>& info) {
                             // The index at the end keeps rows with the same control name apart.
                             std::string name = std::string(info.param.page) + "_" +
                                                Table(info.param.page)[info.param.index].control +
                                                std::to_string(info.param.index);
                             // GoogleTest allows no punctuation such as brackets in these names.
                             // The filter also removes the underscore added above. The cast
                             // matters because isalnum is undefined for negative char values.
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace
}  // namespace q4
