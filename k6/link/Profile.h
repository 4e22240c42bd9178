#pragma once

#include <QString>

namespace k6 {

// Full path of the settings file "tovrand.def" in the program folder; start-up sets it
// before any settings access and every caller passes it as the file argument.
QString& SettingsFilePath();

// The profile-string read the program's settings go through: the stored text (or
// `defaultValue` when the file, section or key is absent), of which at most size - 1
// characters are taken, with the blanks around it removed. A present but empty value
// stays empty here.
QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue, int size,
                          const QString& file);

// A number from the settings file: as ReadProfileString, an empty text giving the default.
// A text that is not a number, or does not fit 32 bits, also gives the default (and, when
// that is no number either, 0), so a bad settings value never stops its caller.
// Fractions round to the nearest whole number, a half to the even one.
qint32 ReadProfileNumber(const QString& section, const QString& key, const QString& defaultValue, int size,
                         const QString& file);

// Writes key=value into the section, creating the file, section or key as needed; false when
// the file could not be written (no caller needs to act on it).
bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& file);

}  // namespace k6
