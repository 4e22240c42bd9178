/*
 * Hands out references into the shared program state, so assigning through an accessor changes it
 * for every reader, and builds the window caption.
 */
#include "q4/core/AppState.h"

#include "q4/core/ProgramState.h"

#include <algorithm>

namespace q4 {

int16_t& DebugMode() {
    return State().debugMode;
}

uint8_t& ComPortNumber() {
    return State().comPortNumber;
}

QString& DataFileName() {
    return State().dataFileName;
}

QString& AppFolder() {
    return State().appFolder;
}

QString& HelpFile() {
    return State().helpFile;
}

QString BuildCaption() {
    const QString& path = DataFileName();
    QString name = path;
    if (path != kUntitled) {
        // Either separator: paths typed on Windows use '\', Qt's own use '/'.
        const qsizetype cut =
            std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        // Without a separator cut is -1, so mid(0) keeps the whole name.
        name = path.mid(cut + 1);
    }
    return QStringLiteral("Q4 [File Name: %1]").arg(name);
}

}  // namespace q4
