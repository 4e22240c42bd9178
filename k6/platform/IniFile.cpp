#include "k6/platform/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace k6 {
namespace {

// A parsed line: what the lookups need, worked out once when the line is read or written.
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

// One line of the file as it stands, with its own line ending (empty on a last line without one).
// A line the write does not touch goes back byte for byte, whatever its encoding.
struct Line {
    QString text;
    QString eol;
    QByteArray raw;  // the line's bytes as read; empty for a line the write made or changed
    ParsedLine parsed;
};

Line MakeLine(QString text, QString eol, QByteArray raw = {}) {
    ParsedLine parsed = Parse(text);
    return {std::move(text), std::move(eol), std::move(raw), std::move(parsed)};
}

struct LoadedFile {
    QByteArray bom;
    QList<Line> lines;
};

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

LoadedFile ParseFile(QByteArray bytes) {
    LoadedFile loaded;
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
        loaded.lines.append(MakeLine(QString::fromUtf8(raw), eol, raw));
        if (nl < 0) break;
        start = nl + 1;
    }
    return loaded;
}

QByteArray FileBytes(const LoadedFile& file) {
    QByteArray out = file.bom;
    for (const Line& l : file.lines) out += (l.raw.isEmpty() ? l.text.toUtf8() : l.raw) + l.eol.toLatin1();
    return out;
}

// What a stat of the file says; a change of any field means the file was replaced or written.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& file) {
    FileStamp s;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return s;
    s.exists = true;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
#else
    const QFileInfo info(file);
    if (!info.exists()) return s;
    s.exists = true;
    s.size = info.size();
    s.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    s.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

qint64 NowNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// Values by case-folded section and key name: the first section of a name and, within it, the
// first key of a name, as a scan of the lines finds them. Start-up reads a few hundred keys of a
// section of thousands of lines.
using KeyIndex = QHash<QString, QHash<QString, QString>>;

KeyIndex IndexOf(const LoadedFile& file) {
    KeyIndex index;
    QHash<QString, QString>* current = nullptr;
    for (const Line& l : file.lines) {
        const ParsedLine& p = l.parsed;
        if (p.kind == ParsedLine::Section) {
            const QString folded = p.name.toCaseFolded();
            current = index.contains(folded) ? nullptr : &index[folded];
        } else if (p.kind == ParsedLine::Key && current) {
            const QString folded = p.name.toCaseFolded();
            if (!current->contains(folded)) current->insert(folded, p.value);
        }
    }
    return index;
}

// One parsed copy per settings file. The program reads its settings hundreds of times while it
// starts; each read used to open and parse the whole file. A copy is trusted while the file's
// stamp is unchanged and the file was last modified well before the copy was checked: a write
// within the file system's timestamp granularity could keep the stamp, so a copy that recent is
// compared byte for byte with the file instead.
struct CachedFile {
    LoadedFile content;
    QByteArray bytes;  // the file's bytes the content was parsed from (or written as)
    FileStamp stamp;
    qint64 checkedNs = 0;                   // when the file was last seen to hold `bytes`
    std::shared_ptr<const KeyIndex> index;  // of `content`, made at the first read
};

constexpr qint64 kTimestampSlackNs = 2'000'000'000;  // covers the coarsest common granularity

QMutex& CacheLock() {
    static QMutex lock;
    return lock;
}

QHash<QString, CachedFile>& Cache() {
    static QHash<QString, CachedFile> cache;
    return cache;
}

