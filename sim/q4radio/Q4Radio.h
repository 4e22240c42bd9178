#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sim/pty/PtyPair.h"

namespace sim {

// The radio's side of the Q4 clone protocol on a pseudo-terminal, served from its own
// thread: handshake (answered 0x06 and the model character), identification 0x02 (16 bytes
// from its own 0x0D00-0x0D0F), acknowledgement 0x06, 'R'/'W' blocks of any length and 'E'.
// Frame parsing is written from the radio's side, apart from the program's frame code.
// Like a radio's receiver it takes in every frame as it comes, also while a reply is held back,
// and answers frames in the order they came.
class Q4Radio {
public:
    static constexpr int kMemorySize = 0x4000;
    static constexpr int kIdentAddress = 0x0D00;
    static constexpr int kIdentLength = 16;
    // A frame whose next byte is this late is dropped, as a radio's receiver would.
    static constexpr int kInterByteTimeoutMs = 100;

    enum class Frame { Handshake, Ident, Ack, Read, Write, End, Junk };

    enum class Fault {
        Late,  // reply after lateMs
        // Reply held until the program's next frame has come, then sent together with the replies
        // behind it: late by however long the program waits before it sends again.
        LateUntilNextFrame,
        Short,   // reply without its last shortBy bytes
        Nak,     // 0x15 where the reply has 0x06; a reply without one becomes the single byte 0x15
        Extra,   // reply followed by the bytes of `extra`
        Silent,  // no reply
        Held,    // reply held until releaseHeldReplies()
    };

    // Hits frames of kind `on` (and, for 'R'/'W', only the block at `address` unless it is -1):
    // lets the first `skip` of them through, then hits the next `times` (-1: all later ones).
    struct FaultRule {
        Fault fault;
        Frame on;
        int address = -1;
        int skip = 0;
        int times = 1;
        int lateMs = 700;
        int shortBy = 1;
        QByteArray extra = QByteArray(1, '\0');
    };

    struct LoggedFrame {
        Frame kind;
        QByteArray received;
        QByteArray reply;      // what was sent back (empty when nothing was)
        bool ignored = false;  // not answered: outside programming mode, bad address, a fault
        QString note;
    };

    Q4Radio();
    ~Q4Radio();
    Q4Radio(const Q4Radio&) = delete;
    Q4Radio& operator=(const Q4Radio&) = delete;

    // Starts serving on a fresh pseudo-terminal; false when none could be opened.
    bool start();
    void stop();
    QString portName() const { return pty_.slaveName(); }

    // Holds both directions of the line to 9600 baud 8N1 (10 bit times a byte).
    void setPaced(bool paced) { paced_ = paced; }
    static constexpr double kByteMicros = 10.0 * 1'000'000.0 / 9600.0;

    void setModel(char model);
    void setHandshake(const QByteArray& text);
    // Identification other than the memory's own 0x0D00-0x0D0F (nullopt: the memory's).
    void setIdentOverride(std::optional<QByteArray> ident);
    // The 4 bytes before a read block's data; by default 'W', address and length echoed.
    void setReadHeader(std::optional<QByteArray> header);
    void addFault(const FaultRule& rule);
    // After `blocks` answered 'R'/'W' frames the radio answers nothing more (-1: never).
    void setSilentAfterBlocks(int blocks);
    void clearFaults();
    // Sends the replies a Held fault keeps back, with the replies queued behind them. Made while
    // none is held, it waits for the next held reply and sends that one as it comes: a test may
    // release once the program shows it waits, before the radio's thread has taken the frame in.
    void releaseHeldReplies();

    QByteArray memory(int address, int length) const;
    QByteArray memory() const { return memory(0, kMemorySize); }
    void setMemory(int address, const QByteArray& bytes);

    std::vector<LoggedFrame> frameLog() const;
    void clearLog();
    // Writes a marker into the line at the program's end, behind every byte the program has
    // written so far; returns its number (1, 2, ...). The radio takes it in without logging or
    // answering it. Once markersTaken() reaches that number, the log holds every frame the
    // program wrote before it, as the radio takes bytes in the order they came. The program must
    // have left no frame half sent (the marker would count as that frame's byte), nor send the
    // marker's byte as junk while a marker is on its way.
    int sendMarker();
    int markersTaken() const { return markersTaken_; }
    bool inProgrammingMode() const { return programming_; }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void takeBytes(const QByteArray& bytes, Clock::time_point readAt);
    void parse();
    // Number of bytes of the frame at the front of rx_, 0 when it is not complete yet.
    int frameLength(Frame kind) const;
    Frame kindOf(uint8_t first) const;
    void serve(Frame kind, const QByteArray& frame, Clock::time_point frameEnd);
    // The radio's answer; with takeEffect false (a rejected frame) memory and mode stay.
    QByteArray replyTo(Frame kind, const QByteArray& frame, bool takeEffect);
    // Sends, in one piece, the queued replies from the front whose time has come.
    void sendDueReplies();
    // Time left until the front reply is due, at most `cap`.
    int msUntilDue(int cap) const;
    void send(const QByteArray& reply, Clock::time_point frameEnd);
    void log(LoggedFrame entry);

    PtyPair pty_;
    // The program's end of the line, opened before the program opens it, for the markers.
    int lineEnd_ = -1;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> paced_{false};
    std::atomic<bool> programming_{false};
    // Releases asked for; those up to releasesDone_ have met a held reply (serving thread's).
    std::atomic<int> releasesAsked_{0};
    int releasesDone_ = 0;
    std::atomic<int> markersSent_{0};
    std::atomic<int> markersTaken_{0};

    // rx_, arrival_ and the queued replies belong to the serving thread.
    QByteArray rx_;
    std::vector<Clock::time_point> arrival_;
    Clock::time_point inWireFree_{};
    Clock::time_point outWireFree_{};
    // Replies not sent yet, in the order of their frames; one that is not due holds back those
    // behind it.
    struct QueuedReply {
        QByteArray bytes;
        Clock::time_point frameEnd;
        // kUntilNextFrame: once another frame has come; kUntilReleased: on releaseHeldReplies()
        Clock::time_point due;
    };
    static constexpr Clock::time_point kUntilNextFrame = Clock::time_point::max();
    static constexpr Clock::time_point kUntilReleased = kUntilNextFrame - Clock::duration(1);
    static bool HeldBack(Clock::time_point due) { return due == kUntilNextFrame || due == kUntilReleased; }
    std::deque<QueuedReply> replies_;

    mutable std::mutex mutex_;  // guards everything below
    std::array<uint8_t, kMemorySize> memory_{};
    char model_ = '0';
    QByteArray handshake_;
    std::optional<QByteArray> identOverride_;
    std::optional<QByteArray> readHeader_;
    struct RuleState {
        FaultRule rule;
        int seen = 0;
    };
    std::vector<RuleState> rules_;
    int silentAfterBlocks_ = -1;
    int blocksAnswered_ = 0;
    std::vector<LoggedFrame> log_;
};

const char* FrameName(Q4Radio::Frame kind);

}  // namespace sim
