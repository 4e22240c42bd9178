#pragma once

#include <cstdint>
#include <functional>

#include "q4/shell/frmMain.h"

namespace q4::test {

// Stands in for the channel editor in tests of the main window alone: each step runs the
// function a test sets, or nothing.
struct StubPanes : MainWindowPanes {
    std::function<void()> commitPendingEdit;
    std::function<void()> setupChannelGrid;
    std::function<void()> setupChannelPanel;
    std::function<void()> applyLanguage;
    std::function<void()> refreshChannelGrid;
    std::function<void()> clearChannelGrid;
    std::function<void()> modelChanged;
    std::function<void(uint8_t)> modelButtonReleased;

    void CommitPendingEdit() override { Run(commitPendingEdit); }
    void SetupChannelGrid() override { Run(setupChannelGrid); }
    void SetupChannelPanel() override { Run(setupChannelPanel); }
    void ApplyLanguage() override { Run(applyLanguage); }
    void RefreshChannelGrid() override { Run(refreshChannelGrid); }
    void ClearChannelGrid() override { Run(clearChannelGrid); }
    void ModelChanged() override { Run(modelChanged); }
    void ModelButtonReleased(uint8_t previous) override {
        if (modelButtonReleased) modelButtonReleased(previous);
    }

private:
    static void Run(const std::function<void()>& step) {
        if (step) step();
    }
};

}  // namespace q4::test
