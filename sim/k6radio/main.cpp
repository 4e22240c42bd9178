// A K6 radio on a pseudo-terminal, so the programmer can be tried without a radio.

#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace {
// The handler only sets this flag, since little else is allowed inside a signal handler. The loop
// in main() looks at it at least about every 100 ms and shuts down from ordinary code.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}
}  // namespace

int main() {
    k6::emu::RadioEmulator radio;
    k6::emu::FillPlausibleRadio(radio);
    if (!radio.start()) {
        std::fprintf(stderr, "k6radio: no pseudo-terminal available\n");
        return 1;
    }
    const QByteArray name = radio.slaveName().toLocal8Bit();
    std::printf("K6 radio on %s\n", name.constData());
    std::printf("Point the programmer at it (port 1):  K6_COM1=%s scripts/run k6\n", name.constData());
    std::printf(
        "To let an automatic software update send the carried stand-in software here, put\n"
        "AllowStandInSoft=1 in section [Soft] of the programmer's tovrand.def.\n");
    std::printf("Ctrl-C ends the radio.\n");
    // Output to a pipe or file is buffered in full, so without this flush a script waiting for the
    // device name would see nothing until the program ends.
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!gStop) ::usleep(100'000);
    radio.stop();
    return 0;
}
