#pragma once

#include "sim/k6radio/RadioCore.h"
#include "sim/pty/PtyPair.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace k6::emu {

// Faults the radio can play. Counting starts when they are set. The reply knobs (drop, corrupt,
// cut, noise, delay, split, trailing bytes) apply to replies to `command` only, or to every reply
// when it is 0. In every damaged reply the radio has acted on the frame all the same.
struct RadioFaults {
    uint8_t command = 0;
    int dropFirstReplies = 0;    // the radio acts on the frame but its reply is lost
    int corruptReply = -1;       // index of the reply (0 = the first counted) that gets a bad byte
    int corruptOffset = 0;       // which byte of it is inverted; past the end means the last byte
    int cutReply = -1;           // index of the reply that stops short ...
    int cutReplyTo = 0;          // ... after this many bytes
    int noisyReply = -1;         // index of the reply that line noise comes before ...
    int noiseBytes = 0;          // ... this many bytes of it
    int delayMs = 0;             // wait before each reply starts
    int splitAt = 0;             // send each reply in two pieces, the first this long ...
    int splitPauseMs = 0;        // ... with this pause between them
    int trailingBytes = 0;       // extra bytes sent after each reply
    int silentAfterFrames = -1;  // after this many frames the radio neither acts nor answers
    // After this many frames the line goes away: the radio's end of the pseudo-terminal is
    // closed, as when the cable is pulled.
    int cablePulledAfterFrames = -1;
    // The two counts above count only frames of this command (0: every frame), so that a hello
    // the programmer sends again after a slow reply does not move the point the fault is about.
    // The fault then starts at the first such frame past the count and, for silence, holds for
    // frames of every kind.
    uint8_t countFramesOf = 0;
};

// The radio on a pseudo-terminal: a thread reads the master side and answers as RadioCore says,
// with the faults and the line pacing applied. Every public member may be called from any thread.
class RadioEmulator {
public:
    RadioEmulator();
    ~RadioEmulator();
    RadioEmulator(const RadioEmulator&) = delete;
    RadioEmulator& operator=(const RadioEmulator&) = delete;

    bool start();  // false when no pseudo-terminal could be had
    void stop();
    bool running() const { return thread_.joinable(); }
    QString slaveName() const { return pty_.slaveName(); }

    QByteArray flash(int address = 0, int length = kFlashBytes) const;
    void setFlash(int address, const QByteArray& bytes);
    QByteArray inRam(int address = 0, int length = kInRamBytes) const;
    void setInRam(int address, const QByteArray& bytes);
    QByteArray extRam(int address = 0, int length = kExtRamBytes) const;
    void setExtRam(int address, const QByteArray& bytes);

    // Identity places of the external RAM.
    void setRadioId(const QByteArray& tenBytes);
    void setMarker(const QByteArray& sixBytes);
    void setFirmFlag(uint8_t value);

    // Page reads use this key instead of a random one (-1 restores random keys).
    void setReadKey(int key);

    void setFaults(const RadioFaults& faults);
    RadioFaults faults() const;

    // Holds both directions to the rate of a real line with 11 bits per byte (start, 8 data,
    // 2 stop bits); 0 answers as fast as the pseudo-terminal carries. A frame counts as received
    // once its bytes would have crossed the line, so its reply starts that much later. A real
    // port's output queue drains at that rate too, while a pseudo-terminal takes everything at
    // once: a programmer side that waits for its output to drain before timing the reply has to
    // model the drain itself (see bench/k6_transfer_bench.cpp).
    void setLineRate(int baud) { baud_ = baud; }
    int lineRate() const { return baud_; }

    std::vector<RadioFrame> log() const;
    void clearLog();

    // True while a reply that `splitAt` cuts in two sends its first piece and waits for the pause
    // to end; it turns true before that piece goes out and false before the rest does. endSplitPause() ends
    // that pause at once, so a test can look at the line in the middle of a long pause and then let the rest
    // come, without racing the pause's end.
    bool inSplitPause() const { return splitPausing_; }
    void endSplitPause() { splitPauseEnded_ = true; }

    // True from a rejected head until the line has been quiet long enough for the radio to
    // listen again; a frame sent meanwhile is lost. A frame's rejection shows in the log no
    // earlier than this turns true, so a test can wait for both before its next frame.
    bool skippingLine() const;

    // Writes a marker into the line at the program's end, behind every byte the program has
    // written so far; returns its number (1, 2, ...). The radio takes it in without logging or
    // answering it and listens on as before, so a frame right behind it is heard; one that comes
    // while the radio ignores the rest of a rejected frame is taken too and keeps it deaf no
    // longer. Once markersTaken() reaches that number, the log holds every frame the program
    // wrote before it, as the radio takes bytes in the order they came. The program must have
    // left no frame half sent (the marker would count as that frame's byte), nor send the
    // marker's byte outside a frame while a marker is on its way.
    int sendMarker();
    int markersTaken() const { return markersTaken_; }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    // Counts the markers among bytes that belong to no frame; returns how many there were.
    int takeMarkers(const QByteArray& outsideFrames);
    void answer(const QByteArray& frame);
    void send(const QByteArray& bytes);
    // Returns at t, or earlier once the radio stops or `cut` (when given) turns true.
    void sleepUntil(Clock::time_point t, const std::atomic<bool>* cut = nullptr) const;
    Clock::duration byteTime() const;
    void addLog(RadioFrame frame);

    sim::PtyPair pty_;
    // The program's end of the line, opened before the program opens it, for the markers.
    int lineEnd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> baud_{0};
    std::atomic<bool> splitPausing_{false};
    std::atomic<bool> splitPauseEnded_{false};
    std::atomic<int> markersSent_{0};
    std::atomic<int> markersTaken_{0};

    mutable std::mutex mutex_;  // guards everything below
    RadioCore core_;
    RadioFaults faults_;
    int framesSeen_ = 0;  // frames that the silence and cable counts count
    bool silent_ = false;
    int repliesCounted_ = 0;
    std::vector<RadioFrame> log_;
    bool skipping_ = false;  // the rest of a rejected frame is still being ignored

    // Radio thread only.
    Clock::time_point inWireEnd_{};    // when the bytes received so far have crossed the line
    Clock::time_point outWireFree_{};  // when the line is free for the next reply byte
};

}  // namespace k6::emu
