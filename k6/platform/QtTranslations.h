#pragma once

#include <QString>

namespace k6 {

// Qt's own texts (the buttons of message boxes, the file dialogs) in the program's language:
// "zh_CN", "zh_TW" or "en". Replaces the texts installed before; when the translation file
// is missing, Qt keeps its English texts without a word.
void InstallQtTranslations(const QString& localeName);

}  // namespace k6
