/*
 * Reads the channel table's definition from the [ChInfo] section of a settings file and checks it,
 * first on files written by the tests and then on the shipped one. Keys are numbers counted from a
 * base that depends on the language, 3000 for language 2 and 5000 for language 3. From that base,
 * +0 is the row count, +2 the column count, +3 the captions and +100 onwards the widths. The
 * descriptor rows of column c start at +150 + 50 * c, so column 2 of language 2 starts at 3250.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "k6/channels/ChInfoDef.h"
#include "k6/link/Profile.h"

namespace k6 {
namespace {

class ChannelsChInfo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, which therefore has to be declared first.
    QString file = dir.filePath(QStringLiteral("tovrand.def"));

    void write(const QByteArray& text) {
        // Opening for writing truncates, so each call replaces the whole definition. The file is
        // closed when f goes out of scope, before the test reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(ChannelsChInfo, MissingSectionGivesTheKeyDefaults) {
    const ChInfoDefinition d = ReadChInfoFrom(file, 3);
    EXPECT_EQ(d.rowCount, 16);
    EXPECT_EQ(d.rowHeight, 240);
    EXPECT_EQ(d.colCount, 9);
    // One more than the column count, because column 0 has a caption and a width as well.
    EXPECT_EQ(d.captions().size(), 10);
    EXPECT_EQ(d.colWidths[9], 1000);
    // Column 1 reads "0" for 50 rows and never meets its end marker: reading stops there.
    EXPECT_EQ(d.descriptor(1, 49), "0");
    EXPECT_EQ(d.descriptor(2, 0), "");
}

TEST_F(ChannelsChInfo, CountsAreClampedToTheChannelAreaAndTable) {
    struct Case {
        const char* rows;
        const char* cols;
        int wantRows, wantCols;
    };
    // Numbers outside the range are pulled to its nearer end, while text that is no number gives
    // the key's default, 9 columns for "x".
    const Case cases[] = {
        {"300", "25", 256, 20}, {"-4", "-1", 0, 0}, {"256", "20", 256, 20}, {"12345", "x", 256, 9}};
    for (const Case& c : cases) {
        write(QByteArray("[ChInfo]\n5000=") + c.rows + "\n5002=" + c.cols + "\n");
        const ChInfoDefinition d = ReadChInfoFrom(file, 3);
        EXPECT_EQ(d.rowCount, c.wantRows) << c.rows;
        EXPECT_EQ(d.colCount, c.wantCols) << c.cols;
    }
}

TEST_F(ChannelsChInfo, DescriptorsEndAtTheMarkerAndLanguagePicksTheBase) {
    write(
        "[ChInfo]\n"
        "3000=20\n3002=2\n3003=^CH|<RX|TX;ignored\n3100=600\n3101=1200\n"
        "3200=RxFre\n3201=0\n3202=0\n3203=*EndOfThisItem*\n"
        "3250=Low|High\n3251=2\n3252=1\n3253=Low\n3254=High\n3255=*EndOfThisItem*\n"
        "5000=99\n");
    const ChInfoDefinition d = ReadChInfoFrom(file, 2);
    EXPECT_EQ(d.rowCount, 20);
    EXPECT_EQ(d.colCount, 2);
    // The leading ^ and < are stripped from the captions, and everything from the semicolon on is
    // dropped.
    EXPECT_EQ(d.captions(), (QStringList{"CH", "RX", "TX"}));
    EXPECT_EQ(d.colWidths[0], 600);
    EXPECT_EQ(d.key(1), "RxFre");
    EXPECT_EQ(d.descriptor(1, 3), "");
    // Row 0 is the key, row 1 the number of choices, row 2 the default, and the choice texts start
    // at row 3. The end marker itself reads as an empty descriptor.
    EXPECT_EQ(d.key(2), "Low|High");
    EXPECT_EQ(d.choiceCount(2), 2);
    EXPECT_EQ(d.defaultValue(2), 1);
    EXPECT_EQ(d.descriptor(2, 4), "High");
    EXPECT_EQ(ChInfoBase(0), 5000);
    EXPECT_EQ(ReadChInfoFrom(file, 7).rowCount, 99);
}

TEST_F(ChannelsChInfo, NonIntegerDefaultCountsAsZeroForInvalidChannels) {
    QByteArray text = "[ChInfo]\n5002=6\n";
    // These columns need their end markers: a column without one stops the reading, and columns 5
    // and 6 would never be reached.
    for (int i = 1; i <= 4; ++i)  // columns 1-4: three rows each
        text += QByteArray::number(5150 + 50 * i) + "=0\n" + QByteArray::number(5153 + 50 * i) +
                "=*EndOfThisItem*\n";
    text +=
        "5400=*EndOfThisItem*\n"  // column 5 has no rows at all
        "5450=a|b\n5451=2\n5452=x\n5453=*EndOfThisItem*\n";
    write(text);
    const ChInfoDefinition d = ReadChInfoFrom(file, 3);
    const auto defaults = d.optionDefaults();
    EXPECT_EQ(defaults[5], 0);
    EXPECT_EQ(defaults[6], 0);
    EXPECT_EQ(d.key(6), "a|b");
}

// Garbage definitions: the reader keeps every count and descriptor inside its bounds.
TEST_F(ChannelsChInfo, RandomDefinitionsStayInBounds) {
    // A fixed seed, so a failing definition comes up again on the next run.
    QRandomGenerator rng(7);
    const char* values[] = {"-99999",          "0",   "1",  "17", "256", "257", "4096", "abc", "",
                            "*EndOfThisItem*", "3.5", "|||"};
    for (int round = 0; round < 20; ++round) {
        QByteArray text = "[ChInfo]\n";
        // Keys run from 5000 to 6299, which covers the counts, the widths and the descriptor rows
        // up to column 20. The same key may occur more than once.
        for (int n = 0; n < 400; ++n)
            text += QByteArray::number(5000 + static_cast<int>(rng.bounded(1300))) + "=" +
                    values[rng.bounded(static_cast<quint32>(std::size(values)))] + "\n";
        write(text);
        const ChInfoDefinition d = ReadChInfoFrom(file, 3);
        ASSERT_GE(d.rowCount, 0);
        ASSERT_LE(d.rowCount, kChannelCount);
        ASSERT_GE(d.colCount, 0);
        ASSERT_LE(d.colCount, kChTableLastCol);
        for (int i = 0; i <= d.colCount; ++i) ASSERT_GE(d.colWidths[static_cast<std::size_t>(i)], 0);
    }
}

QString shippedPath() {
    return QStringLiteral(K6_SHIPPED_SETTINGS);
}

// The shipped definition must serve the whole record in each language.
TEST(ChannelsShippedSettings, DefinitionFitsTheRecordInEveryLanguage) {
    ASSERT_TRUE(QFile::exists(shippedPath()));
    for (int language : {1, 2, 3}) {
        SCOPED_TRACE(language);
        const ChInfoDefinition d = ReadChInfoFrom(shippedPath(), language);
        EXPECT_EQ(d.rowCount, 256);
        EXPECT_EQ(d.colCount, 18);
        EXPECT_EQ(d.captions().size(), 19);
        EXPECT_EQ(d.key(1), kKeyRxFre);
        EXPECT_EQ(d.key(2), kKeyTxFre);
        EXPECT_EQ(d.key(3), kKeyToneDec);
        EXPECT_EQ(d.key(4), kKeyToneEnc);
        EXPECT_EQ(d.key(11), kKeyName);
        EXPECT_EQ(d.defaultValue(11), 0);
        for (const OptionField& f : kOptionFields) {
            SCOPED_TRACE(f.column);
            // The number of values the field can hold in the record; more choices than that could
            // not be stored.
            const int values = f.maxValue + 1;
            const auto count = d.choiceCount(f.column);
            const auto def = d.defaultValue(f.column);
            // Checked with ASSERT because both optionals are dereferenced below.
            ASSERT_TRUE(count && def);
            EXPECT_GE(*count, 2);
            EXPECT_LE(*count, values);
            EXPECT_GE(*def, 0);
            EXPECT_LT(*def, *count);
            QStringList texts;
            for (int v = 0; v < *count; ++v) texts << d.descriptor(f.column, kChInfoDescRowFirstText + v);
            EXPECT_EQ(d.key(f.column), texts.join(u'|'));
            // An option column whose key equalled that of a fixed column could not be told apart
            // from it.
            EXPECT_FALSE(IsFixedColumnKey(d.key(f.column)));
        }
    }
}

// Depends on the build having copied the settings file next to the test program; the copy must
// match byte for byte.
TEST(ChannelsShippedSettings, BuildPutsTheFileBesideTheProgram) {
    QFile built(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovrand.def")));
    QFile source(shippedPath());
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), source.readAll());
    EXPECT_EQ(ReadProfileString("Setting", "FreBandFre3", "", 15, shippedPath()), "470.00000");
    EXPECT_EQ(ReadProfileString("Setting", "FirRun", "", 3, shippedPath()), "1");
}

}  // namespace
}  // namespace k6
