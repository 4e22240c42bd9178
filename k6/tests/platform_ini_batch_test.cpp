/*
 * Checks that writing a list of entries to an INI file in one call gives the right bytes. One test
 * compares it with the same entries written singly, one fixes the exact text when blanks are kept,
 * and one makes sure a refused list leaves the file alone. Files are written and compared as raw
 * bytes, so line ends, byte-order marks and bytes outside ASCII count.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "k6/platform/IniFile.h"

namespace k6 {
namespace {

// The marker text keeps a missing file apart from an empty one, which would otherwise both read as
// no bytes.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Replaces the whole content without translating line ends. A failed assertion leaves only this
// helper, and the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A batch of writes leaves the file byte for byte as the same writes made one at a time.
TEST(IniBatchWrite, EndsAsTheWritesOneByOne) {
    // "OLD" and "old" are the same key, so the batch changes one line twice and the later value
    // must win, as it does when the second write sees the first one's result.
    const QList<IniEntry> entries{
        {QStringLiteral("Function F_1000()"), QStringLiteral("###")},
        {QStringLiteral("a(1, 2, 0) "), QStringLiteral(" \":10000000\"")},
        {QStringLiteral("OLD"), QStringLiteral("new")},  // an existing key, other case
        {QStringLiteral("a(1, 2, 1) "), QStringLiteral(" \":00000001FF\"")},
        {QStringLiteral("old"), QStringLiteral("newer")},
        {QStringLiteral("End Function###"), QStringLiteral("###")},
    };
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
    };
    const Case cases[] = {
        {"no file", nullptr},
        {"empty file", ""},
        {"other sections, no line end at the end", "[Soft]\r\nModelSelect=102"},
        {"section between others with blank lines",
         "[A]\r\nx=1\r\n\r\n[SoftConvert]\r\nold=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n"},
        {"LF file with a byte-order mark", "\xEF\xBB\xBF[softconvert]\nkeep=\xB0raw\n"},
        {"section at the end, duplicate keys", "[SoftConvert]\nold=1\nold=2\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString one = dir.filePath(QStringLiteral("one.txt")),
                      batch = dir.filePath(QStringLiteral("batch.txt"));
        // The folder is shared by all rows, so both files are removed first; otherwise the row
        // without a file would start from the previous result.
        QFile::remove(one);
        QFile::remove(batch);
        if (c.before) {
            WriteAll(one, c.before);
            WriteAll(batch, c.before);
        }
        for (const IniEntry& e : entries)
            ASSERT_TRUE(IniWriteString(one, QStringLiteral("SoftConvert"), e.key, e.value));
        ASSERT_TRUE(IniWriteStrings(batch, QStringLiteral("SoftConvert"), entries));
        EXPECT_EQ(ReadAll(batch), ReadAll(one));
    }
}

// Kept blanks: new lines read "key = value" as given; an existing key, matched without its
// blanks and case, is rewritten in place with the file's spelling and the blanks given.
TEST(IniBatchWrite, KeptBlanksStayAroundTheKeyAndTheValue) {
    // The blanks around "=" come from the entries: "OLD " and " new" give "OLD = new", while
    // "Function F()" and "###" have none and give "Function F()=###".
    const QList<IniEntry> entries{
        {QStringLiteral("a(1, 2, 0) "), QStringLiteral(" \":10000000\"")},
        {QStringLiteral("Function F()"), QStringLiteral("###")},
        {QStringLiteral("OLD "), QStringLiteral(" new")},
    };
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
        const char* after;
    };
    const Case cases[] = {
        {"no file", nullptr,
         "[SoftConvert]\r\na(1, 2, 0) = \":10000000\"\r\nFunction F()=###\r\nOLD = new\r\n"},
        {"keys present, trimmed or not", "[SoftConvert]\r\nold=1\r\na(1, 2, 0)=\"x\"\r\n\r\n[B]\r\ny = 2\r\n",
         "[SoftConvert]\r\nold = new\r\na(1, 2, 0) = \":10000000\"\r\nFunction F()=###\r\n\r\n[B]\r\ny = "
         "2\r\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QFile::remove(path);
        if (c.before) WriteAll(path, c.before);
        ASSERT_TRUE(IniWriteStrings(path, QStringLiteral("SoftConvert"), entries, IniBlanks::Keep));
        EXPECT_EQ(ReadAll(path), QByteArray(c.after));
        ASSERT_TRUE(IniWriteStrings(path, QStringLiteral("SoftConvert"), entries, IniBlanks::Keep));
        EXPECT_EQ(ReadAll(path), QByteArray(c.after)) << "written again: the same lines, in place";
        // A lookup by the key without its blank still finds the line, and the value comes back
        // without the leading blank but with its quotes.
        EXPECT_EQ(IniReadValue(path, QStringLiteral("SoftConvert"), QStringLiteral("a(1, 2, 0)")),
                  QStringLiteral("\":10000000\""));
    }
}

TEST(IniBatchWrite, AnEntryThatWouldBreakTheFileWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.txt"));
    WriteAll(path, "[S]\r\nk=1\r\n");
    // The first entry is valid and would change k to 2, but the line break in the second would
    // split its line. The whole list has to be refused before anything is written, so k stays 1.
    EXPECT_FALSE(IniWriteStrings(
        path, QStringLiteral("S"),
        {{QStringLiteral("k"), QStringLiteral("2")}, {QStringLiteral("x"), QStringLiteral("a\nb")}}));
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\nk=1\r\n"));
}

}  // namespace
}  // namespace k6
