#include "q4/core/AppState.h"

#include <algorithm>

namespace q4 {

int16_t& DebugMode() {
    static int16_t mode = 0;
    return mode;
}

uint8_t& ComPortNumber() {
    static uint8_t port = 1;
    return port;
}

QString& DataFileName() {
    static QString name = kUntitled;
    return name;
}

QString& AppFolder() {
    static QString folder;
    return folder;
}

QString& HelpFile() {
    static QString file;
    return file;
}

QString BuildCaption() {
    const QString& path = DataFileName();
    QString name = path;
    if (path != kUntitled) {
        // Either separator: paths typed on Windows use '\', Qt's own use '/'.
        const qsizetype cut =
            std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        name = path.mid(cut + 1);
    }
    return QStringLiteral("Q4 [File Name: %1]").arg(name);
}

}  // namespace q4
