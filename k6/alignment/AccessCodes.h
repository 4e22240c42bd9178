#pragma once

#include <QString>

namespace k6 {

// The factory access codes are settings of the installation ([Config] of the settings file),
// never constants of the program; a missing, empty or non-digit value takes the default.
// Neither a code nor what the user typed is ever logged, shown or written.
enum class AccessCode { Factory, SqlPara, RespDevSql };

QString AccessCodeValue(AccessCode code);

// The text the access prompt leaves behind: what was typed, letters upper-cased.
QString& InputCode();

// Whether InputCode equals the code followed by the suffix, whole and case-sensitive, nothing
// trimmed ("KEY", "FLASH", "MENU" follow the factory code). InputCode is cleared either way,
// so the typed code does not stay in memory after its one comparison.
bool TakeInputCodeMatch(AccessCode code, const QString& suffix = {});

}  // namespace k6
