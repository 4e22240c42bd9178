#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// Small carried-software fixtures: HEX record lines made from bytes, written to a file that a
// test registers as a carried version.
namespace k6::test {

// Record lines (recordBytes data bytes a record, the last one of an area shorter) of the
// areas [first, last] of `image`, then the end record.
inline QStringList HexRecordsOf(const QByteArray& image, const std::vector<std::pair<int, int>>& areas,
                                int recordBytes = 32) {
    QStringList lines;
    for (const auto& [first, last] : areas) {
        for (int a = first; a <= last; a += recordBytes) {
            const int n = std::min(recordBytes, last - a + 1);
            QByteArray rec;
            rec.append(static_cast<char>(n));
            rec.append(static_cast<char>(a >> 8));
            rec.append(static_cast<char>(a & 0xFF));
            rec.append('\0');
            rec.append(image.mid(a, n));
            unsigned sum = 0;
            for (char c : rec) sum += static_cast<uint8_t>(c);
            rec.append(static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF));
            lines << QLatin1Char(':') + QString::fromLatin1(rec.toHex().toUpper());
        }
    }
    lines << QStringLiteral(":00000001FF");
    return lines;
}

inline bool WriteHexFile(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    return true;
}

// Texts a settings file may hold in [Soft] AllowStandInSoft (nullptr: no such line), and whether
// each lets the carried stand-in reach a radio: "1" alone, blanks around it aside. Most refused
// texts come to 1 when read as a number or cut to their first characters.
struct StandInAllowCase {
    const char* text;
    bool allowed;
    std::string what() const { return text ? "key '" + std::string(text) + "'" : "key absent"; }
};
inline constexpr StandInAllowCase kStandInAllowCases[] = {
    {nullptr, false}, {"", false},    {"0", false},    {"2", false},  {"0.6", false}, {"1.4", false},
    {"1e0", false},   {"1.0", false}, {"01", false},   {"+1", false}, {"1 x", false}, {"1    x", false},
    {"yes", false},   {"1", true},    {"  1  ", true}, {"\t1", true},
};

// The settings file's line for a case, as a person would type it (the program's own writer
// would drop the blanks some cases need).
inline QByteArray StandInAllowLine(const char* text) {
    return text ? QByteArray("AllowStandInSoft=") + text + "\r\n" : QByteArray();
}

inline bool PutSettingsFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace k6::test
