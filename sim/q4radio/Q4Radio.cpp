/*
 * Plays a radio on the master side of a pseudo-terminal, with one serving thread doing all the
 * protocol work. run() reads bytes, takeBytes() stamps them with arrival times, parse() cuts them
 * into frames, serve() picks each reply and queues it, and sendDueReplies() writes those whose
 * time has come. Other threads change settings, faults and memory under mutex_. The receive buffer
 * and the reply queue have no lock, so only the serving thread may touch them.
 */
#include "sim/q4radio/Q4Radio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "q4/core/CloneHandshake.h"

namespace sim {
namespace {

constexpr uint8_t kIdent = 0x02;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kRead = 'R';
constexpr uint8_t kWrite = 'W';
constexpr uint8_t kEnd = 'E';
constexpr int kBlockHeader = 4;  // 'R'/'W', address high, address low, length
// A byte no frame starts with.
constexpr uint8_t kMarker = 0xA5;

// The casts matter where char is signed: address bytes 0D 80 give 0x0D80, but an uncast 0x80 would
// be negative and set all the high bits of the result.
int BlockAddress(const QByteArray& frame) {
    return (static_cast<uint8_t>(frame[1]) << 8) | static_cast<uint8_t>(frame[2]);
}
int BlockLength(const QByteArray& frame) {
    return static_cast<uint8_t>(frame[3]);
}

}  // namespace

const char* FrameName(Q4Radio::Frame kind) {
    switch (kind) {
        case Q4Radio::Frame::Handshake:
            return "handshake";
        case Q4Radio::Frame::Ident:
            return "identification";
        case Q4Radio::Frame::Ack:
            return "acknowledgement";
        case Q4Radio::Frame::Read:
            return "read";
        case Q4Radio::Frame::Write:
            return "write";
        case Q4Radio::Frame::End:
            return "end";
        case Q4Radio::Frame::Junk:
            return "junk";
    }
    return "?";
}

Q4Radio::Q4Radio() : handshake_(q4::kCloneHandshake, q4::kCloneHandshakeLength) {
    memory_.fill(0xFF);
}

Q4Radio::~Q4Radio() {
    // The thread uses the line, the queue and the memory, so it has to be joined before any member
    // goes away.
    stop();
    if (lineEnd_ >= 0) ::close(lineEnd_);
}

bool Q4Radio::start() {
    if (!pty_.isOpen()) return false;
    if (running_) return true;
    if (lineEnd_ < 0)
        lineEnd_ = ::open(pty_.slaveName().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Set before the thread exists, because run() tests it first and would otherwise return at
    // once.
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Q4Radio::stop() {
    running_ = false;
    // The joinable() test lets stop() be called twice or without a start(), as the destructor
    // does.
    if (thread_.joinable()) thread_.join();
}

void Q4Radio::setModel(char model) {
    std::lock_guard lock(mutex_);
    model_ = model;
}

void Q4Radio::setHandshake(const QByteArray& text) {
    std::lock_guard lock(mutex_);
    if (!text.isEmpty()) handshake_ = text;
}

void Q4Radio::setIdentOverride(std::optional<QByteArray> ident) {
    std::lock_guard lock(mutex_);
    identOverride_ = std::move(ident);
}

void Q4Radio::setReadHeader(std::optional<QByteArray> header) {
    std::lock_guard lock(mutex_);
    readHeader_ = std::move(header);
}

void Q4Radio::addFault(const FaultRule& rule) {
    std::lock_guard lock(mutex_);
    // Each rule counts from the moment it is added; frames served earlier do not use up its
    // `skip`.
    rules_.push_back({rule, 0});
}

void Q4Radio::setSilentAfterBlocks(int blocks) {
    std::lock_guard lock(mutex_);
    silentAfterBlocks_ = blocks;
    blocksAnswered_ = 0;
}

void Q4Radio::releaseHeldReplies() {
    // Only the counter is touched here, since the queue belongs to the serving thread; run() acts
    // on it in its next pass.
    ++releasesAsked_;
}

// Replies already queued keep the due time and the bytes their fault gave them; a held one still
// needs releaseHeldReplies().
void Q4Radio::clearFaults() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    silentAfterBlocks_ = -1;
    blocksAnswered_ = 0;
    identOverride_.reset();
    readHeader_.reset();
}

QByteArray Q4Radio::memory(int address, int length) const {
    std::lock_guard lock(mutex_);
    // A range past the end is shortened: address 0x3FF0 with length 0x20 returns 0x10 bytes.
    address = std::clamp(address, 0, kMemorySize);
    length = std::clamp(length, 0, kMemorySize - address);
    return QByteArray(reinterpret_cast<const char*>(memory_.data()) + address, length);
}

void Q4Radio::setMemory(int address, const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < bytes.size(); ++i) {
        // Bytes outside the memory are skipped one by one: four bytes at address -2 set only
        // addresses 0 and 1.
        if (address + i >= 0 && address + i < kMemorySize)
            memory_[address + i] = static_cast<uint8_t>(bytes[i]);
    }
}

std::vector<Q4Radio::LoggedFrame> Q4Radio::frameLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void Q4Radio::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

int Q4Radio::sendMarker() {
    // Counted before it is written, so the radio knows it for a marker when it comes.
    const int number = ++markersSent_;
    const char marker = static_cast<char>(kMarker);
    if (lineEnd_ < 0 || ::write(lineEnd_, &marker, 1) != 1) --markersSent_;
    return number;
}

void Q4Radio::run() {
    Clock::time_point lastByte = Clock::now();
    while (running_) {
        if (const int asked = releasesAsked_; asked != releasesDone_) {
            const Clock::time_point now = Clock::now();
            bool released = false;
            for (QueuedReply& r : replies_) {
                if (r.due != kUntilReleased) continue;
                r.due = now;
                released = true;
            }
            // The request counts as done only once it has met a held reply. One release frees
            // every reply held at that moment, and requests that pile up merge: with two asked and
            // one reply held, both are spent on it.
            if (released) releasesDone_ = asked;
        }
        // The wait is shorter while a frame is incomplete, so that the inter-byte time-out is
        // noticed promptly, and shorter still when a reply falls due sooner.
        const QByteArray chunk = pty_.read(msUntilDue(rx_.isEmpty() ? 20 : 5));
        const Clock::time_point now = Clock::now();
        if (!chunk.isEmpty()) {
            takeBytes(chunk, now);
            lastByte = now;
            parse();
        } else if (!rx_.isEmpty() && now - lastByte > std::chrono::milliseconds(kInterByteTimeoutMs)) {
            log({Frame::Junk, rx_, {}, true, QStringLiteral("incomplete frame dropped")});
            // rx_ and arrival_ hold one entry per byte and must be emptied together, or later
            // frames would get the wrong arrival times.
            rx_.clear();
            arrival_.clear();
        }
        sendDueReplies();
    }
}

int Q4Radio::msUntilDue(int cap) const {
    if (replies_.empty() || HeldBack(replies_.front().due)) return cap;
    // Rounded up, as 0.4 ms left would otherwise become a zero wait and the loop would spin until
    // the reply is due. An overdue reply gives a negative value, which the clamp turns into 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(replies_.front().due - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, cap));
}

void Q4Radio::sendDueReplies() {
    // Replies due together leave in one write, as a radio's transmitter sends them back to back.
    QByteArray bytes;
    Clock::time_point frameEnd{};
    const Clock::time_point now = Clock::now();
    // Stops at the first reply that is not due, which keeps the replies in frame order. The two
    // held values lie at the far end of the clock, so this comparison does not let them through.
    while (!replies_.empty() && replies_.front().due <= now) {
        bytes += replies_.front().bytes;
        frameEnd = std::max(frameEnd, replies_.front().frameEnd);
        replies_.pop_front();
    }
    if (!bytes.isEmpty()) send(bytes, frameEnd);
}

void Q4Radio::takeBytes(const QByteArray& bytes, Clock::time_point readAt) {
    // Paced, the bytes the program wrote at once still arrive one byte time apart.
    const auto byteTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(kByteMicros));
    // Bytes queue behind those still crossing the line. At about 1042 microseconds a byte, three
    // bytes read at time t on a free line arrive at t + 1042, t + 2083 and t + 3125.
    Clock::time_point at = paced_ ? std::max(inWireFree_, readAt) : readAt;
    for (char c : bytes) {
        if (paced_) at += byteTime;
        rx_.append(c);
        arrival_.push_back(at);
    }
    inWireFree_ = at;
}

