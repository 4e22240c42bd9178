/*
 * Converts an Intel-HEX file into the text of one or two routines and works out the converter's
 * input and output paths. ConvertSoftFile reads the lines, checks them into a scratch image, takes
 * the identity from that image and the ID line, and writes only after the code has proved to have
 * a model name. A result can therefore carry both an identity and an error.
 */
#include "k6/service/SoftConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/platform/IniFile.h"
#include "k6/service/CarriedSoft.h"
#include "k6/service/IntelHex.h"
#include "k6/state/SharedState.h"

namespace k6 {
namespace {

const QString kSection = QStringLiteral("SoftConvert");
// Line indexes count from 0, so reading up to this line takes one line more than the number says.
constexpr int kIdSearchLastLine = 5000;
constexpr int kFirstRoutineLastLine = 2000;
constexpr int kVersionAddr = 0x1C20;  // BCD
constexpr int kDayAddr = 0x1C22;
constexpr int kCodeAddr = 0x1C24;

int FromBcd(uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// Index of the end record; the lines before it have passed the checks, so it is the first
// line of type 01.
qsizetype EndLineIndex(const QStringList& lines) {
    // After the colon come two digits of length and four of address, so the record type stands at
    // characters 7 and 8, as in ":00000001FF".
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].mid(7, 2) == QLatin1String("01")) return i;
    return lines.size() - 1;
}

QList<IniEntry> RoutineEntries(const QStringList& lines, qsizetype endLine, const SoftIdentity& id,
                               const QString& model) {
    const auto routine = [&](const char* part) {
        // The four-argument form fills all places in one pass, so a percent sign inside the model
        // name is not taken for a place marker.
        return IniEntry{QStringLiteral("Function FlashSoft_%1_%2_%3H_%4()")
                            .arg(model, id.code, id.version, QLatin1String(part)),
                        QStringLiteral("###")};
    };
    QList<IniEntry> entries;
    // There are endLine + 1 lines and at most four entries that open or close a routine.
    entries.reserve(endLine + 5);
    entries << routine("1000");
    for (qsizetype i = 0; i <= endLine; ++i) {
        if (i == kFirstRoutineLastLine + 1) entries << routine("1001");
        entries << IniEntry{QStringLiteral("gstrFlashSoft(%1, %2, %3) ").arg(id.code, id.version).arg(i),
                            QStringLiteral(" \"%1\"").arg(lines[i])};
        if (i == kFirstRoutineLastLine)
            entries << IniEntry{QStringLiteral("End Function"), QStringLiteral("###")};
    }
    entries << IniEntry{QStringLiteral("End Function###"), QStringLiteral("###")};
    return entries;
}

}  // namespace

SoftConvertResult ConvertSoftFile(const QString& hexPath, const QString& outPath) {
    SoftConvertResult result;
    // The searches reach no further than the software ID line's; nothing beyond is read.
    const std::optional<QStringList> read = ReadHexLines(hexPath, kIdSearchLastLine + 1);
    if (!read) {
        result.error = QStringLiteral("无法读取文件: %1").arg(QDir::toNativeSeparators(hexPath));
        return result;
    }
    const QStringList& lines = *read;

    // A scratch image of its own, so that converting never touches FlashImage.
    FlashBytes ConvertImage;
    // Addresses that the file does not cover keep this byte, so the identity reads below have a
    // defined value.
    ConvertImage.fill(kHexFillByte);
    const HexCheck check = StageHexLines(lines, ImageView(ConvertImage), kFlashSize - 1);
    if (!check.ok()) {
        result.error = HexFaultText(check);
        return result;
    }
    const std::optional<QString> special = SoftIdLineText(lines, kIdSearchLastLine);
    if (!special) {
        result.error = QStringLiteral("文件中没有软件特征行 %1").arg(kSoftIdLineHead);
        return result;
    }
    SoftIdentity id;
    id.special = *special;
    id.version = QString::number(FromBcd(ConvertImage[kVersionAddr]));
    // Day and code are plain binary, unlike the BCD version: a byte 0x15 gives "21" here but would
    // give "15" as a version.
    id.day = QString::number(ConvertImage[kDayAddr]);
    id.code = QString::number(ConvertImage[kCodeAddr]);
    result.identity = id;

    const int code = ConvertImage[kCodeAddr];
    const QString model = SoftVersionTable(code, kSoftModelRow);
    if (!IsSoftCode(code) || model.isEmpty()) {
        result.error = QStringLiteral("软件代号 %1 没有机型名称").arg(code);
        return result;
    }

    const QFileInfo out(outPath);
    // The folder has to exist before the file is written; if it cannot be made, no write is tried.
    if (!QDir().mkpath(out.absolutePath()) ||
        !IniWriteStrings(outPath, kSection, RoutineEntries(lines, EndLineIndex(lines), id, model),
                         IniBlanks::Keep)) {
        result.error = QStringLiteral("无法写入文件: %1").arg(QDir::toNativeSeparators(outPath));
    }
    return result;
}

QStringList ResolveSoftConvertFiles(const QStringList& configured, const QString& programFolder) {
    // Comes before the loop, whose ":/soft/" lookups need the resources to be registered.
    InitCarriedSoftResources();
    QStringList files;
    for (const QString& name : configured) {
        if (!QDir::isRelativePath(name)) {
            files << QDir::toNativeSeparators(name);
            continue;
        }
        const QString beside = QDir(programFolder).filePath(name);
        const QString resource = QStringLiteral(":/soft/") + name;
        // A file beside the program wins over a resource of the same name. When neither exists the
        // path beside the program is still listed, so converting it reports that path as
        // unreadable. Resource paths keep their forward slashes, which Qt requires.
        files << (QFileInfo::exists(beside) || !QFileInfo::exists(resource) ? QDir::toNativeSeparators(beside)
                                                                            : resource);
    }
    return files;
}

QStringList SoftConvertFiles() {
    QStringList configured;
#ifdef K6_SOFT_CONVERT_FILES
    configured = QString::fromUtf8(K6_SOFT_CONVERT_FILES).split(QLatin1Char('|'), Qt::SkipEmptyParts);
#endif
    return ResolveSoftConvertFiles(configured, ProgramFolder());
}

QString SoftConvertSavePath() {
#ifdef Q_OS_WIN
    const QString fallback = QStringLiteral("X:\\其它\\SoftConvert.txt");
#else
    const QString fallback = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("其它/SoftConvert.txt"));
#endif
    return ReadProfileString(QStringLiteral("Soft"), QStringLiteral("ConvertSavePath"), fallback, 1024,
                             SettingsFilePath());
}

}  // namespace k6
