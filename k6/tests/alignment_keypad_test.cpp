/*
 * Clicks the keys of the virtual keypad window and checks what reaches an emulated radio over a
 * pty, together with the error flag, status texts and message boxes that follow. The fixture
 * starts the emulator, points port 16 at it and opens the window. A click then runs a whole link
 * session before it returns, so the tests read radio.log() directly afterwards. Link, flow and
 * shell state is global and shared with the window, so some tests steer it through those globals,
 * and the teardown has to undo this.
 */
#include <QCheckBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include "k6/alignment/frmVitualKey.h"
#include "k6/link/ComFrames.h"
#include "k6/link/LinkState.h"
#include "k6/link/RadioConstants.h"
#include "k6/link/RdWrFlows.h"
#include "k6/link/modCommun.h"
#include "k6/platform/MSComm.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/tests/ScriptedDialogs.h"
#include "k6/tests/link_fakes.h"
#include "k6/texts/SoftFaceText.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

namespace k6 {
namespace {

// Must agree with the number in the K6_COM16 variable set by the fixture, because the link finds
// the emulator through this port.
constexpr int kPort = 16;

// Both sides are decoded as UTF-8 before the comparison, so captions such as ▲ match. The result
// is -1 for an unknown caption, and callers index cmdKeyMa with it directly, so pass only captions
// that exist.
int keypadIndex(const char* caption) {
    for (std::size_t i = 0; i < kKeypadCaptions.size(); ++i)
        if (QString::fromUtf8(kKeypadCaptions[i]) == QString::fromUtf8(caption)) return static_cast<int>(i);
    return -1;
}

// Remembers whether the keypad was enabled each time the link let window messages run.
class WatchingClock : public test::ScaledClock {
public:
    WatchingClock() : ScaledClock(1) {}
    void processEvents() override {
        // The sample is taken before the base class handles any messages, so it shows the state in
        // which a user's click would arrive. Without a window nothing is recorded.
        if (const frmVitualKey* w = VirtualKeypadWindow()) seenEnabled.push_back(w->isEnabled());
        ScaledClock::processEvents();
    }
    std::vector<bool> seenEnabled;
};

// The keypad window against the radio emulator over a pty, through the real serial control.
class VirtualKeypad : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is set before the texts are built, since the tests compare status messages
        // with English literals.
        CurrentLanguage() = kLangEnglish;
        InitSoftFaceTexts();
        // A fatal failure here skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(radio.start());
        emu::FillPlausibleRadio(radio);
        qputenv("K6_COM16", radio.slaveName().toLocal8Bit());
        Link().CurrentPort = kPort;
        comm.setSettings(QStringLiteral("9600,n,8,2"));
        ShowVirtualKeypad(nullptr);
        window = VirtualKeypadWindow();
        ASSERT_NE(window, nullptr);
    }
    // The test bodies leave ComRunning, flowRunning, AppClosing and ComErr as they set them. These
    // globals outlive the fixture object, so the reset here keeps one test from blocking the keys
    // of the next.
    void TearDown() override {
        State().reset();
        radio.stop();
        qunsetenv("K6_COM16");
        State().reset();
        SetPortDialog(nullptr);
    }
    emu::RadioEmulator radio;
    MSComm comm;
    // Built from comm, so it has to be declared after it: members are initialised in declaration
    // order.
    test::FakeHost host{comm};
    test::RecordingCommun commun;
    test::ScriptedDialogs dialogs;
    // Not owned by the fixture; it points at the window that ShowVirtualKeypad created.
    frmVitualKey* window = nullptr;
};

// Copies the three bytes, so a payload constant compares directly with a slice of a logged frame.
QByteArray bytes(const Bytes3& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), 3);
}