// The handshake is tested first, so a handshake text starting with 'R' would hide read frames. The
// caller must hold mutex_, which guards handshake_.
Q4Radio::Frame Q4Radio::kindOf(uint8_t first) const {
    if (!handshake_.isEmpty() && first == static_cast<uint8_t>(handshake_[0])) return Frame::Handshake;
    switch (first) {
        case kIdent:
            return Frame::Ident;
        case kAck:
            return Frame::Ack;
        case kRead:
            return Frame::Read;
        case kWrite:
            return Frame::Write;
        case kEnd:
            return Frame::End;
        default:
            return Frame::Junk;
    }
}

int Q4Radio::frameLength(Frame kind) const {
    switch (kind) {
        case Frame::Handshake:
            return static_cast<int>(handshake_.size());
        case Frame::Read:
            return kBlockHeader;
        case Frame::Write:
            // The length byte is the fourth, so nothing can be said before four bytes are in. A
            // length of 0x10 then gives a frame of 4 + 16 = 20 bytes.
            return rx_.size() < kBlockHeader ? 0 : kBlockHeader + BlockLength(rx_);
        default:
            return 1;
    }
}

void Q4Radio::parse() {
    while (!rx_.isEmpty()) {
        Frame kind;
        {
            std::lock_guard lock(mutex_);
            kind = kindOf(static_cast<uint8_t>(rx_[0]));
            if (kind == Frame::Handshake) {
                // Only the bytes received so far are compared, so a handshake that has come in
                // part waits for the rest. At the first difference its leading byte becomes junk,
                // and parsing resumes at the next byte that can start a frame.
                const int n = static_cast<int>(std::min(rx_.size(), handshake_.size()));
                if (rx_.left(n) != handshake_.left(n)) kind = Frame::Junk;
            }
        }
        int length = 1;
        if (kind == Frame::Junk) {
            // Bytes that start no frame go together into one log entry.
            std::lock_guard lock(mutex_);
            while (length < rx_.size() && kindOf(static_cast<uint8_t>(rx_[length])) == Frame::Junk) ++length;
        } else {
            std::lock_guard lock(mutex_);
            length = frameLength(kind);
        }
        // An incomplete frame stays in rx_ for the next chunk, or until run() drops it for coming
        // too slowly.
        if (length == 0 || rx_.size() < length) return;
        const QByteArray frame = rx_.left(length);
        const Clock::time_point frameEnd = arrival_[length - 1];
        rx_.remove(0, length);
        arrival_.erase(arrival_.begin(), arrival_.begin() + length);
        if (kind == Frame::Junk) {
            // The markers the test put behind the program's bytes are no part of what it sent.
            QByteArray junk;
            int markers = 0;
            for (char c : frame) {
                // Only as many marker bytes are taken as markers are still on their way; any
                // further one is logged as junk.
                if (static_cast<uint8_t>(c) == kMarker && markersTaken_ + markers < markersSent_)
                    ++markers;
                else
                    junk += c;
            }
            if (!junk.isEmpty()) log({Frame::Junk, junk, {}, true, QStringLiteral("starts no frame")});
            // Raised after the junk is logged, so whoever sees the new count also finds that entry
            // in the log.
            markersTaken_ += markers;
            continue;
        }
        serve(kind, frame, frameEnd);
    }
}

