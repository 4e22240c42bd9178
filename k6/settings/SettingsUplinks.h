#pragma once

#include <QString>

namespace k6 {

// What the settings pages need from the floors above them: the shell's Open command and
// program folder, and the factory path (access prompt, alignment window). The upper floors
// install an implementation; tests install their own to answer.
class SettingsUplinks {
public:
    virtual ~SettingsUplinks() = default;
    // Loads a data file, refreshes every view and makes it the current file; on failure the
    // shell reports it and changes nothing.
    virtual void OpenFile(const QString& path) = 0;
    // A file of the program folder.
    virtual QString ProgramFile(const QString& name) = 0;
    // Shows the access prompt modally and returns what was typed ("" for nothing).
    virtual QString PromptAccessCode() = 0;
    // The installation's factory access code.
    virtual QString FactoryCode() = 0;
    // Shows the alignment window without blocking.
    virtual void ShowAlignmentWindow() = 0;
};

// Installs the implementation (not owned); nullptr removes it, and the buttons that need it
// then do nothing.
void SetSettingsUplinks(SettingsUplinks* uplinks);
SettingsUplinks* Uplinks();

}  // namespace k6
