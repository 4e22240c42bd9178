// Writes the stand-in radio software as an Intel-HEX file (CR LF line ends).
//
//   k6softgen OUTPUT.hex

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

#include "tools/k6softgen/StandInSoft.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: k6softgen OUTPUT.hex\n");
        return 2;
    }
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    out.write(k6tools::MakeStandInSoftLines().join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    return out.commit() ? 0 : 1;
}
