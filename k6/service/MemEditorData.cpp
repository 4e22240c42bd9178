#include "k6/service/MemEditorData.h"

namespace k6 {

MemEditorLimits& EditorLimits() {
    static MemEditorLimits limits;
    return limits;
}

MemEditorState& EditorState() {
    static MemEditorState state;
    return state;
}

void ResetEditorState() {
    EditorState() = MemEditorState{};
}

void RunShowAdjData() {
    if (AdjDataView* view = EditorState().adjDataView) view->ShowAdjData();
}

FrmMainLoadHooks& FrmMainHooks() {
    static FrmMainLoadHooks hooks;
    return hooks;
}

}  // namespace k6
