/*
 * Gives each test a loaded and active main window, with helpers that create channels and read them
 * back. SetUp redirects settings and port names before it builds the window, and TearDown destroys
 * the window before it undoes them. The helpers work through pane, which is null until SetUp has
 * set it, or read the radio image directly.
 */
#pragma once

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "q4/channels/ChannelEditState.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelRecord.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/shell/ChannelEditor.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/ChannelTestSupport.h"
#include "q4/tests/ScriptedDialogs.h"

namespace q4::test {

// The main window with the channel editor, started offscreen with no serial ports and a
// settings folder of its own (test processes run in parallel).
class CommandsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        // QSettings applies a new path only to objects created afterwards, so this has to come
        // before the window is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        for (int n = 1; n <= 4; ++n)
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
        SetLanguageIndex(0);
        window = std::make_unique<frmMain>();
        editor = InstallChannelEditor(*window);
        pane = editor->pane;
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(window->Load());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The window goes first, while the temporary settings path and the port variables are
        // still in force.
        window.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        for (int n = 1; n <= 4; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
        SetLanguageIndex(0);
    }

    ChannelGridModel& Grid() { return pane->model(); }
    QString Cell(int n, int column) { return Grid().cell(n, column); }

    // Creates channel n with a receive frequency and, when given, a name and an ID code.
    void MakeChannel(int n, const QString& rx, const QString& name = {}, const QString& id = {}) {
        pane->SetCurrentCell(n, kColRxFreq);
        QString text = rx;
        pane->ApplyRxFrequency(text);
        if (!name.isEmpty()) {
            SetChannelName(n, name);
            // The grid gets the name as read back from the channel, so it matches what was kept of
            // it.
            Grid().setCell(n, kColName, GetChannelName(n));
        }
        if (!id.isEmpty()) {
            auto rec = SignalIdBytes(n);
            // The ID "123" becomes 1, 2, 3 and seven 0xFF fillers, followed by its length 3 in
            // byte 10.
            for (int i = 0; i < 10; ++i)
                rec[i] = i < id.size() ? static_cast<uint8_t>(id[i].digitValue()) : 0xFF;
            rec[10] = static_cast<uint8_t>(id.size());
        }
    }

    Bytes NameBytes(int n) {
        const auto* slot = RadioImage().data() + ChannelNameAddress(n);
        return Bytes(slot, slot + kChannelNameSize);
    }

    QTemporaryDir settingsDir;
    ScriptedDialogs dialogs;
    // Members are destroyed in reverse order, so a window that still exists goes before dialogs
    // and settingsDir.
    std::unique_ptr<frmMain> window;
    ChannelEditor* editor = nullptr;
    ChannelGridPane* pane = nullptr;
};

}  // namespace q4::test
