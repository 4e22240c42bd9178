/*
 * Keeps the editor's limits, state and installed services as parts of the program state, so what
 * one caller sets through these functions the next one reads.
 */
#include "k6/service/MemEditorData.h"
#include "k6/state/ProgramState.h"

namespace k6 {

MemEditorLimits& EditorLimits() {
    return State().part<MemEditorLimits>();
}

MemEditorState& EditorState() {
    return State().part<MemEditorState>();
}

void ResetEditorState() {
    // This clears adjDataView too, so RunShowAdjData() does nothing until a view is installed
    // again.
    EditorState() = MemEditorState{};
}

void RunShowAdjData() {
    if (AdjDataView* view = EditorState().adjDataView) view->ShowAdjData();
}

namespace {
// A struct of its own gives the pointer a distinct type to be looked up by.
struct InstalledServices {
    EditorLoadServices* services = nullptr;
};
}  // namespace

void SetEditorLoadServices(EditorLoadServices* services) {
    State().part<InstalledServices>().services = services;
}

EditorLoadServices* InstalledEditorLoadServices() {
    return State().part<InstalledServices>().services;
}

}  // namespace k6
