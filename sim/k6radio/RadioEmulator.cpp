/*
 * Puts a RadioCore behind a pseudo-terminal and makes it behave like a radio on a serial line. A
 * worker thread in run() collects bytes, cuts them into frames with the core's help and passes
 * each complete one to answer(), which applies the configured faults, logs the frame and sends the
 * reply at line speed. Other threads inspect or change memories, faults and log under the same
 * mutex the worker uses. The waits for line time happen outside that mutex, so a slow reply does
 * not block them.
 */
#include "sim/k6radio/RadioEmulator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace k6::emu {

namespace {

constexpr uint8_t kStart = 0x5A;
// Sets how finely waits are cut up, and so how soon the worker notices a stop.
constexpr int kPollMs = 5;
constexpr int kBitsPerByte = 11;  // start bit, 8 data bits, 2 stop bits
constexpr uint8_t kTrailingByte = 0xA5;
constexpr uint8_t kNoiseByte = 0xF0;
// A byte no frame starts with, which the radio passes over as it looks for a frame's start.
constexpr uint8_t kMarker = 0xC3;
constexpr std::size_t kLogLimit = 4096;

// After a rejected head the radio ignores the line until it has been quiet this long, so the
// rest of the bad frame is not mistaken for new frames.
constexpr auto kResyncGap = std::chrono::milliseconds(20);
// A frame that stops arriving half-way is dropped after this long.
constexpr auto kPartialTimeout = std::chrono::milliseconds(500);

// Clamps the span instead of failing: 10 bytes asked from address 250 of the 256-byte RAM give 6,
// and a start beyond the end gives an empty array.
template <std::size_t N>
QByteArray readSpan(const std::array<uint8_t, N>& mem, int address, int length) {
    const int a = std::clamp(address, 0, static_cast<int>(N));
    const int n = std::clamp(length, 0, static_cast<int>(N) - a);
    return QByteArray(reinterpret_cast<const char*>(mem.data()) + a, n);
}

// Bytes that fall outside the memory are dropped one by one, so the part of a span that fits is
// still written.
template <std::size_t N>
void writeSpan(std::array<uint8_t, N>& mem, int address, const QByteArray& bytes) {
    for (int i = 0; i < bytes.size(); ++i) {
        const int a = address + i;
        if (a >= 0 && a < static_cast<int>(N)) mem[a] = static_cast<uint8_t>(bytes[i]);
    }
}

}  // namespace

RadioEmulator::RadioEmulator() = default;

RadioEmulator::~RadioEmulator() {
    // The worker uses the members, and destroying a thread that is still joinable ends the
    // program, so it must be joined first.
    stop();
    if (lineEnd_ >= 0) ::close(lineEnd_);
}

