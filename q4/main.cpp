#include <QApplication>

#include "q4/channels/ChannelEditor.h"
#include "q4/shell/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    q4::frmMain window;
    q4::InstallChannelEditor(window);
    window.Load();
    window.show();
    return app.exec();
}
