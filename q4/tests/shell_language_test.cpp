#include <gtest/gtest.h>

#include "q4/core/StringTable.h"

namespace q4 {
namespace {

TEST(StringTable, TextsFollowTheLanguage) {
    struct Case {
        int id;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {1000, "&File", "文件(&F)"},
        {1111, "File hasn't been saved, save it now?", "文件尚未保存，是否现在保存？"},
        {1239, "CH", "信道"},
        {1716, "Visible Columns", "可见列选择 "},  // trailing blank kept
        {1736, "Alarm delay", "报警延时"},
    };
    for (const Case& c : cases) {
        SetLanguageIndex(0);
        EXPECT_EQ(Text(c.id), QString::fromUtf8(c.english));
        SetLanguageIndex(1);
        EXPECT_EQ(Text(c.id), QString::fromUtf8(c.chinese));
        EXPECT_EQ(ResourceString(c.id + 1000), QString::fromUtf8(c.chinese));
    }
    SetLanguageIndex(0);
}

TEST(StringTable, MissingIdsAndLanguagesHaveNoText) {
    EXPECT_EQ(ResourceString(1005), std::nullopt);
    EXPECT_EQ(ResourceString(999), std::nullopt);
    EXPECT_EQ(ResourceString(3000), std::nullopt);
    EXPECT_EQ(Text(1737), QString());
    SetLanguageIndex(2);
    EXPECT_EQ(LanguageIndex(), 0);
    SetLanguageIndex(-1);
    EXPECT_EQ(LanguageIndex(), 0);
}

TEST(LanguageValue, StoredTextsParse) {
    struct Case {
        const char* stored;
        int language;
    };
    const Case cases[] = {
        {"", 0},    {"0", 0},   {"1", 1},   {"1abc", 1},  {"abc1", 0}, {"&h1", 1}, {"&H1", 1},
        {"&h0", 0}, {"&hg", 0}, {" 1", 1},  {"1.4", 1},   {"0.6", 1},  {"1.5", 0}, {"0.5", 0},
        {"2", 0},   {"-1", 0},  {"256", 0}, {"&h101", 0}, {"01", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLanguageValue(QString::fromUtf8(c.stored)), c.language) << '"' << c.stored << '"';
}

TEST(StringTable, GridHeaderInBothLanguages) {
    SetLanguageIndex(0);
    EXPECT_EQ(ChannelGridHeaderTexts(),
              (QStringList{"CH", "RX Freq", "TX Freq", "Decode", "Encode", "TX Power", "Scan Add", "W/N",
                           "CH.Name", "BCL", "PTT ID", "VOX", "Option", "Scrambler", "More"}));
    SetLanguageIndex(1);
    const QStringList chinese = ChannelGridHeaderTexts();
    EXPECT_EQ(chinese.at(0), QString::fromUtf8("信道"));
    EXPECT_EQ(chinese.at(10), QStringLiteral("PTT ID"));
    EXPECT_EQ(chinese.at(14), QString::fromUtf8("更多"));
    SetLanguageIndex(0);
}

}  // namespace
}  // namespace q4
