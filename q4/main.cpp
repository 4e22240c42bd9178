/*
 * Creates the main window, attaches the channel editor and then the signalling windows that need
 * it, and runs the event loop.
 */
#include <QApplication>

#include "q4/shell/ChannelEditor.h"
#include "q4/shell/SignallingWindows.h"
#include "q4/shell/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    q4::frmMain window;
    q4::ChannelEditor* editor = q4::InstallChannelEditor(window);
    q4::InstallSignallingWindows(window, *editor);
    window.Load();
    window.show();
    return app.exec();
}
