#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/modCommun.h"
#include "k6/platform/Clock.h"
#include "k6/platform/MSComm.h"

namespace k6::test {

// Stands in for the port dialog while it lives: counts its showings and runs what the test has
// the user do in it.
class FakePortDialog : public PortDialog {
public:
    FakePortDialog() { SetPortDialog(this); }
    ~FakePortDialog() override { SetPortDialog(nullptr); }
    void ShowPortDialog() override {
        ++shown;
        if (userAction) userAction();
    }
    int shown = 0;
    std::function<void()> userAction;
};

// A clock that moves only when the link sleeps, so poll budgets are measured in exact
// milliseconds without real waiting. `onEvents` runs where the link lets window messages run.
class FakeClock : public Clock {
public:
    FakeClock() { SetClock(this); }
    ~FakeClock() override { SetClock(nullptr); }
    qint64 nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    void processEvents() override {
        if (onEvents) onEvents();
    }
    qint64 now = 1000;
    std::function<void()> onEvents;
};

// Real time, counted `scale` times faster: the poll budgets of the link pass `scale` times
// sooner while a real peer (a pty emulator) still answers in real time.
class ScaledClock : public Clock {
public:
    explicit ScaledClock(int scale) : scale_(scale) {
        timer_.start();
        SetClock(this);
    }
    ~ScaledClock() override { SetClock(nullptr); }
    qint64 nowMs() override { return timer_.nsecsElapsed() * scale_ / 1000000; }
    void sleepMs(int ms) override {
        std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000 / scale_));
    }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    QElapsedTimer timer_;
    int scale_;
};

// A serial control whose peer answers each frame sent. Bytes become readable at the fake
// clock's time given by the peer.
class FakeComm : public MSComm {
public:
    struct Arrival {
        qint64 at;
        QByteArray bytes;
    };
    explicit FakeComm(FakeClock& clock) : clock_(clock) {}

    // Called with each block sent and the time it was sent; returns what arrives and when.
    std::function<std::vector<Arrival>(const QByteArray& sent, qint64 now)> peer;
    QList<QByteArray> sent;
    bool openFails = false;
    PortOpenFailure openFailureGiven{PortOpenFailure::Kind::Other, {}, QStringLiteral("Input/output error")};
    bool stuckOutput = false;  // the output never drains
    int openCount = 0;
    int closeCount = 0;

    void setCommPort(int port) override { commPort_ = port; }
    bool setSettings(const QString& text) override {
        if (!ParseCommSettings(text).ok) return false;
        settings_ = text;
        return true;
    }
    bool setPortOpen(bool open) override {
        if (open && openFails) {
            openFailure_ = openFailureGiven;
            error_ = openFailureGiven.systemText;
            return false;
        }
        openFailure_ = {};
        if (open && !open_) ++openCount;
        if (!open && open_) ++closeCount;
        open_ = open;
        return true;
    }
    bool portOpen() const override { return open_; }
    int inBufferCount() override { return static_cast<int>(arrived().size()); }
    void clearInBuffer() override {
        const qint64 now = clock_.nowMs();
        std::erase_if(pending_, [now](const Arrival& a) { return a.at <= now; });
    }
    int outBufferCount() override { return stuckOutput ? 1 : 0; }
    void clearOutBuffer() override {}
    void output(const QByteArray& bytes) override {
        sent.append(bytes);
        if (!peer) return;
        for (Arrival& a : peer(bytes, clock_.nowMs())) pending_.push_back(std::move(a));
    }
    QByteArray input() override {
        const QByteArray got = arrived();
        clearInBuffer();
        return got;
    }

private:
    QByteArray arrived() const {
        QByteArray got;
        for (const Arrival& a : pending_)
            if (a.at <= clock_.nowMs()) got += a.bytes;
        return got;
    }
    FakeClock& clock_;
    bool open_ = false;
    std::vector<Arrival> pending_;
};

