#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "k6/channels/frmChMem.h"
#include "k6/link/Images.h"
#include "k6/link/Profile.h"
#include "k6/settings/SettingsPages.h"
#include "k6/settings/SettingsState.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/texts/SoftFaceText.h"

namespace k6::test {

// The channel window as start-up builds it, shown offscreen: the shipped settings file, the
// texts of language(), the window loaded and its channel page set up. A suite adds what its
// tests start from through the hooks.
class ChannelWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        beforeWindow();
        SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(K6_SHIPPED_SETTINGS), SettingsFilePath()));
        QFile(SettingsFilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        CurrentLanguage() = language();
        InitSoftFaceTexts();
        w = std::make_unique<frmChMem>();
        windowLoaded();
        w->InitChMem();
        dataLoaded();
        w->resize(1300, 900);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        w.reset();
        State().reset();
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
    }

    virtual int language() const { return kLangEnglish; }
    // Program state the window's build reads, set before the window exists.
    virtual void beforeWindow() {}
    // What the window's load builds beside the channel page.
    virtual void windowLoaded() {}
    // The image the tests start from, once the channel page is set up and before the window shows.
    virtual void dataLoaded() {}

public:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmChMem> w;
};

// The channel window with its settings pages, built at the window's load as start-up builds them.
class SettingsWindowFixture : public ChannelWindowFixture {
protected:
    void SetUp() override {
        SettingsData().reset();
        ChannelWindowFixture::SetUp();
    }
    void TearDown() override {
        ChannelWindowFixture::TearDown();
        SettingsData().reset();
    }
    void windowLoaded() override { pages = new SettingsPages(*w); }

public:
    static uint8_t& at(int addr) { return FlashImage()[static_cast<std::size_t>(addr)]; }
    // Loads the pages, then returns what the image is now.
    FlashBytes load() {
        pages->InitOpt();
        return FlashImage();
    }

    SettingsPages* pages = nullptr;
};

}  // namespace k6::test
