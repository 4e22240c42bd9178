#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "k6/alignment/frmAdjMode.h"
#include "k6/alignment/frmAdjMore.h"
#include "k6/alignment/frmInputCode.h"
#include "k6/alignment/frmVitualKey.h"
#include "k6/channels/frmChMem.h"
#include "k6/channels/frmCustomFre.h"
#include "k6/link/frmShowErr.h"
#include "k6/service/frmFlashSoft.h"
#include "k6/service/frmToolCom.h"
#include "k6/settings/frmSetVolume.h"
#include "k6/shell/frmAboutSoft.h"
#include "k6/shell/frmSplash.h"
#include "k6/tests/shell_fixture.h"

namespace k6::test {
namespace {

// The exit's order: the windows' names in alphabetical order. The main window closes after them,
// from inside its own close, so its close event comes first and is not recorded.
const QStringList kExitOrder{"frmAboutSoft", "frmAdjMode",   "frmAdjMore",   "frmChMem",   "frmCommun",
                             "frmCustomFre", "frmFlashSoft", "frmInputCode", "frmMain",    "frmPartFill",
                             "frmSetVolume", "frmShowErr",   "frmSplash",    "frmToolCom", "frmVitualKey"};

// A window's class name without its namespaces.
QString windowName(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// The program's windows in the order they are asked to close, each once.
class CloseRecorder : public QObject {
public:
    CloseRecorder() { qApp->installEventFilter(this); }
    ~CloseRecorder() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched->isWidgetType() &&
            kExitOrder.contains(windowName(watched)) && !seen_.contains(watched)) {
            seen_ << watched;
            names << windowName(watched);
        }
        return false;
    }

private:
    QList<const QObject*> seen_;
};

QStringList visibleWindows() {
    QStringList shown;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << windowName(w);
    return shown;
}

// One window of the program opened the way the program opens it. `then` runs while it is open:
// at once for a window that stays up, from inside its modal run for a modal one.
using Then = std::function<void()>;
struct Opening {
    const char* window;
    const char* closedBy;  // the window whose close takes it away: itself, or its owner
    std::function<void(mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>&, const Then&)> open;
};

void modalHolding(ScriptedDialogs& dialogs, QPointer<QWidget>& opened, const Then& then) {
    dialogs.modalActions.push_back([&opened, then](QDialog& d) {
        opened = &d;
        then();
    });
}

const std::vector<Opening> kOpenings{
    {"frmAboutSoft", "frmAboutSoft",
     [](mdifrmMain& w, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         w.AboutCommand();
         for (QWidget* top : QApplication::topLevelWidgets())
             if (qobject_cast<frmAboutSoft*>(top)) opened = top;
         then();
     }},
    {"frmAdjMode", "frmAdjMode",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         ShowAdjModeWindow();
         opened = &AdjModeWindow();
         then();
     }},
    {"frmAdjMore", "frmAdjMore",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = &AdjMoreWindow();
         opened->show();
         then();
     }},
    {"frmChMem", "frmChMem",
     [](mdifrmMain& w, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = &w.channelWindow();
         then();
     }},
    {"frmCommun", "frmCommun",
     [](mdifrmMain& w, ScriptedDialogs& dialogs, QPointer<QWidget>& opened, const Then& then) {
         modalHolding(dialogs, opened, then);
         w.ReadCommand();
     }},
    {"frmCustomFre", "frmCustomFre",
     [](mdifrmMain& w, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = w.newCustomFreDialog();
         opened->show();
         then();
     }},
    {"frmFlashSoft", "frmFlashSoft",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = &FrmFlashSoft();
         opened->show();
         then();
     }},
    {"frmInputCode", "frmInputCode",
     [](mdifrmMain& w, ScriptedDialogs& dialogs, QPointer<QWidget>& opened, const Then& then) {
         modalHolding(dialogs, opened, then);
         ShowInputCodePrompt(&w);
     }},
    {"frmMain", "frmMain",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = &FrmMain();
         opened->show();
         then();
     }},
    {"frmPartFill", "frmMain",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         FrmMain().show();
         FrmMain().cmdPartFill_Click();
         for (QWidget* top : QApplication::topLevelWidgets())
             if (windowName(top) == QLatin1String("frmPartFill")) opened = top;
         then();
     }},
    {"frmSetVolume", "frmSetVolume",
     [](mdifrmMain& w, ScriptedDialogs& dialogs, QPointer<QWidget>& opened, const Then& then) {
         modalHolding(dialogs, opened, then);
         ShowSetVolume(&w);
     }},
    {"frmShowErr", "frmShowErr",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = new frmShowErr;  // the program never shows it
         opened->setAttribute(Qt::WA_DeleteOnClose);
         then();
     }},
    {"frmSplash", "frmSplash",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         opened = new frmSplash;
         opened->setAttribute(Qt::WA_DeleteOnClose);
         opened->show();
         then();
     }},
    {"frmToolCom", "frmToolCom",
     [](mdifrmMain& w, ScriptedDialogs& dialogs, QPointer<QWidget>& opened, const Then& then) {
         modalHolding(dialogs, opened, then);
         ShowToolComDialog(&w);
     }},
    {"frmVitualKey", "frmVitualKey",
     [](mdifrmMain&, ScriptedDialogs&, QPointer<QWidget>& opened, const Then& then) {
         ShowAdjModeWindow();
         ShowVirtualKeypad(&AdjModeWindow());
         opened = VirtualKeypadWindow();
         then();
     }},
};

