/*
 * Routes time readings, sleeps and event handling through one replaceable clock. The real clock
 * starts on first use, so only differences between readings mean anything.
 */
#include "k6/platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace k6 {
namespace {

class RealClock : public Clock {
public:
    RealClock() { timer_.start(); }
    qint64 nowMs() override { return timer_.elapsed(); }
    void sleepMs(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    void processEvents() override {
        // Without an application object there are no events to run, and the waits still work.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }

private:
    QElapsedTimer timer_;
};

Clock* installed = nullptr;

}  // namespace

Clock& CurrentClock() {
    static RealClock real;
    return installed ? *installed : real;
}

void SetClock(Clock* clock) {
    installed = clock;
}

void DoEventsWait(int ms) {
    Clock& c = CurrentClock();
    const qint64 start = c.nowMs();
    // The clock counts whole milliseconds, so only a difference above ms proves ms have passed.
    do {
        c.processEvents();
        // Checked right after the events, so time they used up can save a further sleep.
        if (c.nowMs() - start > ms) break;
        c.sleepMs(1);
    } while (c.nowMs() - start <= ms);
}

}  // namespace k6
