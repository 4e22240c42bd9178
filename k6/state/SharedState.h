#pragma once

#include <QString>

namespace k6 {

// The program folder: settings file, template, factory defaults, data folder, pictures and help
// files live here. The executable's folder unless a test points it elsewhere.
QString& ProgramFolder();
QString ProgramFile(const QString& name);

// Files of the program folder.
inline const QString kSettingsFileName = QStringLiteral("tovrand.def");
inline const QString kTemplateFileName = QStringLiteral("marvoqt.def");
inline const QString kDefRadioSetFileName = QStringLiteral("DefRadioSet.def");
inline const QString kDataFolderName = QStringLiteral("Data");
inline const QString kDefaultDatFileName = QStringLiteral("Untitled.NDat");

// Interface-lock states as [Setting] ChannelLock stores them.
inline const QString kShowLock = QStringLiteral("ShowLock");
inline const QString kShowNo = QStringLiteral("ShowNo");

// Program-wide values of the shell, set at start-up and by its commands.
struct ShellState {
    QString UiFontName;  // caption font of the current language
    QString ChLockState = kShowNo;
    QString CurrentFilePath;         // the current data file, status panel 3
    QString DefaultFilePath;         // <program folder>/Data/Untitled.NDat
    int MsgBoxAnswer = 0;            // 6 Yes, 7 No: the last New or Save question
    bool ExitWithoutPrompt = false;  // the language switch closes without the exit question
    int AppClosing = 0;              // 1 once the exit is confirmed; the channel window may close then
    int LockBlinkPhase = 0;
};
ShellState& Shell();
// Back to the state at start; for tests.
void ResetShellState();

constexpr int kMsgYes = 6;
constexpr int kMsgNo = 7;

}  // namespace k6
