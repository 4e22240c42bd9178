/*
 * Takes the production folder from the settings file or falls back to a platform default, and
 * derives the test folder from it. The root is looked up on each call and not kept here.
 */
#include "k6/service/ProductionRoot.h"

#include <QDir>
#include <QStandardPaths>

#include "k6/link/Profile.h"

namespace k6 {

namespace {
const QString kRootFolder = QStringLiteral("生产文件");
const QString kTestModeFolder = QStringLiteral("测试模式");
constexpr int kPathBufSize = 1024;

QString defaultRoot() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\") + kRootFolder;
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(kRootFolder);
#endif
}
}  // namespace

QString ProductionRoot() {
    const QString root = ReadProfileString(QStringLiteral("Config"), QStringLiteral("ProductionRoot"),
                                           QString(), kPathBufSize, SettingsFilePath());
    return root.isEmpty() ? defaultRoot() : root;
}

QString TestModeFolder() {
    return QDir(ProductionRoot()).filePath(kTestModeFolder);
}

bool MakeFolder(const QString& path) {
    // An existing folder counts as success; the second test confirms that the path really is a
    // folder.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

}  // namespace k6
