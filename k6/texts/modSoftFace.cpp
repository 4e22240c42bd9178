#include "k6/texts/SoftFaceText.h"

#include <array>

#include "k6/texts/SoftFaceTextTable.h"

namespace k6 {
namespace {

std::array<QString, kSoftFaceTextLast + 1>& Table() {
    static std::array<QString, kSoftFaceTextLast + 1> table;
    return table;
}

const char* TextOf(const SoftFaceRow& row, int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return row.zhHans;
        case kLangTraditionalChinese:
            return row.zhHant;
        default:
            return row.en;
    }
}

}  // namespace

const QString& SoftFaceText(int index) {
    static const QString empty;
    if (index < 0 || index > kSoftFaceTextLast) return empty;
    return Table()[static_cast<size_t>(index)];
}

int& CurrentLanguage() {
    static int language = kLangEnglish;
    return language;
}

void InitSoftFaceTexts() {
    int& language = CurrentLanguage();
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    auto& table = Table();
    for (QString& text : table) text.clear();
    for (const SoftFaceRow& row : SoftFaceRows()) {
        if (row.index < 0 || row.index > kSoftFaceTextLast) continue;
        table[static_cast<size_t>(row.index)] = QString::fromUtf8(TextOf(row, language));
    }
}

}  // namespace k6
