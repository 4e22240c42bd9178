#pragma once

#include <QtGlobal>

namespace k6 {

// The millisecond clock and the waits of the link. Tests install a fake so that time-outs
// and poll budgets are checked without real waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() = 0;        // monotonic milliseconds
    virtual void sleepMs(int ms) = 0;  // blocks the thread
    virtual void processEvents() = 0;  // lets pending window messages run
};

Clock& CurrentClock();
// Installs a clock (not owned); nullptr restores the real one.
void SetClock(Clock* clock);

// Waits at least ms milliseconds while letting pending window messages run.
void DoEventsWait(int ms);

}  // namespace k6