// Decides a frame's fate in a fixed order: programming mode, memory bounds, 'E', silence, then the
// fault rules. A frame settled by an earlier step is not counted by any rule.
void Q4Radio::serve(Frame kind, const QByteArray& frame, Clock::time_point frameEnd) {
    const Clock::time_point now = Clock::now();
    // This frame shows the program has sent again: a reply held for that is due.
    for (QueuedReply& r : replies_)
        if (r.due == kUntilNextFrame) r.due = now;
    LoggedFrame entry{kind, frame, {}, false, {}};
    Clock::time_point due = now;
    {
        std::lock_guard lock(mutex_);
        const bool block = kind == Frame::Read || kind == Frame::Write;
        if (kind != Frame::Handshake && !programming_) {
            entry.ignored = true;
            // This bound keeps the unchecked memory accesses in replyTo() in range. A block of
            // 0x10 bytes at 0x3FF0 ends exactly at 0x4000 and passes; one at 0x3FF8 is ignored.
            entry.note = QStringLiteral("not in programming mode");
        } else if (block && BlockAddress(frame) + BlockLength(frame) > kMemorySize) {
            entry.ignored = true;
            entry.note = QStringLiteral("block beyond the memory");
        } else if (kind == Frame::End) {
            programming_ = false;
        } else if (silentAfterBlocks_ >= 0 && blocksAnswered_ >= silentAfterBlocks_) {
            entry.ignored = true;
            entry.note = QStringLiteral("silent");
        } else {
            RuleState* hit = nullptr;
            for (RuleState& r : rules_) {
                if (r.rule.on != kind) continue;
                if (block && r.rule.address >= 0 && r.rule.address != BlockAddress(frame)) continue;
                // Every rule counts the frames it matches, whether or not another rule hits.
                const int n = r.seen++;
                // With skip 1 and times 2, the first matching frame passes, the second and third
                // are hit and the fourth passes. When several rules apply, the one added first
                // wins.
                if (!hit && n >= r.rule.skip && (r.rule.times < 0 || n < r.rule.skip + r.rule.times))
                    hit = &r;
            }
            const std::optional<Fault> fault = hit ? std::optional(hit->rule.fault) : std::nullopt;
            if (fault == Fault::Silent) {
                entry.ignored = true;
                entry.note = QStringLiteral("fault: silent");
            } else {
                // An empty `fault` also differs from Nak, so a frame without a fault takes effect.
                // Of the faults that reach this line, only Nak leaves memory and mode as they
                // were.
                entry.reply = replyTo(kind, frame, fault != Fault::Nak);
                // Blocks with a damaged, delayed or refused reply count as answered too; those hit
                // by Silent do not.
                if (block) ++blocksAnswered_;
                if (fault) {
                    const FaultRule& rule = hit->rule;
                    switch (rule.fault) {
                        case Fault::Late:
                            // Paced, the delay counts from when the reply could have started.
                            if (paced_) due = std::max({due, frameEnd, outWireFree_});
                            due += std::chrono::milliseconds(rule.lateMs);
                            entry.note = QStringLiteral("fault: late");
                            break;
                        case Fault::LateUntilNextFrame:
                            due = kUntilNextFrame;
                            entry.note = QStringLiteral("fault: late until the next frame");
                            break;
                        case Fault::Short:
                            // Cutting as much as the reply holds, or more, leaves it empty, and an
                            // empty reply is not queued.
                            entry.reply.chop(
                                std::clamp(rule.shortBy, 0, static_cast<int>(entry.reply.size())));
                            entry.note = QStringLiteral("fault: short");
                            break;
                        case Fault::Nak:
                            // A handshake reply keeps its model character behind the 0x15, while a
                            // read reply, which normally starts with 'W', shrinks to the single
                            // byte.
                            if (!entry.reply.isEmpty() && static_cast<uint8_t>(entry.reply[0]) == kAck)
                                entry.reply[0] = static_cast<char>(kNak);
                            else
                                entry.reply = QByteArray(1, static_cast<char>(kNak));
                            entry.note = QStringLiteral("fault: nak");
                            break;
                        case Fault::Extra:
                            entry.reply += rule.extra;
                            entry.note = QStringLiteral("fault: extra bytes");
                            break;
                        case Fault::Held:
                            due = kUntilReleased;
                            entry.note = QStringLiteral("fault: held");
                            break;
                        case Fault::Silent:
                            break;
                    }
                }
            }
        }
        // The entry is logged before its reply goes out, so a reply seen in the log may still be
        // waiting in the queue.
        log_.push_back(entry);
    }
    if (!entry.reply.isEmpty()) replies_.push_back({entry.reply, frameEnd, due});
}

