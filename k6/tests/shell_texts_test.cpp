#include <gtest/gtest.h>

#include "k6/shell/SoftFaceText.h"

namespace k6 {
namespace {

TEST(SoftFaceTexts, OutOfRangeLanguageBecomesEnglish) {
    for (int language : {0, 4, -1}) {
        CurrentLanguage() = language;
        InitSoftFaceTexts();
        EXPECT_EQ(CurrentLanguage(), kLangEnglish) << language;
        EXPECT_EQ(SoftFaceText(16), QStringLiteral("Harrowby ZR-5 Radio Software"));
    }
}

}  // namespace
}  // namespace k6
