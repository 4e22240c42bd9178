/*
 * Answers four request signals of the main window by building a dialog on the stack and running it
 * modally, so a window starts afresh at each opening. The optional features dialog also reports
 * changes to the main window and the channel panel while it is open.
 */
#include "q4/shell/SignallingWindows.h"

#include "q4/channels/ChannelPanel.h"
#include "q4/platform/Dialogs.h"
#include "q4/shell/ChannelEditor.h"
#include "q4/shell/frmMain.h"
#include "q4/signalling/FrmOpSign.h"
#include "q4/signalling/frmEmbMsg.h"
#include "q4/signalling/frmMemoryMap.h"
#include "q4/signalling/frmRadio.h"

namespace q4 {

void InstallSignallingWindows(frmMain& window, ChannelEditor& editor) {
    QObject::connect(&window, &frmMain::optionalFeaturesRequested, &window, [&window, &editor] {
        FrmOpSign dialog(&window);
        QObject::connect(&dialog, &FrmOpSign::manualMarkChanged, &window, &frmMain::SetManualMark);
        // Going through Panel() builds the panel if need be, so the new length is not lost. The
        // editor is held by reference and must outlive these connections.
        QObject::connect(&dialog, &FrmOpSign::signalIdLengthChanged, &window,
                         [&editor](int length) { editor.Panel()->SetSignalIdMaxLength(length); });
        ShowModal(dialog);
    });
    QObject::connect(&window, &frmMain::fmPresetsRequested, &window, [&window] {
        frmRadio dialog(&window);
        ShowModal(dialog);
    });
    QObject::connect(&window, &frmMain::embeddedMessageRequested, &window, [&window] {
        frmEmbMsg dialog(&window);
        ShowModal(dialog);
    });
    QObject::connect(&window, &frmMain::memoryMapToggleRequested, &window, [&window] {
        frmMemoryMap dialog(&window);
        ShowModal(dialog);
    });
}

}  // namespace q4