// Fails without an open pty and does nothing more when already running. The far end of the line is
// opened once and kept over a stop and restart, for sendMarker() to write to.
bool RadioEmulator::start() {
    if (!pty_.isOpen()) return false;
    if (thread_.joinable()) return true;
    if (lineEnd_ < 0)
        lineEnd_ = ::open(pty_.slaveName().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Must be cleared before the thread starts, or after an earlier stop() the loop would end at
    // once.
    stop_ = false;
    thread_ = std::thread(&RadioEmulator::run, this);
    return true;
}

// Returns once the worker has left its loop; a reply being paced is cut off part-way.
void RadioEmulator::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

QByteArray RadioEmulator::flash(int address, int length) const {
    std::lock_guard lock(mutex_);
    return readSpan(core_.flash, address, length);
}
void RadioEmulator::setFlash(int address, const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    writeSpan(core_.flash, address, bytes);
}
QByteArray RadioEmulator::inRam(int address, int length) const {
    std::lock_guard lock(mutex_);
    return readSpan(core_.inRam, address, length);
}
void RadioEmulator::setInRam(int address, const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    writeSpan(core_.inRam, address, bytes);
}
QByteArray RadioEmulator::extRam(int address, int length) const {
    std::lock_guard lock(mutex_);
    return readSpan(core_.extRam, address, length);
}
void RadioEmulator::setExtRam(int address, const QByteArray& bytes) {
    std::lock_guard lock(mutex_);
    writeSpan(core_.extRam, address, bytes);
}

void RadioEmulator::setRadioId(const QByteArray& tenBytes) {
    // Cutting to the identity's size protects the RAM behind it. The lock is taken inside
    // setExtRam().
    setExtRam(kRadioIdAddr, tenBytes.left(kRadioIdBytes));
}
void RadioEmulator::setMarker(const QByteArray& sixBytes) {
    setExtRam(kMarkerAddr, sixBytes.left(kMarkerBytes));
}
void RadioEmulator::setFirmFlag(uint8_t value) {
    setExtRam(kFirmFlagAddr, QByteArray(1, static_cast<char>(value)));
}

void RadioEmulator::setReadKey(int key) {
    std::lock_guard lock(mutex_);
    // Any value outside 0 to 255 goes back to a new random key for each page read.
    if (key < 0 || key > 0xFF) {
        core_.fixedReadKey.reset();
    } else {
        core_.fixedReadKey = static_cast<uint8_t>(key);
    }
}

void RadioEmulator::setFaults(const RadioFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    // Frame and reply numbers in the new settings count from this call, and a radio silenced
    // earlier speaks again.
    framesSeen_ = 0;
    silent_ = false;
    repliesCounted_ = 0;
}

RadioFaults RadioEmulator::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<RadioFrame> RadioEmulator::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void RadioEmulator::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

bool RadioEmulator::skippingLine() const {
    std::lock_guard lock(mutex_);
    return skipping_;
}

int RadioEmulator::sendMarker() {
    // Counted before it is written, so the radio knows it for a marker when it comes.
    const int number = ++markersSent_;
    const char marker = static_cast<char>(kMarker);
    // The marker enters at the programmer's end of the line. If the write fails, the count is
    // taken back so that no marker is awaited in vain.
    if (lineEnd_ < 0 || ::write(lineEnd_, &marker, 1) != 1) --markersSent_;
    return number;
}

// Counts no more markers than were sent: with two sent and one already taken, three such bytes add
// just one. Callers pass only bytes that are not part of an accepted frame.
int RadioEmulator::takeMarkers(const QByteArray& outsideFrames) {
    int taken = 0;
    for (char c : outsideFrames)
        if (static_cast<uint8_t>(c) == kMarker && markersTaken_ + taken < markersSent_) ++taken;
    markersTaken_ += taken;
    return taken;
}

// Caller holds the mutex.
void RadioEmulator::addLog(RadioFrame frame) {
    // Drops the oldest 1024 entries in one go, so the costly shift of the vector is rare.
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 4);
    log_.push_back(std::move(frame));
}

