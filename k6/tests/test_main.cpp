#include <QApplication>
#include <QStandardPaths>
#include <QStyleHints>

#include <gtest/gtest.h>

#include "k6/state/ProgramState.h"
#include "k6/tests/TestRandom.h"

namespace {

// Every case starts from the program's start-up state, whatever the case before it left.
class ResetProgramState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { k6::State().reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A test's click and double click stay one gesture however slowly a loaded or sanitized run
    // delivers them; no case relies on a slow second click counting as a new one.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(2000);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProgramState);
    ::testing::UnitTest::GetInstance()->listeners().Append(new k6::test::RandomSeedListener);
    return RUN_ALL_TESTS();
}
