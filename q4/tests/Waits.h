#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace q4::test {

// Bounds every wait for one event that is no transfer: bytes in, a frame logged, a marker taken,
// a timer fired, a window open or gone, a helper process started. It only ends a wait for an
// event that never comes; a busy machine may hold a thread back for seconds, so it lies far
// beyond the time any of them takes. A transfer's end is bounded by the radio falling silent.
constexpr int kEventLimitMs = 20000;

// Runs the event loop until done() holds, for at most kEventLimitMs. Use it under ASSERT_TRUE:
// QtTest's QTRY_ macros only return from the function on a time-out, which GoogleTest counts as a
// pass. The condition is checked on a 5 ms timer while the event loop runs on; QTest::qWaitFor
// sleeps between its rounds instead, which would stretch every frame of a transfer.
template <typename Done>
testing::AssertionResult Eventually(Done done) {
    if (done()) return testing::AssertionSuccess();
    const auto holds = [&done] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<bool>(done());
    };
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (holds()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(kEventLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (holds()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the awaited condition still did not hold after " << kEventLimitMs << " ms";
}

}  // namespace q4::test
