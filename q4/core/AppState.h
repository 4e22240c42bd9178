#pragma once

#include <QString>

#include <cstdint>

namespace q4 {

// Program-wide state of the main window's start-up that other windows read.
int16_t& DebugMode();      // 0, or -1 while transfers log their bytes
uint8_t& ComPortNumber();  // 1-4, the port the clone transfer uses

// Path of the current data file, or kUntitled while the image has no file yet.
inline const QString kUntitled = QStringLiteral("Untitled");
QString& DataFileName();
// The program's folder with exactly one trailing separator.
QString& AppFolder();
// "Q4 [File Name: <name>]": the file name alone, or "Untitled".
QString BuildCaption();
// Help file named at start-up: AppFolder + "Q4Help_e.chm".
QString& HelpFile();

// The registry of the program: organisation "Velmark", application "Q4".
constexpr const char* kSettingsOrganisation = "Velmark";
constexpr const char* kSettingsApplication = "Q4";
constexpr const char* kLanguageValueName = "Language";

}  // namespace q4
