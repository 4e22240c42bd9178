/*
 * Serves interface texts by index from a table that lives in the program state beside the current
 * language. Changing the language value alone leaves the old texts in place until
 * InitSoftFaceTexts refills the table.
 */
#include "k6/texts/SoftFaceText.h"

#include <array>

#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceTextTable.h"

namespace k6 {
namespace {

using TextTable = std::array<QString, kSoftFaceTextLast + 1>;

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

void Fill(TextTable& table, int language) {
    for (QString& text : table) text.clear();
    for (const SoftFaceRow& row : SoftFaceRows()) {
        if (row.index < 0 || row.index > kSoftFaceTextLast) continue;
        table[static_cast<size_t>(row.index)] = QString::fromUtf8(TextOf(row, language));
    }
}

// The program starts in English with its texts loaded; the language switch reloads them.
struct SoftFaceTexts {
    int language = kLangEnglish;
    // Fills a local table directly because InitSoftFaceTexts would ask State() for this same part
    // while it is still being constructed.
    TextTable table = [] {
        TextTable t;
        Fill(t, kLangEnglish);
        return t;
    }();
};

TextTable& Table() {
    return State().part<SoftFaceTexts>().table;
}

}  // namespace

const QString& SoftFaceText(int index) {
    static const QString empty;
    if (index < 0 || index > kSoftFaceTextLast) return empty;
    // The reference points into the live table, so a caller that keeps it sees the text change at
    // the next refill.
    return Table()[static_cast<size_t>(index)];
}

int& CurrentLanguage() {
    return State().part<SoftFaceTexts>().language;
}

void InitSoftFaceTexts() {
    int& language = CurrentLanguage();
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    Fill(Table(), language);
}

}  // namespace k6
