#include "q4/shell/SignallingWindows.h"

#include "q4/channels/ChannelEditor.h"
#include "q4/channels/ChannelPanel.h"
#include "q4/platform/Dialogs.h"
#include "q4/shell/frmMain.h"
#include "q4/signalling/FrmOpSign.h"

namespace q4 {

void InstallSignallingWindows(frmMain& window, ChannelEditor& editor) {
    window.hooks.showOptionalFeatures = [&window, &editor] {
        FrmOpSign dialog(&window);
        QObject::connect(&dialog, &FrmOpSign::manualMarkChanged, &window, &frmMain::SetManualMark);
        QObject::connect(&dialog, &FrmOpSign::signalIdLengthChanged, editor.panel,
                         &ChannelPanel::SetSignalIdMaxLength);
        ShowModal(dialog);
    };
}

}  // namespace q4