// The cached copy of the file's current content, refreshed from the file when it no longer
// holds; nullptr when the file is absent (`readable` true) or cannot be read (`readable` false).
// Holds CacheLock.
CachedFile* CurrentEntry(const QString& file, bool& readable) {
    readable = true;
    const QString key = QFileInfo(file).absoluteFilePath();
    QHash<QString, CachedFile>& cache = Cache();
    const FileStamp stamp = StampOf(file);
    if (!stamp.exists) {
        cache.remove(key);
        return nullptr;
    }
    const auto hit = cache.find(key);
    const qint64 now = NowNs();
    if (hit != cache.end() && hit->stamp == stamp && stamp.modifiedNs + kTimestampSlackNs < hit->checkedNs)
        return &*hit;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        cache.remove(key);
        readable = false;
        return nullptr;
    }
    QByteArray bytes = f.readAll();
    if (hit != cache.end() && hit->bytes == bytes) {
        hit->stamp = stamp;
        hit->checkedNs = now;
        return &*hit;
    }
    CachedFile fresh{ParseFile(bytes), std::move(bytes), stamp, now, nullptr};
    return &*cache.insert(key, std::move(fresh));
}

// The file's current content. An absent file is empty; nullopt when the file exists but cannot
// be read. Holds CacheLock.
std::optional<LoadedFile> CurrentContent(const QString& file) {
    bool readable = true;
    if (const CachedFile* entry = CurrentEntry(file, readable)) return entry->content;
    if (!readable) return std::nullopt;
    return LoadedFile{};
}

void Remember(const QString& file, const LoadedFile& content, QByteArray bytes) {
    Cache().insert(QFileInfo(file).absoluteFilePath(),
                   CachedFile{content, std::move(bytes), StampOf(file), NowNs(), nullptr});
}

// Index range [first, end) of the body of the first section with this name; nullopt when absent.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};
std::optional<SectionRange> FindSection(const QList<Line>& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine& p = lines[i].parsed;
        if (p.kind != ParsedLine::Section || !SameName(p.name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && lines[end].parsed.kind != ParsedLine::Section) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

bool BreaksLine(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

std::optional<QString> IniReadValue(const QString& file, const QString& section, const QString& key) {
    std::shared_ptr<const KeyIndex> index;
    {
        const QMutexLocker locker(&CacheLock());
        bool readable = true;
        CachedFile* entry = CurrentEntry(file, readable);
        if (!entry) return std::nullopt;
        if (!entry->index) entry->index = std::make_shared<const KeyIndex>(IndexOf(entry->content));
        index = entry->index;
    }
    // Names are looked up as the writer stores them: without the blanks around them.
    const auto keys = index->constFind(section.trimmed().toCaseFolded());
    if (keys == index->cend()) return std::nullopt;
    const auto value = keys->constFind(key.trimmed().toCaseFolded());
    if (value == keys->cend()) return std::nullopt;
    return *value;
}

QString IniReadString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue) {
    return IniReadValue(file, section, key).value_or(defaultValue);
}

namespace {

// An entry whose line would read back as what was written. A key line that begins with "[" or
// ";" reads as a section or a comment, and an "=" in a key moves the split into key and value.
// Each line is decoded on its own, which drops a U+FEFF that begins one; a lone surrogate has no
// UTF-8 form and would be stored as "?".
bool ValidEntry(const QString& section, const QString& key, const QString& value) {
    const QString name = key.trimmed();
    if (section.trimmed().isEmpty() || name.isEmpty()) return false;
    if (BreaksLine(section) || BreaksLine(key) || BreaksLine(value)) return false;
    if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')) ||
        name.startsWith(QChar(0xFEFF)))
        return false;
    if (!section.isValidUtf16() || !key.isValidUtf16() || !value.isValidUtf16()) return false;
    return !section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('='));
}

// `name` with the blanks that stand before and after the text of `given`.
QString WithBlanksOf(const QString& given, const QString& name) {
    qsizetype lead = 0, trail = 0;
    while (lead < given.size() && given[lead].isSpace()) ++lead;
    while (trail < given.size() - lead && given[given.size() - 1 - trail].isSpace()) ++trail;
    return given.left(lead) + name + given.right(trail);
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

    // True when the write would leave every byte as it is: the key stands in the section and
    // its line already reads as the write would make it.
    bool holds(const QString& section, const QString& key, const QString& value, IniBlanks blanks) {
        if (!cached_ || !SameName(cachedName_, section.trimmed())) cacheSection(section.trimmed());
        const auto it = keys_.constFind(key.trimmed().toCaseFolded());
        if (!cached_ || it == keys_.constEnd()) return false;
        const Line& line = loaded_.lines[*it];
        const QString made = lineText(key, line.parsed.name, value, blanks);
        return (line.raw.isEmpty() ? line.text.toUtf8() : line.raw) == made.toUtf8();
    }

    void write(const QString& section, const QString& key, const QString& value, IniBlanks blanks) {
        const QString name = key.trimmed();
        const bool keep = blanks == IniBlanks::Keep;
        const QString shownValue = keep ? value : value.trimmed();
        const QString text = (keep ? key : name) + QLatin1Char('=') + shownValue;
        QList<Line>& lines = loaded_.lines;
        if (!cached_ || !SameName(cachedName_, section.trimmed())) cacheSection(section.trimmed());
        if (!cached_) {
            ensureEndsLine(lines.size() - 1);
            lines.append(MakeLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), eol_));
            lines.append(MakeLine(text, eol_));
            cacheSection(section.trimmed());
            return;
        }
        if (const auto it = keys_.constFind(name.toCaseFolded()); it != keys_.constEnd()) {
            lines[*it] = MakeLine(lineText(key, lines[*it].parsed.name, value, blanks), lines[*it].eol);
            return;
        }
        // After the section's last non-blank line, so the blank line before the next section stays.
        qsizetype at = cached_->end;
        while (at > cached_->header + 1 && lines[at - 1].text.trimmed().isEmpty()) --at;
        ensureEndsLine(at - 1);
        lines.insert(at, MakeLine(text, eol_));
        ++cached_->end;
        keys_.insert(name.toCaseFolded(), at);
    }

    // Holds CacheLock.
    bool save(const QString& file) const {
        QByteArray out = FileBytes(loaded_);
        // A write that changes nothing leaves the file alone: the program writes some keys at
        // every start with the value they already hold.
        if (const auto same = Cache().constFind(QFileInfo(file).absoluteFilePath());
            same != Cache().cend() && same->bytes == out)
            return true;
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(out);
        if (!f.commit()) return false;
        Remember(file, loaded_, std::move(out));
        return true;
    }

