#include "k6/platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace k6 {
namespace {

// One line of the file as it stands, with its own line ending (empty on a last line without one).
// A line the write does not touch goes back byte for byte, whatever its encoding.
struct Line {
    QString text;
    QString eol;
    QByteArray raw;  // the line's bytes as read; empty for a line the write made or changed
};

struct LoadedFile {
    QByteArray bom;
    QList<Line> lines;
};

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed
};

ParsedLine Parse(const QString& text) {
    ParsedLine p;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        p.kind = ParsedLine::Section;
        p.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return p;
    }
    if (t.startsWith(QLatin1Char(';'))) return p;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return p;
    p.kind = ParsedLine::Key;
    p.name = t.left(eq).trimmed();
    p.value = t.mid(eq + 1).trimmed();
    return p;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<LoadedFile> LoadLines(const QString& file) {
    QFile f(file);
    if (!f.exists()) return LoadedFile{};
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    LoadedFile loaded;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        loaded.bom = bytes.left(3);
        bytes.remove(0, 3);
    }
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        const bool crlf = nl > start && bytes.at(nl - 1) == '\r';
        const QByteArray raw = bytes.mid(start, end - start - (crlf ? 1 : 0));
        const QString eol = nl < 0 ? QString() : crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        loaded.lines.append({QString::fromUtf8(raw), eol, raw});
        if (nl < 0) break;
        start = nl + 1;
    }
    return loaded;
}

// Index range [first, end) of the body of the first section with this name; nullopt when absent.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};
std::optional<SectionRange> FindSection(const QList<Line>& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine p = Parse(lines[i].text);
        if (p.kind != ParsedLine::Section || !SameName(p.name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && Parse(lines[end].text).kind != ParsedLine::Section) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

bool BreaksLine(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

std::optional<QString> IniReadValue(const QString& file, const QString& section, const QString& key) {
    const std::optional<LoadedFile> loaded = LoadLines(file);
    if (!loaded) return std::nullopt;
    const QList<Line>& lines = loaded->lines;
    const std::optional<SectionRange> range = FindSection(lines, section);
    if (!range) return std::nullopt;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        const ParsedLine p = Parse(lines[i].text);
        if (p.kind == ParsedLine::Key && SameName(p.name, key)) return p.value;
    }
    return std::nullopt;
}

QString IniReadString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue) {
    return IniReadValue(file, section, key).value_or(defaultValue);
}

bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return false;
    if (BreaksLine(section) || BreaksLine(key) || BreaksLine(value)) return false;
    if (section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))) return false;
    const QString name = key.trimmed();
    const QString wantedValue = value.trimmed();

    std::optional<LoadedFile> loaded = LoadLines(file);
    if (!loaded) return false;
    QList<Line>& lines = loaded->lines;
    QString eol = QStringLiteral("\r\n");
    for (const Line& l : lines) {
        if (!l.eol.isEmpty()) {
            eol = l.eol;
            break;
        }
    }
    const auto ensureEndsLine = [&](qsizetype i) {
        if (i >= 0 && i < lines.size() && lines[i].eol.isEmpty()) lines[i].eol = eol;
    };

    if (const std::optional<SectionRange> range = FindSection(lines, section.trimmed())) {
        bool replaced = false;
        for (qsizetype i = range->header + 1; i < range->end && !replaced; ++i) {
            const ParsedLine p = Parse(lines[i].text);
            if (p.kind == ParsedLine::Key && SameName(p.name, name)) {
                lines[i].text = p.name + QLatin1Char('=') + wantedValue;
                lines[i].raw.clear();
                replaced = true;
            }
        }
        if (!replaced) {
            // After the section's last non-blank line, so the blank line before the next section stays.
            qsizetype at = range->end;
            while (at > range->header + 1 && lines[at - 1].text.trimmed().isEmpty()) --at;
            ensureEndsLine(at - 1);
            lines.insert(at, {name + QLatin1Char('=') + wantedValue, eol});
        }
    } else {
        ensureEndsLine(lines.size() - 1);
        lines.append({QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), eol});
        lines.append({name + QLatin1Char('=') + wantedValue, eol});
    }

    QByteArray out = loaded->bom;
    for (const Line& l : lines) out += (l.raw.isEmpty() ? l.text.toUtf8() : l.raw) + l.eol.toLatin1();
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(out);
    return f.commit();
}

}  // namespace k6
