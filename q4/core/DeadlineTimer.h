#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace q4 {

// A single-shot timer that fires at a point in time rather than after an interval, to well
// under a millisecond. The event loop's timers wake only on whole milliseconds and often one
// late; the transfers wait 1 ms and 10 ms between hundreds of frames, so that lateness added
// up to several percent of a run. A coarse timer wakes just before the deadline and the last
// fraction of a millisecond is waited out.
class DeadlineTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit DeadlineTimer(QObject* parent = nullptr);

    void startAt(Clock::time_point deadline);
    void start(std::chrono::microseconds interval) { startAt(Clock::now() + interval); }
    void stop();
    bool isActive() const { return active_; }
    Clock::time_point deadline() const { return deadline_; }

signals:
    void timeout();

private:
    void Wake();

    QTimer coarse_;
    Clock::time_point deadline_{};
    bool active_ = false;
};

}  // namespace q4
