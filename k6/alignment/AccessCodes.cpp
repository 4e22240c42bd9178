/*
 * Resolves an access code from the settings file, falling back to a default, and compares it,
 * suffix added, with the typed text kept in the program state.
 */
#include "k6/alignment/AccessCodes.h"

#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"

namespace k6 {

namespace {
struct CodeSetting {
    const char* key;
    const char* defaultValue;
};
// Indexed by the AccessCode value, so the rows must keep the enum's order.
constexpr CodeSetting kCodes[] = {
    {"FactoryCode", "50948859"},
    {"SqlParaCode", "647051380"},
    {"RespDevSqlCode", "71842076"},
};
constexpr int kCodeBufSize = 64;

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    // Compares with ASCII 0 to 9 because QChar::isDigit would also accept the digits of other
    // scripts.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
}  // namespace

QString AccessCodeValue(AccessCode code) {
    const CodeSetting& s = kCodes[static_cast<int>(code)];
    const QString fallback = QString::fromLatin1(s.defaultValue);
    const QString value = ReadProfileString(QStringLiteral("Config"), QString::fromLatin1(s.key), fallback,
                                            kCodeBufSize, SettingsFilePath());
    return allDigits(value) ? value : fallback;
}

namespace {
struct TypedCode {
    QString input;
};
}  // namespace

QString& InputCode() {
    return State().part<TypedCode>().input;
}

bool TakeInputCodeMatch(AccessCode code, const QString& suffix) {
    const QString expected = AccessCodeValue(code) + suffix;
    const bool match = !InputCode().isEmpty() && InputCode() == expected;
    // clear() alone would release the text without overwriting it.
    InputCode().fill(QChar(u'\0'));
    InputCode().clear();
    return match;
}

}  // namespace k6