private:
    // The line that replaces a key's line: the key keeps the spelling the file gives it (and,
    // kept, the blanks given around it).
    static QString lineText(const QString& key, const QString& fileName, const QString& value,
                            IniBlanks blanks) {
        const bool keep = blanks == IniBlanks::Keep;
        return (keep ? WithBlanksOf(key, fileName) : fileName) + QLatin1Char('=') +
               (keep ? value : value.trimmed());
    }

    void ensureEndsLine(qsizetype i) {
        if (i >= 0 && i < loaded_.lines.size() && loaded_.lines[i].eol.isEmpty()) loaded_.lines[i].eol = eol_;
    }
    void cacheSection(const QString& section) {
        cachedName_ = section;
        cached_ = FindSection(loaded_.lines, section);
        keys_.clear();
        if (!cached_) return;
        for (qsizetype i = cached_->header + 1; i < cached_->end; ++i) {
            const ParsedLine& p = loaded_.lines[i].parsed;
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

bool IniWriteStrings(const QString& file, const QString& section, const QList<IniEntry>& entries,
                     IniBlanks blanks) {
    for (const IniEntry& e : entries)
        if (!ValidEntry(section, e.key, e.value)) return false;
    const QMutexLocker locker(&CacheLock());
    std::optional<LoadedFile> loaded = CurrentContent(file);
    if (!loaded) return false;
    IniDocument doc(std::move(*loaded));
    // The program writes some keys at every start with the value they already hold; such a
    // write is answered before the document is copied and put together again.
    if (!entries.isEmpty() && std::all_of(entries.begin(), entries.end(), [&](const IniEntry& e) {
            return doc.holds(section, e.key, e.value, blanks);
        }))
        return true;
    for (const IniEntry& e : entries) doc.write(section, e.key, e.value, blanks);
    return doc.save(file);
}

}  // namespace k6