RadioEmulator::Clock::duration RadioEmulator::byteTime() const {
    // The lower bound avoids a division by zero. At 9600 baud a byte of 11 bits takes about 1.146
    // ms.
    const int baud = std::max(1, baud_.load());
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(1'000'000'000LL * kBitsPerByte / baud));
}

// Ends at the given time, on stop(), or as soon as the optional flag is set by someone else.
void RadioEmulator::sleepUntil(Clock::time_point t, const std::atomic<bool>* cut) const {
    // In short steps, so stop() never waits long for a paced or delayed reply.
    while (!stop_ && !(cut && *cut)) {
        const auto now = Clock::now();
        if (now >= t) return;
        std::this_thread::sleep_until(std::min(t, now + std::chrono::milliseconds(kPollMs)));
    }
}

void RadioEmulator::run() {
    QByteArray buf;
    auto lastArrival = Clock::now();
    while (!stop_) {
        if (!pty_.isOpen()) {  // the cable is pulled: nothing comes or goes any more
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        QByteArray chunk = pty_.read(kPollMs);
        const auto now = Clock::now();
        // Tracks when the received bytes would have left a real wire, starting from the later of
        // now and the previous end. A 14-byte frame at 9600 baud adds about 16 ms. A baud rate of
        // 0 turns pacing off.
        if (baud_ > 0) inWireEnd_ = std::max(now, inWireEnd_) + chunk.size() * byteTime();
        bool skipping = false;
        {
            std::lock_guard lock(mutex_);
            skipping = skipping_;
        }
        if (skipping && !chunk.isEmpty()) {
            // The rest of a rejected frame is ignored. A marker is no part of it and does not keep
            // the radio deaf longer.
            if (takeMarkers(chunk) < chunk.size()) lastArrival = now;
            // Emptying the chunk leads into the branch below, which tests whether the line has
            // been quiet long enough.
            chunk.clear();
        }
        if (chunk.isEmpty()) {
            if (now - lastArrival > kResyncGap) {
                std::lock_guard lock(mutex_);
                skipping_ = false;
            }
            // Without this, the start of a broken frame would stay in the buffer and swallow the
            // beginning of the next one.
            if (!buf.isEmpty() && now - lastArrival > kPartialTimeout) {
                RadioFrame partial;
                partial.command = buf.size() > 1 ? static_cast<uint8_t>(buf[1]) : 0;
                partial.bytes = buf;
                partial.rejected = QStringLiteral("incomplete");
                std::lock_guard lock(mutex_);
                addLog(std::move(partial));
                buf.clear();
            }
            continue;
        }
        lastArrival = now;
        buf += chunk;
        // One read may bring several frames or part of one, so the loop goes on until the buffer
        // is empty or needs more bytes.
        while (!buf.isEmpty()) {
            const int start = static_cast<int>(buf.indexOf(static_cast<char>(kStart)));
            if (start < 0) {
                takeMarkers(buf);
                buf.clear();
                break;
            }
            // Bytes before a start byte are thrown away, but markers among them still count.
            takeMarkers(buf.left(start));
            buf.remove(0, start);
            FrameHead head;
            {
                std::lock_guard lock(mutex_);
                head = core_.head(buf);
                if (head.kind == FrameHead::Reject) {
                    RadioFrame bad;
                    bad.command = buf.size() > 1 ? static_cast<uint8_t>(buf[1]) : 0;
                    bad.bytes = buf;
                    bad.rejected = head.reason;
                    addLog(std::move(bad));
                    // Set under the same lock as the log entry, so whoever sees the rejection in
                    // the log also finds the radio skipping.
                    skipping_ = true;
                }
            }
            if (head.kind == FrameHead::Reject) {
                takeMarkers(buf);
                buf.clear();
                break;
            }
            // The incomplete frame stays in the buffer, and the next chunk is added to it.
            if (head.kind == FrameHead::NeedMore || buf.size() < head.length) break;
            const QByteArray frame = buf.left(head.length);
            buf.remove(0, head.length);
            // Called without the mutex, which answer() takes itself. The line is not read again
            // until the reply is out.
            answer(frame);
        }
    }
}

// Decides and logs under the mutex, then sends without it. The log entry therefore exists before
// the first reply byte goes out.
void RadioEmulator::answer(const QByteArray& frame) {
    QByteArray reply;
    RadioFaults timing;  // the delay and split knobs that apply to this reply
    {
        std::lock_guard lock(mutex_);
        bool pulled = false;
        if (faults_.countFramesOf == 0 || faults_.countFramesOf == static_cast<uint8_t>(frame[1])) {
            // With silentAfterFrames at 2, the first two counted frames are handled and the third
            // is met with silence. From then on frames of other commands are ignored too, until
            // setFaults() is called.
            silent_ = silent_ || (faults_.silentAfterFrames >= 0 && framesSeen_ >= faults_.silentAfterFrames);
            pulled = faults_.cablePulledAfterFrames >= 0 && framesSeen_ >= faults_.cablePulledAfterFrames;
            ++framesSeen_;
        }
        if (pulled) {
            RadioFrame lost;
            lost.command = static_cast<uint8_t>(frame[1]);
            lost.bytes = frame;
            lost.fault = QStringLiteral("cable pulled");
            addLog(std::move(lost));
            pty_.hangUp();
            return;
        }
        // A silenced frame does not reach the core, so memories and session stay as they were. A
        // dropped reply differs: its frame has taken effect.
        if (silent_) {
            RadioFrame ignored;
            ignored.command = static_cast<uint8_t>(frame[1]);
            ignored.bytes = frame;
            ignored.fault = QStringLiteral("silent");
            addLog(std::move(ignored));
            return;
        }
        RadioCore::Outcome out = core_.handle(frame);
        if (!out.reply) {
            addLog(std::move(out.frame));
            return;
        }
        reply = *out.reply;
        // Rejected frames have already returned, so only frames with a reply are numbered,
        // starting at 0.
        const bool counted = faults_.command == 0 || faults_.command == out.frame.command;
        if (counted) {
            const int index = repliesCounted_++;
            if (index < faults_.dropFirstReplies) {
                out.frame.fault = QStringLiteral("dropped");
                addLog(std::move(out.frame));
                return;
            }
            if (index == faults_.corruptReply) {
                const int at = std::clamp(faults_.corruptOffset, 0, static_cast<int>(reply.size()) - 1);
                // Inverts every bit, so a start byte 0x5A becomes 0xA5. The clamped offset keeps
                // the change within the reply.
                reply[at] = static_cast<char>(~static_cast<uint8_t>(reply[at]));
                out.frame.fault = QStringLiteral("corrupted");
            }
            // These faults can meet on one reply and apply in this order; the log keeps the name
            // of the last one.
            if (index == faults_.cutReply) {
                reply.truncate(std::clamp(faults_.cutReplyTo, 0, static_cast<int>(reply.size())));
                out.frame.fault = QStringLiteral("cut short");
            }
            if (index == faults_.noisyReply) {
                reply.prepend(QByteArray(faults_.noiseBytes, static_cast<char>(kNoiseByte)));
                out.frame.fault = QStringLiteral("noise before");
            }
            // Unlike the faults above, this applies to each counted reply that is not dropped, and
            // sets no fault text.
            if (faults_.trailingBytes > 0)
                reply.append(QByteArray(faults_.trailingBytes, static_cast<char>(kTrailingByte)));
            timing = faults_;
        }
        out.frame.replied = true;
        out.frame.replyLength = static_cast<int>(reply.size());
        addLog(std::move(out.frame));
    }
    // A real radio answers only once the whole frame has crossed the line.
    if (baud_ > 0) sleepUntil(inWireEnd_);
    // This delay starts after the frame's line time, so the two add up.
    if (timing.delayMs > 0) sleepUntil(Clock::now() + std::chrono::milliseconds(timing.delayMs));
    // A split at 0 or beyond the last byte has no effect and the reply goes out whole.
    if (timing.splitAt > 0 && timing.splitAt < reply.size()) {
        // Set before the first piece goes out, so whoever has that piece sees the pause.
        splitPauseEnded_ = false;
        splitPausing_ = true;
        send(reply.left(timing.splitAt));
        sleepUntil(Clock::now() + std::chrono::milliseconds(timing.splitPauseMs), &splitPauseEnded_);
        // Cleared before the rest goes out: whoever still sees the pause knows the rest is not sent.
        splitPausing_ = false;
        send(reply.mid(timing.splitAt));
    } else {
        send(reply);
    }
}

// Without a baud rate everything goes out in one write. Otherwise bytes are released as their line
// time passes.
void RadioEmulator::send(const QByteArray& bytes) {
    if (baud_ <= 0) {
        pty_.write(bytes);
        return;
    }
    const auto perByte = byteTime();
    const auto t0 = std::max(Clock::now(), outWireFree_);
    const int n = static_cast<int>(bytes.size());
    int sent = 0;
    while (sent < n && !stop_) {
        const auto now = Clock::now();
        // Worked out from the time elapsed, so a late wake-up is made good by a larger piece: 10
        // ms after the start at 9600 baud, 8 bytes are due.
        const int due = now < t0 ? 0 : std::min<int>(n, static_cast<int>((now - t0) / perByte));
        if (due > sent) {
            pty_.write(bytes.mid(sent, due - sent));
            sent = due;
        } else {
            sleepUntil(t0 + (sent + 1) * perByte);
        }
    }
    // The next send starts no earlier than this, so pieces sent back to back still keep to the
    // line rate.
    outWireFree_ = t0 + n * perByte;
}

}  // namespace k6::emu