TEST_F(VirtualKeypad, EachKeySendsItsValueBetweenHelloAndTheEndOfTheSession) {
    struct Case {
        const char* what;
        int side;           // side key index, or -1 for a keypad key
        const char* key;    // keypad caption
        bool boxTicked;     // the side key's box
        bool upDownTicked;  // the inert KeyUp and KeyDown boxes
        int subCode;
        const char* payload;
    };
    // A keypad key sends its code three times under sub-code 0x55, so "0" gives 20 20 20. A side
    // key uses 0x22 with 57 57 and a last byte holding one bit; ticking its box moves to the next
    // bit, 01 to 02 for PTT and 10 to 20 for SK2.
    const Case cases[] = {
        {"0", -1, "0", false, false, 0x55, "202020"},
        {"*", -1, "*", false, false, 0x55, "313131"},
        {"#", -1, "#", false, false, 0x55, "303030"},
        {"▲", -1, "▲", false, false, 0x55, "2a2a2a"},
        {"Exit", -1, "Exit", false, false, 0x55, "2e2e2e"},
        {"0 with KeyUp and KeyDown ticked", -1, "0", false, true, 0x55, "202020"},
        {"PTT, box clear", 0, "", false, false, 0x22, "575701"},
        {"PTT, box ticked", 0, "", true, false, 0x22, "575702"},
        {"SK1, box clear", 1, "", false, false, 0x22, "575704"},
        {"SK2, box clear", 2, "", false, false, 0x22, "575710"},
        {"SK2, box ticked", 2, "", true, false, 0x22, "575720"},
        {"SK2 with KeyUp and KeyDown ticked", 2, "", true, true, 0x22, "575720"},
    };
    for (const Case& c : cases) {
        radio.clearLog();
        // Set on every pass, because one window serves all cases and would carry a tick over into
        // the next.
        window->chkKeyUp->setChecked(c.upDownTicked);
        window->chkKeyDown->setChecked(c.upDownTicked);
        if (c.side >= 0) {
            window->chkKeyPf[c.side]->setChecked(c.boxTicked);
            window->cmdKeyPf[c.side]->click();
        } else {
            window->cmdKeyMa[keypadIndex(c.key)]->click();
        }
        EXPECT_EQ(Link().ComErr, kFalse) << c.what;
        EXPECT_TRUE(window->isEnabled()) << c.what;

        const std::vector<emu::RadioFrame> log = radio.log();
        // An ASSERT, since the lines below index three entries.
        ASSERT_EQ(log.size(), 3u) << c.what;  // no enter-programming frame among them
        EXPECT_EQ(log[0].command, emu::kHello) << c.what;
        EXPECT_EQ(log[1].command, emu::kControl) << c.what;
        EXPECT_EQ(log[1].subCode, c.subCode) << c.what;
        EXPECT_EQ(log[1].bytes.mid(9, 3), QByteArray::fromHex(c.payload)) << c.what;
        EXPECT_EQ(log[2].command, emu::kControl) << c.what;
        EXPECT_EQ(log[2].bytes.mid(9, 3), bytes(kEndSessionPayload)) << c.what;
        // The emulator notes in rejected why it refused a frame, so an empty text means the frame
        // was well formed.
        for (const emu::RadioFrame& f : log)
            EXPECT_TRUE(f.rejected.isEmpty()) << c.what << ": " << f.rejected.toStdString();
    }
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Communication success"));
}

