#pragma once

#include <QString>

namespace k6 {

// The program-wide table of interface texts. Windows read entry N by fixed index; the table is
// built once at start-up for the current language and read-only afterwards.
constexpr int kSoftFaceTextLast = 1000;  // indexes 0..1000

// Languages of the interface.
constexpr int kLangSimplifiedChinese = 1;
constexpr int kLangTraditionalChinese = 2;
constexpr int kLangEnglish = 3;

// Text N of the current table; empty at unlisted indexes and outside 0..1000.
const QString& SoftFaceText(int index);

// 1 simplified Chinese, 2 traditional Chinese, 3 English.
int& CurrentLanguage();

// Where a language's block stands in a table holding one block per language: traditional
// Chinese 1, English 2, simplified Chinese (and any other value) 0.
constexpr int LanguageBlock(int language) {
    return language == kLangTraditionalChinese ? 1 : language == kLangEnglish ? 2 : 0;
}

// Builds the table for CurrentLanguage(), first mending a value outside 1..3 to 3 (in memory only).
void InitSoftFaceTexts();

}  // namespace k6