enum class Ending { ExitAnsweredYes, LanguageSwitch };

const char* endingName(Ending e) {
    return e == Ending::ExitAnsweredYes ? "ExitAnsweredYes" : "LanguageSwitch";
}

class ProgramExit : public ShellFixture {
protected:
    static constexpr int kStillRunning = 99;
    static constexpr int kLoopEndsWithinMs = 5000;

    void SetUp() override {
        ShellFixture::SetUp();
        settings("[Setting]\r\nFirRun=0\r\nLanguage=3\r\nChannelLock=ShowNo\r\n");
        writeTemplate();
    }

    // Ends the program as a user would: Exit with Yes (and No to saving whatever the windows
    // changed), or another language. A second request once the exit is under way starts nothing.
    void end(mdifrmMain& w, Ending ending) {
        if (ending == Ending::ExitAnsweredYes) {
            dialogs.msgAnswers = FlashChangedSinceSnapshot() ? std::deque{MsgResult::No, MsgResult::Yes}
                                                             : std::deque{MsgResult::Yes};
            w.mnuExit->trigger();
        } else {
            w.mnuLangSel0->trigger();
        }
        shownAfterExit = visibleWindows();
        w.mnuLangSel1->trigger();
    }

    // Starts the program, runs `steps` inside the application's event loop and returns how the
    // loop ended: 0 when the program ended, kStillRunning when it was still running a while after.
    int runProgram(const std::function<void(mdifrmMain&)>& steps) {
        mdifrmMain& w = startMainWindow();
        QCoreApplication::sendPostedEvents();  // nothing left over from an earlier case may end the loop
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
        QTimer::singleShot(0, [&] {
            steps(w);
            watchdog.start(kLoopEndsWithinMs);
        });
        return QApplication::exec();
    }

    CloseRecorder closes;
    QStringList shownAfterExit;
};

class EachWindowExit : public ProgramExit,
                       public ::testing::WithParamInterface<std::tuple<Ending, std::size_t>> {};

