/*
 * Tests the access codes and the prompt they are typed into. InputCode() is the text both sides
 * share: the prompt fills it as keys arrive, and TakeInputCodeMatch compares it with a code plus
 * an optional suffix. The prompt's timer is driven by hand, so no test waits for its interval.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "k6/alignment/AccessCodes.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/link/Profile.h"
#include "k6/state/ProgramState.h"
#include "k6/tests/ScriptedDialogs.h"

namespace k6 {
namespace {

class AccessCodes : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so it starts without a settings file and sees the
    // default codes.
    void SetUp() override { SettingsFilePath() = dir.filePath(QStringLiteral("tovrand.def")); }
    void TearDown() override {
        State().reset();
        InputCode().clear();
    }
    void set(const char* key, const QString& value) {
        WriteProfileString(QStringLiteral("Config"), QString::fromLatin1(key), value, SettingsFilePath());
    }
    // Replaces the text left by an earlier call, so each check stands alone.
    bool typed(const QString& text, AccessCode code, const QString& suffix = {}) {
        InputCode() = text;
        return TakeInputCodeMatch(code, suffix);
    }
    QTemporaryDir dir;
};

TEST_F(AccessCodes, DefaultsAndSettings) {
    EXPECT_EQ(AccessCodeValue(AccessCode::Factory), QStringLiteral("50948859"));
    EXPECT_EQ(AccessCodeValue(AccessCode::SqlPara), QStringLiteral("647051380"));
    EXPECT_EQ(AccessCodeValue(AccessCode::RespDevSql), QStringLiteral("71842076"));
    set("FactoryCode", QStringLiteral("1234"));
    // A code from the settings replaces the default, which then no longer matches.
    EXPECT_TRUE(typed(QStringLiteral("1234"), AccessCode::Factory));
    EXPECT_FALSE(typed(QStringLiteral("50948859"), AccessCode::Factory));
    // An empty setting, or one with a character that is not a digit, falls back to the default.
    for (const QString& bad : {QString(), QStringLiteral("12a4"), QStringLiteral("-12")}) {
        set("FactoryCode", bad);
        EXPECT_EQ(AccessCodeValue(AccessCode::Factory), QStringLiteral("50948859")) << bad.toStdString();
    }
}

TEST_F(AccessCodes, ComparisonIsWholeAndExact) {
    struct Case {
        const char* input;
        const char* suffix;
        bool match;
    };
    const Case cases[] = {
        {"50948859", "", true},
        {"50948859KEY", "KEY", true},
        {"50948859FLASH", "FLASH", true},
        {"50948859key", "KEY", false},  // the prompt upper-cases; a raw lower-case text does not match
        {" 50948859", "", false},
        {"50948859 ", "", false},
        {"5094885", "", false},
        {"", "", false},
        {"50948859", "KEY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(QString::fromLatin1(c.input), AccessCode::Factory, QString::fromLatin1(c.suffix)),
                  c.match)
            << c.input;
    InputCode() = QStringLiteral("50948859");
    // The result is ignored here; the point is that a match uses up the typed text.
    TakeInputCodeMatch(AccessCode::Factory);
    EXPECT_TRUE(InputCode().isEmpty());
}

TEST_F(AccessCodes, PromptTimesOutAndUpperCases) {
    // The pointer turns null when the prompt is deleted, which is checked further down.
    QPointer<frmInputCode> prompt = new frmInputCode;
    prompt->show();
    EXPECT_TRUE(InputCode().isEmpty());
    EXPECT_TRUE(prompt->tmrAutoExit->isActive());
    EXPECT_EQ(prompt->tmrAutoExit->interval(), frmInputCode::kFirstWaitMs);
    EXPECT_EQ(prompt->txtInputCode->echoMode(), QLineEdit::Password);

    QTest::keyClicks(prompt->txtInputCode, QStringLiteral("50948859key"));
    EXPECT_EQ(InputCode(), QStringLiteral("50948859KEY"));
    EXPECT_EQ(prompt->tmrAutoExit->interval(), frmInputCode::kNextWaitMs);
    QTest::keyClick(prompt->txtInputCode, Qt::Key_Return);  // no meaning of its own
    // Escape closes a QDialog by default, so the prompt must override that to stay visible.
    QTest::keyClick(prompt->txtInputCode, Qt::Key_Escape);
    EXPECT_TRUE(prompt->isVisible());

    prompt->tmrAutoExit_Timer();  // the driven tick
    EXPECT_FALSE(prompt->isVisible());
    // The typed text outlives the window: it is read after the prompt has closed.
    EXPECT_TRUE(TakeInputCodeMatch(AccessCode::Factory, QStringLiteral("KEY")));
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompt.isNull());

    prompt = new frmInputCode;
    prompt->show();
    QTest::keyClicks(prompt->txtInputCode, QString(120, QLatin1Char('1')));
    EXPECT_EQ(InputCode().size(), frmInputCode::kMaxLength);
    prompt->close();
}

// One time-out of the timer, delivered now instead of after its interval.
void Tick(QTimer* timer) {
    // A QTimer reacts only to an event with its own id, so the timer must be running when this is
    // called.
    QTimerEvent timeout(timer->timerId());
    QCoreApplication::sendEvent(timer, &timeout);
}

TEST_F(AccessCodes, ModalPromptClosesItselfAfterItsWait) {
    test::ScriptedDialogs dialogs;
    bool waited = false;
    bool closed = false;
    // Runs in place of the modal loop, while ShowInputCodePrompt is still waiting for the dialog's
    // result.
    dialogs.modalActions.push_back([&](QDialog& d) {
        auto* p = qobject_cast<frmInputCode*>(&d);
        // A failed ASSERT leaves only this lambda; both flags then stay false and the checks below
        // fail too.
        ASSERT_NE(p, nullptr);
        p->show();
        QTest::keyClicks(p->txtInputCode, QStringLiteral("5"));
        // Must be read before the tick, which closes the prompt.
        waited = p->isVisible() && p->tmrAutoExit->isActive() &&
                 p->tmrAutoExit->interval() == frmInputCode::kNextWaitMs;
        Tick(p->tmrAutoExit);
        closed = !p->isVisible();
    });
    ShowInputCodePrompt(nullptr);
    EXPECT_EQ(dialogs.shownWindows, QStringList{QStringLiteral("输入密码")});
    EXPECT_TRUE(waited) << "after a key the prompt stays open for its next wait";
    EXPECT_TRUE(closed) << "the prompt closes itself when its timer runs out";
    // The single 5 typed above is not the whole code.
    EXPECT_FALSE(TakeInputCodeMatch(AccessCode::Factory));
}

}  // namespace
}  // namespace k6
