/*
 * Sleeps on a coarse QTimer until about 1.5 ms before the deadline, then yields in a loop up to
 * it. Wake re-arms through startAt when it comes too early.
 */
#include "q4/core/DeadlineTimer.h"

#include <thread>

namespace q4 {
namespace {

// Below this the rest is waited out here; a coarse timer could wake a millisecond late.
constexpr auto kSpinBelow = std::chrono::microseconds(1500);

}  // namespace

DeadlineTimer::DeadlineTimer(QObject* parent) : QObject(parent) {
    coarse_.setSingleShot(true);
    coarse_.setTimerType(Qt::PreciseTimer);
    connect(&coarse_, &QTimer::timeout, this, &DeadlineTimer::Wake);
}

void DeadlineTimer::startAt(Clock::time_point deadline) {
    deadline_ = deadline;
    active_ = true;
    const auto remaining = deadline_ - Clock::now();
    // With 10 ms left the timer sleeps 8 ms; a deadline already past is clamped to 0 and still
    // fires from the event loop.
    const auto wake = std::chrono::duration_cast<std::chrono::milliseconds>(remaining - kSpinBelow);
    coarse_.start(std::max<int>(0, static_cast<int>(wake.count())));
}

void DeadlineTimer::stop() {
    active_ = false;
    coarse_.stop();
}

void DeadlineTimer::Wake() {
    if (!active_) return;
    const auto remaining = deadline_ - Clock::now();
    if (remaining > kSpinBelow) {
        startAt(deadline_);
        return;
    }
    while (Clock::now() < deadline_) std::this_thread::yield();
    // Cleared before the signal so that a slot can call startAt again and stay armed.
    active_ = false;
    emit timeout();
}

}  // namespace q4