// Whatever window is open, the exit closes it through its own close path before the main window,
// nothing stays on screen, the event loop ends and a language switch starts one new program.
TEST_P(EachWindowExit, ClosesTheWindowAndEndsTheProgram) {
    const Ending ending = std::get<0>(GetParam());
    const Opening& o = kOpenings[std::get<1>(GetParam())];
    QPointer<QWidget> opened;
    const int loopEnd = runProgram([&](mdifrmMain& w) {
        o.open(w, dialogs, opened, [&] {
            EXPECT_FALSE(opened.isNull()) << "not opened";
            end(w, ending);
        });
    });
    EXPECT_EQ(loopEnd, 0);
    EXPECT_TRUE(shownAfterExit.isEmpty()) << shownAfterExit.join(' ').toStdString();
    EXPECT_TRUE(closes.names.contains(o.closedBy)) << closes.names.join(' ').toStdString();
    QStringList inOrder = closes.names;
    std::sort(inOrder.begin(), inOrder.end(), [](const QString& a, const QString& b) {
        return kExitOrder.indexOf(a) < kExitOrder.indexOf(b);
    });
    EXPECT_EQ(closes.names.join(' ').toStdString(), inOrder.join(' ').toStdString());
    EXPECT_EQ(restarts, ending == Ending::LanguageSwitch ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindowExit,
                         ::testing::Combine(::testing::Values(Ending::ExitAnsweredYes,
                                                              Ending::LanguageSwitch),
                                            ::testing::Range<std::size_t>(0, kOpenings.size())),
                         [](const auto& info) {
                             return std::string(kOpenings[std::get<1>(info.param)].window) + "_" +
                                    endingName(std::get<0>(info.param));
                         });

class AllWindowsExit : public ProgramExit, public ::testing::WithParamInterface<Ending> {};

// Every window open at once, the modal ones inside each other: all close in the fixed order.
TEST_P(AllWindowsExit, CloseInTheFixedOrderAndEndTheProgram) {
    const int loopEnd = runProgram([&](mdifrmMain& w) {
        std::vector<QPointer<QWidget>> opened(kOpenings.size());
        std::function<void(std::size_t)> openFrom = [&](std::size_t i) {
            if (i == kOpenings.size()) {
                end(w, GetParam());
                return;
            }
            kOpenings[i].open(w, dialogs, opened[i], [&, i] { openFrom(i + 1); });
        };
        openFrom(0);
    });
    EXPECT_EQ(loopEnd, 0);
    EXPECT_TRUE(shownAfterExit.isEmpty()) << shownAfterExit.join(' ').toStdString();
    QStringList expected = kExitOrder;
    expected.removeOne("frmPartFill");  // the memory editor's close takes its part fill along
    EXPECT_EQ(closes.names.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(restarts, GetParam() == Ending::LanguageSwitch ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, AllWindowsExit,
                         ::testing::Values(Ending::ExitAnsweredYes, Ending::LanguageSwitch),
                         [](const auto& info) { return std::string(endingName(info.param)); });

// A window that forgot to join the exit order. At its first close it records what was still shown
// and which of the program's windows had had their close; the record lives outside it, so that an
// owner may take it away.
struct StrayRecord {
    explicit StrayRecord(const QStringList& closed) : programClosed(closed) {}
    const QStringList& programClosed;
    int closes = 0;
    QStringList shownAtClose;
    QStringList programClosedBefore;
};

class StrayWindow : public QWidget {
    Q_OBJECT
public:
    StrayWindow(StrayRecord& record, QWidget* owner) : QWidget(owner, Qt::Window), record_(record) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (record_.closes++ == 0) {
            record_.shownAtClose = visibleWindows();
            record_.shownAtClose.sort();
            record_.programClosedBefore = record_.programClosed;
        }
        event->accept();
    }

private:
    StrayRecord& record_;
};

enum class StrayOwner { None, MainWindow };

class StrayWindowExit : public ProgramExit,
                        public ::testing::WithParamInterface<std::tuple<Ending, StrayOwner>> {};

// A shown window that never joined the order closes through its own close, after the windows that
// joined and before the main window, and the program ends as it does without it.
TEST_P(StrayWindowExit, ClosesAfterTheOrderedWindowsAndBeforeTheMainWindow) {
    const Ending ending = std::get<0>(GetParam());
    StrayRecord record(closes.names);
    std::unique_ptr<StrayWindow> unowned;
    const int loopEnd = runProgram([&](mdifrmMain& w) {
        ShowAdjModeWindow();
        StrayWindow* stray = nullptr;
        if (std::get<1>(GetParam()) == StrayOwner::MainWindow) {
            stray = new StrayWindow(record, &w);
        } else {
            unowned = std::make_unique<StrayWindow>(record, nullptr);
            stray = unowned.get();
        }
        stray->show();
        end(w, ending);
    });
    EXPECT_EQ(loopEnd, 0);
    EXPECT_TRUE(shownAfterExit.isEmpty()) << shownAfterExit.join(' ').toStdString();
    EXPECT_EQ(record.closes, 1);
    EXPECT_EQ(record.shownAtClose.join(' ').toStdString(), "StrayWindow mdifrmMain");
    EXPECT_TRUE(closes.names.contains("frmAdjMode")) << closes.names.join(' ').toStdString();
    EXPECT_EQ(record.programClosedBefore.join(' ').toStdString(), closes.names.join(' ').toStdString());
    EXPECT_EQ(restarts, ending == Ending::LanguageSwitch ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Strays, StrayWindowExit,
                         ::testing::Combine(::testing::Values(Ending::ExitAnsweredYes,
                                                              Ending::LanguageSwitch),
                                            ::testing::Values(StrayOwner::None, StrayOwner::MainWindow)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param) == StrayOwner::None ? "Unowned"
                                                                                            : "OwnedByMain") +
                                    "_" + endingName(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace k6::test

#include "shell_exit_test.moc"
