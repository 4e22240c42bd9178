// The transfers' deadline timer: never early, and not a millisecond late as the event loop's
// own timers often are.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "q4/core/DeadlineTimer.h"
#include "q4/tests/Waits.h"

namespace q4 {
namespace {

using namespace std::chrono_literals;

TEST(DeadlineTimer, FiresAtItsDeadlineNeverBefore) {
    DeadlineTimer timer;
    DeadlineTimer::Clock::time_point firedAt{};
    QObject::connect(&timer, &DeadlineTimer::timeout, [&] { firedAt = DeadlineTimer::Clock::now(); });
    for (auto interval : {0us, 300us, 1000us, 10000us, 25000us}) {
        firedAt = {};
        const auto deadline = DeadlineTimer::Clock::now() + interval;
        timer.startAt(deadline);
        EXPECT_TRUE(timer.isActive());
        ASSERT_TRUE(test::Eventually([&] { return firedAt != DeadlineTimer::Clock::time_point{}; }))
            << interval.count();
        EXPECT_GE(firedAt, deadline) << interval.count();
        EXPECT_FALSE(timer.isActive());
    }
}

// Runs the event loop until a second timer, due `interval` from now, has fired: a timer still
// pending with an earlier deadline has fired before it, however late the loop runs.
void RunPast(std::chrono::microseconds interval) {
    DeadlineTimer later;
    QSignalSpy passed(&later, &DeadlineTimer::timeout);
    later.start(interval);
    ASSERT_TRUE(test::Eventually([&] { return passed.count() == 1; }));
}

TEST(DeadlineTimer, StopAndRestartReplaceThePendingDeadline) {
    DeadlineTimer timer;
    QSignalSpy fired(&timer, &DeadlineTimer::timeout);
    timer.start(5ms);
    timer.stop();
    RunPast(30ms);
    EXPECT_EQ(fired.count(), 0);
    timer.start(50ms);
    timer.start(2ms);
    ASSERT_TRUE(test::Eventually([&] { return fired.count() == 1; }));
    RunPast(80ms);
    EXPECT_EQ(fired.count(), 1);
}

}  // namespace
}  // namespace q4
