#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "k6/channels/ChannelMemory.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/PortChoice.h"
#include "k6/link/Profile.h"
#include "k6/platform/IniFile.h"
#include "k6/service/MemEditorData.h"
#include "k6/service/frmMain.h"
#include "k6/shell/DefaultFiles.h"
#include "k6/shell/ShellState.h"
#include "k6/shell/frmCommun.h"
#include "k6/shell/mdifrmMain.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/pty/PtyPair.h"

namespace k6::test {

// Serial ports for the start-up probe: the listed ones open (pseudo-terminals), all others fail.
class PortsOnly {
public:
    explicit PortsOnly(std::initializer_list<int> usable) {
        for (int n = kPortFirst; n <= kPortLast; ++n) {
            const QByteArray name = "K6_COM" + QByteArray::number(n);
            if (std::find(usable.begin(), usable.end(), n) != usable.end()) {
                ptys_.push_back(std::make_unique<sim::PtyPair>());
                qputenv(name, ptys_.back()->slaveName().toLocal8Bit());
            } else {
                qputenv(name, "/nonexistent/k6-port");
            }
        }
    }
    ~PortsOnly() {
        for (int n = kPortFirst; n <= kPortLast; ++n) qunsetenv("K6_COM" + QByteArray::number(n));
    }

private:
    std::vector<std::unique_ptr<sim::PtyPair>> ptys_;
};

// A program folder of its own (settings file, template, data folder) and the shell's
// program-wide state back at its start.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder() = dir.path();
        SettingsFilePath() = ProgramFile(kSettingsFileName);
    }
    void TearDown() override {
        window.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAboutSoft")) delete w;
        State().reset();
    }

    void settings(const QByteArray& text) {
        QFile f(SettingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString setting(const QString& section, const QString& key) {
        return IniReadValue(SettingsFilePath(), section, key).value_or(QStringLiteral("<absent>"));
    }
    void writeTemplate() { ASSERT_TRUE(WriteDefaultDataFiles(dir.path())); }
    // The usual start: past the first run, in English, with the shipped data files in place.
    void startEnglishWithTemplate() {
        settings("[Setting]\r\nFirRun=0\r\nLanguage=3\r\n");
        writeTemplate();
        startMainWindow();
    }

    // The main window after the timed start-up, in the language of the settings file.
    mdifrmMain& startMainWindow(int language = kLangEnglish) {
        CurrentLanguage() = language;
        InitSoftFaceTexts();
        window = std::make_unique<mdifrmMain>();
        QObject::connect(window.get(), &mdifrmMain::restartWanted, [this] { ++restarts; });
        window->CheckLanguageItem(CurrentLanguage());
        window->SoftInit(nullptr);
        return *window;
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    PortsOnly noPorts{};
    std::unique_ptr<mdifrmMain> window;
    int restarts = 0;
};

}  // namespace k6::test
