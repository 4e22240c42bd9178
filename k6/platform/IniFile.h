#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace k6 {

// The program's INI settings file, read and written the way the Windows profile functions
// do it: sections and keys are matched without regard to case, the first match wins, values
// lose their surrounding blanks, a write replaces the value in place and keeps every other
// line (comments, blank lines, unknown keys) as it was, and creates the file, the section or
// the key when absent. The file is UTF-8 text; its line endings, and the bytes of every line a
// write leaves alone, are kept.

// The stored value, trimmed; nullopt when the file, the section or the key is absent. The blanks
// around the section and key names given are not part of them, as in the file.
std::optional<QString> IniReadValue(const QString& file, const QString& section, const QString& key);

// The stored value, or `defaultValue` when absent (a present but empty value stays empty).
QString IniReadString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue);

// Writes key=value into the section; false, the file unchanged, when the file cannot be written
// or when the section, key or value would break the file's line structure or not read back as
// written (a key that begins with "[", ";" or U+FEFF or holds "=", a lone surrogate anywhere).
bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value);

// Writes many keys into one section in one pass: the file ends as the same writes one by one
// would leave it. False, with the file untouched, when one entry would break the file.
struct IniEntry {
    QString key;
    QString value;
};
// Trim writes "key=value" without the blanks around either, as the settings expect; Keep writes
// the blanks given around the key and the value as they are (keys still match without them), for
// text files in INI form whose lines are read by people.
enum class IniBlanks { Trim, Keep };
bool IniWriteStrings(const QString& file, const QString& section, const QList<IniEntry>& entries,
                     IniBlanks blanks = IniBlanks::Trim);

}  // namespace k6
