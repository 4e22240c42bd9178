#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace k6::test {

// Bound on a wait for what another thread brings (a radio's reply or log entry, bytes on a
// pty): only a thread that never runs meets it, however busy the machine.
constexpr int kWaitBoundMs = 10000;

// Runs the event loop until done() holds, for at most timeoutMs. Use it under ASSERT_TRUE: QtTest's
// QTRY_ macros only return from the function on a time-out, which GoogleTest counts as a pass.
// The event loop runs the whole time and done() is checked on a 5 ms timer, so events are handled
// as they come. QTest::qWaitFor instead sleeps up to 10 ms between its rounds with no event
// handled, which would stretch every frame of a transfer.
template <typename Done>
testing::AssertionResult Eventually(Done done, int timeoutMs = 5000) {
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
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (holds()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the awaited condition still did not hold after " << timeoutMs << " ms";
}

}  // namespace k6::test
