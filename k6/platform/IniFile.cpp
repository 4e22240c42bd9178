#include "k6/platform/IniFile.h"

#include <QFile>
#include <QHash>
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

namespace {

bool ValidEntry(const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return false;
    if (BreaksLine(section) || BreaksLine(key) || BreaksLine(value)) return false;
    return !section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('='));
}

// The file's lines with writes applied in memory, saved once. Keys of the section written last
// are remembered, so a long run of writes into one section stays linear.
class IniDocument {
public:
    explicit IniDocument(LoadedFile loaded) : loaded_(std::move(loaded)) {
        for (const Line& l : loaded_.lines) {
            if (!l.eol.isEmpty()) {
                eol_ = l.eol;
                break;
            }
        }
    }

    void write(const QString& section, const QString& key, const QString& value) {
        const QString name = key.trimmed();
        const QString text = name + QLatin1Char('=') + value.trimmed();
        QList<Line>& lines = loaded_.lines;
        if (!cached_ || !SameName(cachedName_, section.trimmed())) cacheSection(section.trimmed());
        if (!cached_) {
            ensureEndsLine(lines.size() - 1);
            lines.append({QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), eol_});
            lines.append({text, eol_});
            cacheSection(section.trimmed());
            return;
        }
        if (const auto it = keys_.constFind(name.toCaseFolded()); it != keys_.constEnd()) {
            // The key keeps the spelling the file gives it.
            lines[*it].text = Parse(lines[*it].text).name + QLatin1Char('=') + value.trimmed();
            lines[*it].raw.clear();
            return;
        }
        // After the section's last non-blank line, so the blank line before the next section stays.
        qsizetype at = cached_->end;
        while (at > cached_->header + 1 && lines[at - 1].text.trimmed().isEmpty()) --at;
        ensureEndsLine(at - 1);
        lines.insert(at, {text, eol_});
        ++cached_->end;
        keys_.insert(name.toCaseFolded(), at);
    }

    bool save(const QString& file) const {
        QByteArray out = loaded_.bom;
        for (const Line& l : loaded_.lines)
            out += (l.raw.isEmpty() ? l.text.toUtf8() : l.raw) + l.eol.toLatin1();
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(out);
        return f.commit();
    }

private:
    void ensureEndsLine(qsizetype i) {
        if (i >= 0 && i < loaded_.lines.size() && loaded_.lines[i].eol.isEmpty()) loaded_.lines[i].eol = eol_;
    }
    void cacheSection(const QString& section) {
        cachedName_ = section;
        cached_ = FindSection(loaded_.lines, section);
        keys_.clear();
        if (!cached_) return;
        for (qsizetype i = cached_->header + 1; i < cached_->end; ++i) {
            const ParsedLine p = Parse(loaded_.lines[i].text);
            const QString folded = p.name.toCaseFolded();
            if (p.kind == ParsedLine::Key && !keys_.contains(folded)) keys_.insert(folded, i);
        }
    }

    LoadedFile loaded_;
    QString eol_ = QStringLiteral("\r\n");
    QString cachedName_;
    std::optional<SectionRange> cached_;
    QHash<QString, qsizetype> keys_;  // first line of each key in the cached section
};

}  // namespace

bool IniWriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    return IniWriteStrings(file, section, {{key, value}});
}

bool IniWriteStrings(const QString& file, const QString& section, const QList<IniEntry>& entries) {
    for (const IniEntry& e : entries)
        if (!ValidEntry(section, e.key, e.value)) return false;
    std::optional<LoadedFile> loaded = LoadLines(file);
    if (!loaded) return false;
    IniDocument doc(std::move(*loaded));
    for (const IniEntry& e : entries) doc.write(section, e.key, e.value);
    return doc.save(file);
}

}  // namespace k6
