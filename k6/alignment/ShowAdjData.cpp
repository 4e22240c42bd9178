/*
 * Reloads the alignment controls from the image after a data file read or at the memory editor's
 * request. Both reach ShowAdjData through one AdjDataReload object. It runs the installed window
 * step and then the parameter page's, with the filling flag set around the two.
 */
#include "k6/alignment/ShowAdjData.h"

#include "k6/alignment/AdjMoreState.h"
#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/link/DatFile.h"
#include "k6/link/LinkState.h"
#include "k6/service/MemEditorData.h"
#include "k6/state/ProgramState.h"

namespace k6 {
namespace {

struct AlignmentLoadSteps {
    AlignmentWindowLoad* load = nullptr;
};

AlignmentWindowLoad*& AlignmentSteps() {
    return State().part<AlignmentLoadSteps>().load;
}

class AdjDataReload : public AdjDataView, public DatFileReadListener {
public:
    void ShowAdjData() override { k6::ShowAdjData(); }
    void DatFileRead() override { k6::ShowAdjData(); }
};

}  // namespace

void SetAlignmentWindowLoad(AlignmentWindowLoad* load) {
    AlignmentSteps() = load;
}

void ShowAdjData() {
    if (!Link().TmEnabled) return;
    frmAdjMore& page = AdjMoreWindow();
    AdjMoreData().AdjMoreFilling = -1;
    // Null until a window step is installed.
    if (AlignmentSteps()) AlignmentSteps()->LoadAlignmentWindow();
    page.ShowAdjMoreData();
    AdjMoreData().AdjMoreFilling = 0;
}

void InstallShowAdjData() {
    // Static, because the editor state keeps its address.
    static AdjDataReload reload;
    SetDatFileReadListener(&reload);
    EditorState().adjDataView = &reload;
    InstallAdjModeLoadSteps();
}

}  // namespace k6