TEST_F(VirtualKeypad, WindowIsDisabledOnlyWhileAKeyIsOnItsWay) {
    // Not handed to anything: constructing the clock is enough for the link to use it.
    WatchingClock clock;
    window->cmdKeyMa[5]->click();
    // Without this check, a link that never let messages run would pass the count of zero below.
    ASSERT_FALSE(clock.seenEnabled.empty());
    EXPECT_EQ(std::count(clock.seenEnabled.begin(), clock.seenEnabled.end(), true), 0);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(VirtualKeypad, KeyDuringAnotherTransferSendsNothing) {
    // Exactly one of the two busy flags is set in each pass, which shows that either one alone
    // blocks both kinds of key.
    for (const bool flow : {false, true}) {
        radio.clearLog();
        Link().ComRunning = flow ? kFalse : kTrue;
        Flows().flowRunning = flow;
        window->cmdKeyMa[0]->click();
        window->cmdKeyPf[0]->click();
        EXPECT_TRUE(radio.log().empty()) << flow;
        EXPECT_TRUE(window->isEnabled()) << flow;
    }
}

// A keypad still on its way out after a confirmed exit reaches no radio.
TEST_F(VirtualKeypad, KeyAfterTheExitWasConfirmedSendsNothing) {
    Shell().AppClosing = 1;
    window->cmdKeyMa[0]->click();
    window->cmdKeyPf[0]->click();
    EXPECT_TRUE(radio.log().empty());
    // The key is dropped before the link leaves a port open, not merely before a frame is sent.
    EXPECT_FALSE(comm.portOpen());
}

// A radio that never answers: every attempt is made, the status says so.
TEST_F(VirtualKeypad, SilentRadioLeavesTheWindowEnabledAndIsReportedByTheLink) {
    test::ScaledClock fast(100);
    emu::RadioFaults faults;
    // Zero frames are answered before the silence starts, so even the hello gets no reply and the
    // link uses up its 25 tries.
    faults.silentAfterFrames = 0;
    radio.setFaults(faults);
    window->cmdKeyMa[1]->click();
    EXPECT_EQ(Link().ComErr, kTrue);
    EXPECT_EQ(Link().ComTryCnt, 25);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Communication failed"));
    EXPECT_EQ(commun.texts.last(), QStringLiteral("Communication failed"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(comm.portOpen());
}

// The radio acts on a key frame as it arrives, whatever becomes of its reply: a damaged reply
// must never bring the key out a second time, and the press is reported as failed. Damage to
// the hello's reply comes before any key went out, so the hello is tried again.
TEST_F(VirtualKeypad, DamagedReplyAfterTheKeyFrameEndsTheSessionWithOnePress) {
    struct Case {
        const char* what;
        uint8_t command;  // whose first reply is damaged
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*damage)(emu::RadioFaults&);
        bool succeeds;
    };
    const Case cases[] = {
        {"key reply cut short", emu::kControl,
         [](emu::RadioFaults& f) {
             f.cutReply = 0;
             f.cutReplyTo = 3;
         },
         false},
        {"key reply with a wrong sum", emu::kControl,
         [](emu::RadioFaults& f) {
             f.corruptReply = 0;
             f.corruptOffset = 999;
         },
         false},
        {"key reply with a wrong byte", emu::kControl,
         [](emu::RadioFaults& f) {
             f.corruptReply = 0;
             f.corruptOffset = 2;
         },
         false},
        {"line noise before the key reply", emu::kControl,
         [](emu::RadioFaults& f) {
             f.noisyReply = 0;
             f.noiseBytes = 2;
         },
         false},
        {"key reply lost", emu::kControl, [](emu::RadioFaults& f) { f.dropFirstReplies = 1; }, false},
        {"hello reply with a wrong sum", emu::kHello,
         [](emu::RadioFaults& f) {
             f.corruptReply = 0;
             f.corruptOffset = 999;
         },
         true},
    };
    const int five = keypadIndex("5");
    for (const Case& c : cases) {
        radio.clearLog();
        dialogs.shownTexts.clear();
        // A new object for each case, so that damage chosen for the previous one does not linger.
        emu::RadioFaults faults;
        faults.command = c.command;
        c.damage(faults);
        radio.setFaults(faults);
        window->cmdKeyMa[five]->click();

        // The frame that ends the session is a control frame too, so the sub-code is needed to
        // count key presses alone.
        int presses = 0;
        for (const emu::RadioFrame& f : radio.log())
            if (f.command == emu::kControl && f.subCode == 0x55) {
                ++presses;
                EXPECT_EQ(f.bytes.mid(9, 3), QByteArray::fromHex("252525")) << c.what;
            }
        // Holds for the damaged hello as well: the hello is repeated, the key still goes out once.
        EXPECT_EQ(presses, 1) << c.what;
        EXPECT_EQ(Link().ComErr, c.succeeds ? kFalse : kTrue) << c.what;
        EXPECT_EQ(host.statusTexts.last(), c.succeeds ? QStringLiteral("Communication success")
                                                      : QStringLiteral("Communication failed"))
            << c.what;
        // A failed press brings up one message box, a successful one none. The list was cleared at
        // the top of the loop, so it holds this case's boxes alone.
        EXPECT_EQ(dialogs.shownTexts,
                  c.succeeds ? QStringList() : QStringList{QStringLiteral("Communication failed")})
            << c.what;
        EXPECT_TRUE(window->isEnabled()) << c.what;
        EXPECT_FALSE(comm.portOpen()) << c.what;
    }
}

// Needs no radio, as no key is pressed. The ticked box serves as a marker: it survives a second
// ShowVirtualKeypad, which reuses the window, and is gone after closing, which discards it.
TEST(VirtualKeypadWindow, OpenWindowComesForwardAndClosingUnloadsIt) {
    ShowVirtualKeypad(nullptr);
    frmVitualKey* first = VirtualKeypadWindow();
    ASSERT_NE(first, nullptr);
    first->chkKeyPf[0]->setChecked(true);
    ShowVirtualKeypad(nullptr);
    EXPECT_EQ(VirtualKeypadWindow(), first);
    EXPECT_TRUE(first->chkKeyPf[0]->isChecked());
    EXPECT_TRUE(first->isVisible());

    first->close();
    // Closing only queues the deletion, and no event loop runs here to carry it out, so the
    // deferred delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VirtualKeypadWindow(), nullptr);
    ShowVirtualKeypad(nullptr);
    ASSERT_NE(VirtualKeypadWindow(), nullptr);
    EXPECT_FALSE(VirtualKeypadWindow()->chkKeyPf[0]->isChecked());  // a fresh window, boxes clear
    State().reset();
}

}  // namespace
}  // namespace k6
