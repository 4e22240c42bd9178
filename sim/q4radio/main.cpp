// A Q4 radio on a pseudo-terminal, for trying the program without a radio.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "sim/q4radio/Q4Radio.h"

namespace {

// The handler only sets this flag and main's wait loop polls it, because very little else is
// permitted inside a signal handler; the actual shutdown runs in main.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}

void Usage(const char* program) {
    std::printf(
        "usage: %s [--model 0|1|2] [--unpaced] [--handshake TEXT]\n"
        "  --model      model character of the radio (0 simple, 1 DTMF, 2 2-tone/5-tone; default 0)\n"
        "  --unpaced    answer at once instead of at the line rate of 9600 baud\n"
        "  --handshake  the 7-character text that opens programming mode, when the program's is changed\n",
        program);
}

}  // namespace

int main(int argc, char** argv) {
    sim::Q4Radio radio;
    bool paced = true;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails this test and ends in the usage branch with
        // status 2.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--model") == 0 && hasValue) {
            // Passes the character, not a number: "1" arrives as '1', and anything after the first
            // character is ignored.
            radio.setModel(argv[++i][0]);
        } else if (std::strcmp(argv[i], "--unpaced") == 0) {
            paced = false;
        } else if (std::strcmp(argv[i], "--handshake") == 0 && hasValue) {
            radio.setHandshake(QByteArray(argv[++i]));
        } else {
            Usage(argv[0]);
            return 2;
        }
    }
    radio.setPaced(paced);
    if (!radio.start()) {
        std::fprintf(stderr, "q4radio: cannot open a pseudo-terminal\n");
        return 1;
    }
    // Held in a variable so that the constData() pointers stay valid for both printf calls.
    const QByteArray name = radio.portName().toLocal8Bit();
    std::printf("Q4 radio emulator on %s (%s)\n", name.constData(), paced ? "9600 baud" : "unpaced");
    std::printf("Start the program on it as port COM1:\n  Q4_COM1=%s scripts/run q4\n", name.constData());
    std::printf("Ctrl-C stops the radio.\n");
    // Piped output is block-buffered, so without this flush a reader might not see the port name
    // while the loop runs.
    std::fflush(stdout);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    radio.stop();
    return 0;
}