// The memory-editor window's controls as plain data.
class FakeHost : public LinkHost {
public:
    explicit FakeHost(MSComm& comm) : comm_(comm) { SetLinkHost(this); }
    ~FakeHost() override { SetLinkHost(nullptr); }

    MSComm& comCommun() override { return comm_; }
    void selectBaudEntry(int index) override {
        static const char* const rates[] = {"110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",
                                            "14400", "19200", "28800", "38400", "56000", "128000", "256000"};
        baudEntry = index;
        comm_.setSettings(QString::fromLatin1(rates[index]) + QStringLiteral(",n,8,2"));
    }
    void setBpsText(const QString& text) override { bpsText = text; }
    void setComStatusText(const QString& text) override { statusTexts << text; }
    bool stopComTicked() const override { return stopTicked; }
    void setStopComTicked(bool t) override { stopTicked = t; }
    void setStopComVisible(bool v) override { stopVisible = v; }
    bool pageTicked(int p) const override { return ticked.at(p); }
    void setPageTicked(int p, bool t) override { ticked.at(p) = t; }
    void setPageEnabled(int p, bool e) override { enabled.at(p) = e; }
    void setPageColor(int p, const QColor& c) override { colors.at(p) = c; }
    void setButtonEnabled(LinkButton b, bool e) override { buttons[b] = e; }
    int ramListIndex(RamList l) const override {
        const auto it = lists.find(l);
        return it == lists.end() ? -1 : it->second;
    }
    void countWriteRight() override { ++writeRightCount; }
    void rearmAutoWrite() override { ++rearmCount; }
    bool softShowGrid() const override { return showGrid; }
    GridMark gridColorMode(int) const override { return colorMode; }
    void MarkGridCells(GridMark mode, int grid, int first, int count) override {
        marks.push_back({static_cast<int>(mode), grid, first, count});
    }
    void ShowFlashBytes(int, int) override {}
    void showFlashGridRow(int) override {}
    void ShowInRamBytes(int first, int last) override { shownRam.push_back({kGridInRam, first, last}); }
    void ShowExtRamBytes(int first, int last) override { shownRam.push_back({kGridExtRam, first, last}); }
    void CacheInRamGridTexts() override { ++inRamCaches; }
    void CacheExtRamGridTexts() override { ++extRamCaches; }

    int baudEntry = -1;
    QString bpsText;
    QStringList statusTexts;
    bool stopTicked = false;
    bool stopVisible = false;
    std::array<bool, 64> ticked{};
    std::array<bool, 64> enabled = [] {
        std::array<bool, 64> a;
        a.fill(true);
        return a;
    }();
    std::array<QColor, 64> colors{};
    std::map<LinkButton, bool> buttons;
    std::map<RamList, int> lists;
    int writeRightCount = 0;
    int rearmCount = 0;
    bool showGrid = false;
    GridMark colorMode = GridMark::Plain;
    std::vector<std::array<int, 4>> marks;
    std::vector<std::array<int, 3>> shownRam;
    int inRamCaches = 0;
    int extRamCaches = 0;

private:
    MSComm& comm_;
};

// Records what the progress window would hear, while it lives.
class RecordingCommun {
public:
    RecordingCommun() {
        QObject::connect(&CommunSignals(), &CommunNotifier::comStatusChanged, &context_,
                         [this](const QString& text) { texts << text; });
        QObject::connect(&CommunSignals(), &CommunNotifier::stopBoxWanted, &context_,
                         [this] { ++stopShown; });
    }
    QStringList texts;
    int stopShown = 0;

private:
    QObject context_;  // declared last: its connections go before what they record into
};

// Fake clock, serial control, host and progress listener, with the link state reset.
struct LinkBench {
    LinkBench() { ResetLinkState(); }
    ~LinkBench() { ResetLinkState(); }
    FakeClock clock;
    FakeComm comm{clock};
    FakeHost host{comm};
    RecordingCommun commun;
};

}  // namespace k6::test
