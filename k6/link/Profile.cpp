/*
 * Reads and writes settings as text through the INI functions and turns stored text into 32-bit
 * numbers. A number read first takes the length-limited, trimmed text, then parses it, and falls
 * back to the parsed default and finally to 0. The settings path is shared program state, but the
 * read and write functions use only the path they are given.
 */
#include "k6/link/Profile.h"

#include <cmath>
#include <limits>

#include "k6/platform/IniFile.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

std::optional<qint32> ToNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok, 10);
    if (ok) {
        if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(whole);
    }
    // Reached by fractions and exponents ("1e3" gives 1000), and by integers too long for 64 bits,
    // which the range test below refuses.
    const double real = t.toDouble(&ok);
    if (!ok || !std::isfinite(real)) return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(real);  // default rounding mode: half to even
    // Tested while still a double, because converting an out-of-range double to an integer is
    // undefined behaviour.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

}  // namespace

namespace {
struct SettingsFile {
    QString path;
};
}  // namespace

QString& SettingsFilePath() {
    return State().part<SettingsFile>().path;
}

QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue, int size,
                          const QString& file) {
    const QString stored = IniReadString(file, section, key, defaultValue);
    // The cut comes before the trim, so leading blanks use up the limit: with size 4, "  12" is
    // cut to "  1" and gives "1". A size of 0 or less gives an empty text.
    return stored.left(size > 0 ? size - 1 : 0).trimmed();
}

qint32 ReadProfileNumber(const QString& section, const QString& key, const QString& defaultValue, int size,
                         const QString& file) {
    const QString text = ReadProfileString(section, key, defaultValue, size, file);
    if (const std::optional<qint32> n = ToNumber(text)) return *n;
    return ToNumber(defaultValue).value_or(0);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& file) {
    return IniWriteString(file, section, key, value);
}

}  // namespace k6