QByteArray Q4Radio::replyTo(Frame kind, const QByteArray& frame, bool takeEffect) {
    switch (kind) {
        case Frame::Handshake:
            if (takeEffect) programming_ = true;
            return QByteArray(1, static_cast<char>(kAck)) + QByteArray(1, model_);
        case Frame::Ident: {
            // Padded with 0xFF or cut to exactly 16 bytes: an override of 3 bytes is followed by
            // 13 of 0xFF.
            if (identOverride_) return identOverride_->leftJustified(kIdentLength, '\xFF', true);
            return QByteArray(reinterpret_cast<const char*>(memory_.data()) + kIdentAddress, kIdentLength);
        }
        case Frame::Ack:
            return QByteArray(1, static_cast<char>(kAck));
        case Frame::Read: {
            const int address = BlockAddress(frame);
            const int length = BlockLength(frame);
            // The request 'R' 00 10 08 is answered with 'W' 00 10 08 and 8 data bytes. A header
            // set by a test replaces only those first four bytes; the data still follows the
            // request's address and length.
            QByteArray reply = readHeader_ ? readHeader_->leftJustified(kBlockHeader, '\0', true)
                                           : QByteArray(1, static_cast<char>(kWrite)) + frame.mid(1, 3);
            reply.append(reinterpret_cast<const char*>(memory_.data()) + address, length);
            return reply;
        }
        case Frame::Write:
            if (takeEffect) {
                const int address = BlockAddress(frame);
                for (int i = 0; i < BlockLength(frame); ++i)
                    memory_[address + i] = static_cast<uint8_t>(frame[kBlockHeader + i]);
            }
            return QByteArray(1, static_cast<char>(kAck));
        case Frame::End:
        case Frame::Junk:
            break;
    }
    return {};
}

void Q4Radio::send(const QByteArray& reply, Clock::time_point frameEnd) {
    if (!paced_) {
        pty_.write(reply);
        return;
    }
    // A reply starts only when its request has fully arrived and the previous reply has left the
    // line.
    const Clock::time_point start = std::max({Clock::now(), frameEnd, outWireFree_});
    // Each byte leaves when its stop bit would have ended.
    const auto byteTime = std::chrono::duration<double, std::micro>(kByteMicros);
    for (int i = 0; i < reply.size(); ++i) {
        // Each time is worked out from `start`, so a late wake-up does not add up over the reply.
        // The serving thread sleeps meanwhile: 16 bytes keep it from reading for about 17 ms.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(byteTime * (i + 1));
        std::this_thread::sleep_until(due);
        pty_.write(reply.mid(i, 1));
        outWireFree_ = due;
    }
}

// Takes mutex_ itself, so it must not be called with the lock held; serve() appends to log_
// directly for that reason.
void Q4Radio::log(LoggedFrame entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
}

}  // namespace sim
