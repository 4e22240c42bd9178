/*
 * Runs the script scripts/check-layers through bash and checks its exit code and output. One test
 * runs it on this source tree, which must pass; the other plants small trees in temporary folders,
 * one per case, so that a broken rule can be shown without touching the real sources. Plant must
 * fill a folder before RunCheck looks at it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct CheckRun {
    // Stays -1 when the script gave no result, a value no case expects, so that run cannot pass
    // for an accepted or a refused tree.
    int exitCode = -1;
    QString output;
};

CheckRun RunCheck(const QString& program, const QString& root) {
    QProcess p;
    // readAll() reads standard output, so merging brings error messages into the text the tests
    // search and print.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(K6_SOURCE_ROOT "/scripts/check-layers"), program, root});
    // False after 60 seconds or when bash cannot start; the empty result then carries -1 and no
    // output.
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A tree of files, each "path" with one include line (or none).
void Plant(const QString& root, const std::vector<std::pair<QString, QString>>& files) {
    for (const auto& [path, include] : files) {
        const QString full = QDir(root).filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The include is the first line of its file, which is why the reports expected below say
        // ":1".
        if (!include.isEmpty()) f.write("#include \"" + include.toUtf8() + "\"\n");
    }
}

TEST(LayersCheck, ThisTreeIncludesOnlyDownward) {
    const CheckRun run = RunCheck(QStringLiteral("k6"), QStringLiteral(K6_SOURCE_ROOT));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(LayersCheck, PlantedTrees) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> files;
        int exitCode;
        const char* reported;  // a text the output names, or empty
    };
    const std::vector<Case> cases = {
        {"downward and same floor pass",
         {{"k6/shell/a.cpp", "k6/link/b.h"},
          {"k6/link/b.h", "k6/texts/c.h"},
          {"k6/service/d.cpp", "k6/alignment/e.h"},
          {"k6/alignment/e.h", ""},
          {"k6/texts/c.h", "QString"}},
         0,
         ""},
        {"the link reaching a window above it fails",
         {{"k6/link/b.cpp", "k6/shell/mdifrmMain.h"}, {"k6/shell/mdifrmMain.h", ""}},
         1,
         "k6/link/b.cpp:1: includes k6/shell/mdifrmMain.h"},
        {"channels reaching settings fails",
         {{"k6/channels/x.h", "k6/settings/y.h"}, {"k6/settings/y.h", ""}},
         1,
         "k6/channels/x.h:1"},
        {"a folder with no floor fails", {{"k6/gadgets/g.cpp", "k6/link/b.h"}}, 1, "k6/gadgets"},
        {"tests may include anything",
         {{"k6/tests/t.cpp", "k6/shell/mdifrmMain.h"}, {"k6/platform/p.h", ""}},
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Plant(dir.path(), c.files);
        const CheckRun run = RunCheck(QStringLiteral("k6"), dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        // An empty text means only the exit code counts.
        if (*c.reported) {
            EXPECT_TRUE(run.output.contains(QLatin1String(c.reported))) << run.output.toStdString();
        }
    }
}

}  // namespace
