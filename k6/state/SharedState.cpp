/*
 * Keeps the program folder and the shell values as parts of the state object, so one reset of that
 * object clears both.
 */
#include "k6/state/SharedState.h"

#include <QCoreApplication>
#include <QDir>

#include "k6/state/ProgramState.h"

namespace k6 {

namespace {
struct ProgramFolderValue {
    QString folder;
};
}  // namespace

QString& ProgramFolder() {
    QString& folder = State().part<ProgramFolderValue>().folder;
    // Empty on first use and after a state reset.
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    return folder;
}

QString ProgramFile(const QString& name) {
    return QDir(ProgramFolder()).filePath(name);
}

ShellState& Shell() {
    return State().part<ShellState>();
}

void ResetShellState() {
    Shell() = ShellState{};
}

}  // namespace k6
