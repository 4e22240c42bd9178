/*
 * Checks the settings-file reader and writer, and the profile functions that read numbers and
 * texts with a size limit and a default. A test typically puts raw bytes into a temporary file,
 * calls the code and compares either the value read or the whole file byte for byte, so a changed
 * line end or blank shows up. The reader must follow changes made to the file from outside, and
 * the writer must leave the lines it was not asked about as they were.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "k6/link/Profile.h"
#include "k6/link/ReportError.h"
#include "k6/platform/IniFile.h"

namespace k6 {
namespace {

// The test framework builds a new fixture for each test, so each starts with its own empty
// directory and no settings file until put or a write makes one.
class IniFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("tovrand.def")); }
    void put(const QByteArray& text) {
        // WriteOnly empties an existing file first, and the file is closed when put returns, so
        // the code under test sees the complete new text.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray contents() const {
        QFile f(path());
        // A file that cannot be opened gives an empty array, the same as an empty file.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
};

using IniFile = IniFixture;

TEST_F(IniFile, ReadsLikeTheProfileFunction) {
    put("; settings\r\n"
        "orphan=1\r\n"
        "[Setting]\r\n"
        "FirRun = 0 \r\n"
        "Language=3\r\n"
        "Empty=\r\n"
        "ChsFont=宋体\r\n"
        "Language=9\r\n"
        "  [ config ]  \r\n"
        "COM=5\r\n"
        "[Setting]\r\n"
        "Late=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        // nullopt means the key was not found, while an empty string means it stands there without
        // a value. The two must stay apart, because a default may replace just the first.
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"Setting", "FirRun", QStringLiteral("0")},    // blanks around the value go
        {"SETTING", "language", QStringLiteral("3")},  // case-blind, first key wins
        {"Setting", "Empty", QString()},
        {"Setting", "ChsFont", QStringLiteral("宋体")},
        {"Config", "COM", QStringLiteral("5")},
        {"Config", "Language", std::nullopt},  // keys belong to their own section
        {"Setting", "Late", std::nullopt},     // only the first section of a name is read
        {"", "orphan", std::nullopt},
        {"Setting", "Missing", std::nullopt},
        {"Nowhere", "COM", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = IniReadValue(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key));
        EXPECT_EQ(got, c.value) << c.section << "/" << c.key;
    }
    // The key exists with nothing after its sign, so the default "d" must not be used; in the
    // missing file below, the default "2" is.
    EXPECT_EQ(IniReadString(path(), QStringLiteral("Setting"), QStringLiteral("Empty"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(IniReadString(dir.filePath(QStringLiteral("absent.def")), QStringLiteral("Setting"),
                            QStringLiteral("FirRun"), QStringLiteral("2")),
              QStringLiteral("2"));
}

TEST_F(IniFile, WritesInPlaceAndKeepsEverythingElse) {
    put("; keep me\r\n"
        "[Setting]\r\n"
        "FirRun=2\r\n"
        "Other = x\r\n"
        "\r\n"
        "[Config]\r\n"
        "COM=1\r\n");
    // The names match whatever their case, and the line keeps the file's own spelling: FirRun
    // stays, and just its value becomes 1.
    ASSERT_TRUE(
        IniWriteString(path(), QStringLiteral("setting"), QStringLiteral("FIRRUN"), QStringLiteral("1")));
    // A new key goes after the last line of its section that holds text, ahead of the blank line
    // that parts it from [Config].
    ASSERT_TRUE(
        IniWriteString(path(), QStringLiteral("Setting"), QStringLiteral("Language"), QStringLiteral("3")));
    // No section of this name exists, so its header and the key are added at the end of the file.
    ASSERT_TRUE(
        IniWriteString(path(), QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("0")));
    EXPECT_EQ(contents(), QByteArray("; keep me\r\n"
                                     "[Setting]\r\n"
                                     "FirRun=1\r\n"
                                     "Other = x\r\n"
                                     "Language=3\r\n"
                                     "\r\n"
                                     "[Config]\r\n"
                                     "COM=1\r\n"
                                     "[Soft]\r\n"
                                     "Update=0\r\n"));
}

TEST_F(IniFile, WriteKeepsTheBytesOfEveryOtherLine) {
    // A file from another editor: a byte-order mark and a name in a legacy code page.
    const QByteArray legacyName("0=\xCB\xCE\xCC\xE5");
    put("\xEF\xBB\xBF[CompanyName]\r\n" + legacyName + "\r\n[Config]\r\nCOM=1\r\n");
    ASSERT_TRUE(IniWriteString(path(), QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("2")));
    EXPECT_EQ(contents(), "\xEF\xBB\xBF[CompanyName]\r\n" + legacyName + "\r\n[Config]\r\nCOM=2\r\n");
}

TEST_F(IniFile, CreatesTheFileAndKeepsUnixLineEnds) {
    // Nothing has been put yet, so there are no line ends to follow, and the new file gets CRLF.
    ASSERT_TRUE(
        IniWriteString(path(), QStringLiteral("Setting"), QStringLiteral("FirRun"), QStringLiteral("1")));
    EXPECT_EQ(contents(), QByteArray("[Setting]\r\nFirRun=1\r\n"));

    put("[Config]\nCOM=1");  // no line end after the last line
    // The writer has to end the open line before it adds its own, or the result would be
    // COM=1Tm=1. Both ends follow the LF found in the file.
    ASSERT_TRUE(IniWriteString(path(), QStringLiteral("Config"), QStringLiteral("Tm"), QStringLiteral("1")));
    EXPECT_EQ(contents(), QByteArray("[Config]\nCOM=1\nTm=1\n"));
}

// A write the writer takes reads back at the next start, by the names given, as written, and so
// does a key written below it; one whose line would read as a section, a comment or another key,
// or would not decode as it was written, is refused and the file keeps its bytes. Names match
// without the blanks around them, in writes and reads alike.
TEST_F(IniFile, TakesOnlyWritesThatReadBack) {
    struct Case {
        const char* what;
        // UTF-16 literals can hold a lone surrogate, which has no valid UTF-8 form and so could
        // not come back from the file as it was given.
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        bool taken;
    };
    // The place of a character decides, not the character alone. A semicolon first in a key turns
    // the line into a comment, but in a[b;c] it does no harm, and in a section name it stands
    // behind the opening bracket. U+FEFF is likewise refused at the start of a key and taken
    // inside one, in a value or in a section name.
    const Case cases[] = {
        {"a line break in the value", u"Config", u"COM", u"1\r\n[X]", false},
        {"a line break in the key", u"Config", u"C\nOM", u"2", false},
        {"a line break in the section", u"Con\rfig", u"COM", u"2", false},
        {"a key that holds =", u"Config", u"a=b", u"2", false},
        {"a key that ends in =", u"Config", u"COM=", u"2", false},
        {"a key that reads as a section", u"Config", u"[X]", u"2", false},
        {"a key that reads as a section after blanks", u"Config", u"  [COM", u"2", false},
        {"a key that reads as a comment", u"Config", u";COM", u"2", false},
        {"a key that reads as a comment after a tab", u"Config", u"\t;COM", u"2", false},
        {"a key that begins with U+FEFF", u"Config", u"\uFEFFCOM", u"2", false},
        {"a key that reads as a section behind U+FEFF", u"Config", u"\uFEFF[X", u"2", false},
        {"a key that begins with U+FEFF after blanks", u"Config", u" \uFEFFTm", u"2", false},
        {"a lone high surrogate in the key", u"Config", u"C\xD83DOM", u"2", false},
        {"a lone low surrogate in the key", u"Config", u"\xDCFB", u"2", false},
        {"a lone high surrogate in the value", u"Config", u"COM", u"2\xD83D", false},
        {"a lone low surrogate in the value", u"Config", u"COM", u"\xDCFB", false},
        {"a lone high surrogate in the section", u"Con\xD83D", u"COM", u"2", false},
        {"a lone low surrogate in the section", u"\xDCFB", u"COM", u"2", false},
        {"a section that holds ]", u"Con]fig", u"COM", u"2", false},
        {"no section", u"", u"COM", u"2", false},
        {"a blank section", u"  ", u"COM", u"2", false},
        {"a blank key", u"Config", u" \t", u"2", false},
        {"blanks around the key", u"Config", u"  COM  ", u"2", true},
        {"tabs around a new key", u"Config", u"\tLastSel\t", u"3", true},
        {"blanks around the section", u" config ", u"Tm", u"1", true},
        {"blanks around a new section and key", u" Soft ", u" Update ", u"0", true},
        {"[ ; and ] inside a key", u"Config", u"a[b;c]", u"4", true},
        {"a section that begins with [", u"[Config", u"COM", u"5", true},
        {"a section that begins with ;", u";Config", u"COM", u"6", true},
        {"U+FEFF inside a key", u"Config", u"C\uFEFFOM", u"7", true},
        {"a value that begins with U+FEFF", u"Config", u"COM", u"\uFEFFon", true},
        {"a section that begins with U+FEFF", u"\uFEFFSoft", u"Update", u"1", true},
        {"a surrogate pair in the section, key and value", u"\xD83D\xDCFB", u"K\xD83D\xDCFB", u"\xD83D\xDCFB",
         true},
    };
    const QByteArray before("[Config]\r\nCOM=1\r\nTm=0\r\n");
    const QString nextStart = dir.filePath(QStringLiteral("next-start.def"));
    const QString below = QStringLiteral("Below"), belowValue = QStringLiteral("9");
    for (const Case& c : cases) {
        // Whether a write is taken must not depend on how its blanks are handled, so each case has
        // the same verdict in both modes.
        for (const IniBlanks blanks : {IniBlanks::Trim, IniBlanks::Keep}) {
            SCOPED_TRACE(std::string(c.what) + (blanks == IniBlanks::Trim ? ", trimmed" : ", kept"));
            // Taken as they stand: a decoder would drop a leading U+FEFF.
            const QString section = QStringView(c.section).toString(), key = QStringView(c.key).toString();
            const QString value = QStringView(c.value).toString();
            // Each round starts from the same bytes, so a key left by one case cannot help or hide
            // the next.
            put(before);
            const bool written = IniWriteStrings(path(), section, {{key, value}}, blanks);
            EXPECT_EQ(written, c.taken);
            if (!c.taken) {
                EXPECT_EQ(contents(), before);
                continue;
            }
            // A second key below the first shows that the new line neither swallows what follows
            // nor starts another section.
            ASSERT_TRUE(IniWriteString(path(), section, below, belowValue));
            // The next start reads the file's bytes afresh, not this process's copy of them.
            QFile::remove(nextStart);
            // QFile::copy does not overwrite, so the copy left by the round before has to be
            // removed first.
            ASSERT_TRUE(QFile::copy(path(), nextStart));
            EXPECT_EQ(IniReadValue(nextStart, section, key), value) << contents().data();
            // The same value must come back under names without their blanks and in another case,
            // as a later caller may spell them.
            EXPECT_EQ(IniReadValue(nextStart, section.trimmed().toUpper(), key.trimmed().toLower()), value);
            EXPECT_EQ(IniReadValue(nextStart, section, below), belowValue) << contents().data();
        }
    }
}

TEST_F(IniFile, ReadsSeeEveryChangeOfTheFileOnDisk) {
    // The default "-" is not a value written by this test, so getting it back means the key or the
    // file was not found.
    const auto com = [&] {
        return IniReadString(path(), QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("-"));
    };
    put("[Config]\r\nCOM=1\r\n");
    EXPECT_EQ(com(), QStringLiteral("1"));
    put("[Config]\r\nCOM=2\r\n");  // same size, at once: a stamp alone may not tell
    EXPECT_EQ(com(), QStringLiteral("2"));

    // A file last written long ago, changed by another program that kept its time stamp.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    const auto backdate = [&] {
        // ReadWrite keeps the text just put there, where WriteOnly would empty it. The stamp has
        // to be set after each put, as writing the file moves it to the present.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    put("[Config]\r\nCOM=3\r\n");
    backdate();
    EXPECT_EQ(com(), QStringLiteral("3"));
    // Now the stamp is the same and the size differs, 18 bytes against 17, the reverse of the case
    // above.
    put("[Config]\r\nCOM=12\r\n");
    backdate();
    EXPECT_EQ(com(), QStringLiteral("12"));

    // A write goes onto what the file holds now, not onto an older copy.
    ASSERT_TRUE(IniWriteString(path(), QStringLiteral("Config"), QStringLiteral("Tm"), QStringLiteral("1")));
    // contents() is read in full before put opens and empties the file, so the old text survives
    // with a section added behind the writer's back.
    put(contents() + "[Soft]\r\nUpdate=1\r\n");
    ASSERT_TRUE(IniWriteString(path(), QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("4")));
    EXPECT_EQ(contents(), QByteArray("[Config]\r\nCOM=4\r\nTm=1\r\n[Soft]\r\nUpdate=1\r\n"));

    // With the file gone the read must fall back to the default and not return the 4 it could
    // still remember.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(com(), QStringLiteral("-"));
}

TEST_F(IniFile, AWriteOfTheSameValueLeavesTheFileAlone) {
    put("[Config]\r\nCOM=1\r\n");
    // The stamp is a day old, so even a rewrite with identical bytes would show as a newer time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1).addMSecs(-123);
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The names differ in case and the value in its outer blanks, yet all of it comes down to the
    // line already there, so nothing is written.
    ASSERT_TRUE(
        IniWriteString(path(), QStringLiteral("config"), QStringLiteral("com"), QStringLiteral(" 1 ")));
    EXPECT_EQ(QFileInfo(path()).lastModified(), old);
    // A real change must still go through after the write that was skipped.
    ASSERT_TRUE(IniWriteString(path(), QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("2")));
    EXPECT_EQ(contents(), QByteArray("[Config]\r\nCOM=2\r\n"));
}

// A write whose value the key already holds changes nothing, but only where the line already
// reads as the write makes it; a line that differs in its blanks or stands elsewhere is written.
TEST_F(IniFile, AWriteOfAHeldValueStillMendsItsLine) {
    struct Case {
        const char* what;
        const char* before;
        QList<IniEntry> entries;
        IniBlanks blanks;
        const char* after;
    };
    const QString one = QStringLiteral("1");
    // A key found just in a later section of the same name does not count as held, since reads
    // stop at the first such section; COM=1 is therefore added there. In the last case the first
    // entry matches the file and the second changes it, so a match on one entry must not end the
    // batch. With kept blanks, "COM " and " 1" join around the sign as "COM = 1".
    const Case cases[] = {
        {"held as written",
         "[Config]\r\nCOM=1\r\n",
         {{QStringLiteral("COM"), one}},
         IniBlanks::Trim,
         "[Config]\r\nCOM=1\r\n"},
        {"blanks around the sign",
         "[Config]\r\nCOM = 1\r\n",
         {{QStringLiteral("COM"), one}},
         IniBlanks::Trim,
         "[Config]\r\nCOM=1\r\n"},
        {"kept blanks differ",
         "[Config]\r\nCOM=1\r\n",
         {{QStringLiteral("COM "), QStringLiteral(" 1")}},
         IniBlanks::Keep,
         "[Config]\r\nCOM = 1\r\n"},
        {"only in a later section of the name",
         "[Config]\r\nTm=0\r\n[Soft]\r\n[config]\r\nCOM=1\r\n",
         {{QStringLiteral("COM"), one}},
         IniBlanks::Trim,
         "[Config]\r\nTm=0\r\nCOM=1\r\n[Soft]\r\n[config]\r\nCOM=1\r\n"},
        {"one of two held",
         "[Config]\r\nCOM=1\r\nTm=0\r\n",
         {{QStringLiteral("COM"), one}, {QStringLiteral("Tm"), one}},
         IniBlanks::Trim,
         "[Config]\r\nCOM=1\r\nTm=1\r\n"},
        {"held, then changed in one batch",
         "[Config]\r\nCOM=1\r\n",
         {{QStringLiteral("COM"), one}, {QStringLiteral("com"), QStringLiteral("2")}},
         IniBlanks::Trim,
         "[Config]\r\nCOM=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.before);
        ASSERT_TRUE(IniWriteStrings(path(), QStringLiteral("Config"), c.entries, c.blanks));
        EXPECT_EQ(contents(), QByteArray(c.after));
        // What a read then finds is what the file holds.
        EXPECT_EQ(IniReadValue(path(), QStringLiteral("CONFIG"), c.entries.last().key.trimmed()),
                  c.entries.last().value.trimmed());
    }
}

using Profile = IniFixture;

TEST_F(Profile, ReadsNumbersWithSizeAndDefault) {
    put("[Soft]\r\n"
        "Update=0\r\n"
        "Empty=\r\n"
        "Spaced=   42   \r\n"
        "Four=1234\r\n"
        "Five=12345\r\n"
        "Word=abc\r\n"
        "Half=2.5\r\n"
        "Huge=99999999999\r\n"
        "Neg=-7\r\n");
    struct Case {
        const char* key;
        const char* def;
        int size;
        qint32 expected;
    };
    // Blanks go before the cut: size 5 leaves four characters, and 42 would be lost from "   42
    // " if they were counted first. An empty value, a word or a number too large for 32 bits gives
    // the default, so Huge returns 3. A default that is no number itself gives 0, as "x" does.
    const Case cases[] = {
        {"Update", "1", 5, 0},   {"Absent", "1", 5, 1},  {"Empty", "1", 5, 1},
        {"Spaced", "1", 5, 42},  {"Four", "0", 5, 1234}, {"Five", "0", 5, 1234},  // size - 1 taken
        {"Five", "0", 6, 12345}, {"Word", "7", 8, 7},    {"Word", "x", 8, 0},
        {"Half", "0", 8, 2},     {"Huge", "3", 20, 3},   {"Neg", "0", 8, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProfileNumber(QStringLiteral("Soft"), QString::fromLatin1(c.key),
                                    QString::fromLatin1(c.def), c.size, path()),
                  c.expected)
            << c.key << " size " << c.size;
    }
    // A missing file is no error here; the default comes back as a number.
    EXPECT_EQ(ReadProfileNumber(QStringLiteral("Soft"), QStringLiteral("Update"), QStringLiteral("1"), 5,
                                dir.filePath(QStringLiteral("absent.def"))),
              1);
}

TEST_F(Profile, ReadsTextsWithSizeAndDefault) {
    put("[Setting]\r\nEngFont=  Times New Roman  \r\nLanguage=123456789\r\nEmpty=\r\n");
    struct Case {
        const char* key;
        const char* def;
        int size;
        const char* expected;
    };
    // The default passes through the same steps as a stored text: "136.00000" at size 5 is cut to
    // the four characters "136.", and "  ShowNo " loses its blanks. Size 1 leaves room for no
    // characters at all. Unlike the number read, an empty value stays empty and does not bring in
    // the default.
    const Case cases[] = {
        {"EngFont", "d", 29, "Times New Roman"},
        {"EngFont", "d", 7, "Times"},  // cut to 6, then trimmed
        {"Language", "2", 9, "12345678"},
        {"Empty", "d", 9, ""},
        {"Absent", "  ShowNo ", 14, "ShowNo"},
        {"Absent", "136.00000", 5, "136."},
        {"EngFont", "d", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProfileString(QStringLiteral("Setting"), QString::fromLatin1(c.key),
                                    QString::fromLatin1(c.def), c.size, path()),
                  QString::fromLatin1(c.expected))
            << c.key << " size " << c.size;
    }
}

TEST_F(Profile, WriteThenReadAndSettingsPathIsShared) {
    // SettingsFilePath gives a reference to one shared string, so this assignment changes the path
    // for whatever else reads it in this process.
    SettingsFilePath() = path();
    WriteProfileString(QStringLiteral("Config"), QStringLiteral("COM"), QStringLiteral("12"),
                       SettingsFilePath());
    // Reading through path() and not the shared string proves that the write went to this test's
    // file.
    EXPECT_EQ(
        ReadProfileNumber(QStringLiteral("config"), QStringLiteral("com"), QStringLiteral("1"), 8, path()),
        12);
    ReportError(QStringLiteral("modCommun->OpenCom"));  // records nothing the program sees
    EXPECT_EQ(SettingsFilePath(), path());
    // The shared path outlives the fixture, whose directory is about to be deleted, so it is
    // emptied for the tests that follow. The checks above are EXPECTs, which do not leave the test
    // early, so a failed one still gets here.
    SettingsFilePath().clear();
}

}  // namespace
}  // namespace k6
