#pragma once

#include <QLocale>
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

// ---- Start-up settings ([Setting] and [Config] of the settings file).

// Language number of a system locale: Chinese (Taiwan) 2, Chinese (China) 1, any other 3.
int LanguageForLocale(const QLocale& locale);

// [Setting] FirRun as the start-up window's first step reads it: 2 when the key is absent,
// the stored number otherwise; a present value that is no number counts as 1 (a start that
// settles the language), so a damaged key never ends the program.
int ReadFirstRunMarker();

// The first-run steps. Returns false when the program is to end now (the marker was absent
// or 2; it is written 1). Otherwise settles the language (GetSysLang) and returns true.
bool HandleFirstRun(const QLocale& systemLocale);
// GetSysLang: when [Setting] FirRun is not 0, writes FirRun 0 and Language from the locale.
void GetSysLang(const QLocale& systemLocale);

// [Setting] Language into CurrentLanguage(): any value but 1, 2 or 3 becomes 3 (the file keeps it).
void ReadCurrentLanguage();

// UiFontName from [Setting] ChsFont (language 1) or EngFont.
void ReadUiFontName();

// [Config] COM as a port number; a value outside 1..16 becomes 1.
int ReadConfigPort();

// [Setting] ChannelLock: true only for exactly "ShowLock".
bool ReadChannelLock();

}  // namespace k6
