/*
 * Checks the list of tone choices and its first entry, the "no tone" text, which depends on the
 * current language. That language is shared program state, so the fixture puts the old value back
 * after each case.
 */
#include <gtest/gtest.h>

#include "k6/channels/ToneLists.h"
#include "k6/channels/ToneWord.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

class ChannelsToneList : public ::testing::Test {
protected:
    int saved = CurrentLanguage();
    void TearDown() override { CurrentLanguage() = saved; }
};

TEST_F(ChannelsToneList, HasTheEntriesInOrder) {
    CurrentLanguage() = kLangEnglish;
    const QStringList list = GenCtdcsList();
    ASSERT_EQ(list.size(), kToneListCount);
    EXPECT_EQ(list[0], "None");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list[50], "254.1");
    EXPECT_EQ(list[51], "D023N");
    EXPECT_EQ(list[155], "D754N");
    EXPECT_EQ(list[156], "D023I");
    // The inverted codes repeat the normal ones 105 entries later: D023 is at 51 and 156, D645 at
    // 144 and 249.
    EXPECT_EQ(list[260], "D754I");
    EXPECT_EQ(list[143], "D632N");
    EXPECT_EQ(list[144], "D645N");
    EXPECT_EQ(list[145], "D654N");
    EXPECT_EQ(list[249], "D645I");
    // Every entry is a text the record codec stores and reads back unchanged.
    for (const QString& text : list)
        EXPECT_EQ(ToneWordToText(QtDqtCharToIic(text, NoneText()), NoneText()), text);
}

TEST_F(ChannelsToneList, NoneTextFollowsTheLanguage) {
    struct Case {
        int language;
        const char* none;
        int mended;
    };
    // Languages 0 and 4 are not known ones: they give the English text, and the stored language
    // itself is changed to 3.
    const Case cases[] = {{1, "无", 1}, {2, "無", 2}, {3, "None", 3}, {0, "None", 3}, {4, "None", 3}};
    for (const Case& c : cases) {
        CurrentLanguage() = c.language;
        EXPECT_EQ(GenCtdcsList().front(), QString::fromUtf8(c.none));
        EXPECT_EQ(NoneText(), QString::fromUtf8(c.none));
        EXPECT_EQ(CurrentLanguage(), c.mended);
    }
}

}  // namespace
}  // namespace k6
