#include <QApplication>

#include "q4/shell/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    q4::frmMain window;
    window.Load();
    window.show();
    return app.exec();
}
