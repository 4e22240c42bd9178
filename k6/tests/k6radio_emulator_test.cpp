// The radio emulator checked with frames built here, byte by byte, not with the programmer's code.

#include "k6/link/RadioConstants.h"
#include "k6/tests/Waits.h"
#include "sim/k6radio/PlausibleRadio.h"
#include "sim/k6radio/RadioEmulator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using k6::emu::RadioEmulator;
using k6::emu::RadioFaults;
using k6::test::kWaitBoundMs;

// Which bytes the trailing check covers: none because there is no check, the head and fields
// together, or only the fields from a given offset on.
enum class Sum { None, Frame, DataFrom };

// Adds the bytes in [from, to) to the start value 0x5AA5 and keeps the low 16 bits; a negative end
// means the end of the array. The bytes 1, 2, 3, 0xFE add 0x104 and give 0x5BA9, and an empty
// range gives 0x5AA5. The cast to uint8_t matters where char is signed, as 0xFE would otherwise
// count as -2.
uint16_t sum16(const QByteArray& b, int from = 0, int to = -1) {
    if (to < 0) to = static_cast<int>(b.size());
    unsigned s = 0x5AA5;
    for (int i = from; i < to; ++i) s += static_cast<uint8_t>(b[i]);
    return static_cast<uint16_t>(s);
}

QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int v : list) out.append(static_cast<char>(v));
    return out;
}

// High byte first: 52 * 1024 is 0xD000 and becomes D0 00.
QByteArray be16(int v) {
    return bytes({(v >> 8) & 0xFF, v & 0xFF});
}

// The head is six bytes: 0x5A, the command and its four guard bytes. The guard table starts at
// command 0x31, so a lower command would index outside it.
QByteArray head(uint8_t cmd) {
    QByteArray h = bytes({0x5A, cmd});
    for (uint8_t g : k6::kCommandGuard[cmd - 0x31]) h.append(static_cast<char>(g));
    return h;
}

// A request: head, fields and the command's check (over the whole frame, or over the fields from
// dataFrom on).
QByteArray frame(uint8_t cmd, const QByteArray& fields, Sum sum = Sum::None, int dataFrom = 0) {
    QByteArray f = head(cmd) + fields;
    if (sum == Sum::Frame) f += be16(sum16(f));
    // The offset counts from behind the six-byte head. A page write passes 1, so its sum starts at
    // byte 7, just after the page number. The sum is taken before the two check bytes are
    // appended, so they never count themselves.
    if (sum == Sum::DataFrom) f += be16(sum16(f, 6 + dataFrom));
    return f;
}

// Builds the head the radio should answer with: 0x5A stays, and the two halves of the next five
// bytes change places, so command 0x31 comes back as 0x13 and 0x3A as 0xA3. It takes a request of
// any length from six bytes up and ignores what follows the head.
QByteArray swappedHead(const QByteArray& request) {
    QByteArray r = bytes({0x5A});
    for (int i = 1; i < 6; ++i) {
        const auto b = static_cast<uint8_t>(request[i]);
        r.append(static_cast<char>(static_cast<uint8_t>((b >> 4) | (b << 4))));
    }
    return r;
}

QByteArray toBytes(const k6::Bytes3& a) {
    return bytes({a[0], a[1], a[2]});
}

QByteArray hello() {
    return frame(0x31, {});
}
// Both modes are entered with command 0x32; only the three-byte word behind the head tells them
// apart.
QByteArray enterWrite() {
    return frame(0x32, toBytes(k6::kWriteModeWord));
}
QByteArray enterRead() {
    return frame(0x32, toBytes(k6::kReadModeWord));
}
// The request carries a byte address, not a page number. Page 63 gives 0xFC00, which still fits in
// 16 bits; page 64 would wrap round to address 0.
QByteArray pageRead(uint8_t cmd, int page) {
    return frame(cmd, be16(page * 1024) + be16(0x400), Sum::Frame);
}
QByteArray ramRead(int space, int address, int length) {
    return frame(0x36, bytes({space}) + be16(address) + be16(length), Sum::Frame);
}
// The check skips the five bytes of space, address and length and covers the data alone, unlike
// the check of a RAM read, which covers the whole frame.
QByteArray ramWrite(int space, int address, const QByteArray& data) {
    return frame(0x37, bytes({space}) + be16(address) + be16(static_cast<int>(data.size())) + data,
                 Sum::DataFrom, 5);
}
// The sub-codes used here are multiples of 0x11, so the division gives the guard row: 0x22 takes
// row 2 and 0x55 row 5. Other values would share a row with the multiple below them.
QByteArray control(int sub, const QByteArray& payload) {
    const auto& g = k6::kCtrlGuard[sub / 0x11];
    return frame(0x38, bytes({sub, g[0], g[1]}) + payload, Sum::Frame);
}

// The programmer's side of the page scrambler, written out from the rule.
QByteArray scramble(const QByteArray& plain, uint8_t key) {
    QByteArray c(plain.size(), '\0');
    // The result depends on the byte, its position and the key, and is cut to eight bits by the
    // cast. The position term repeats every 256 bytes.
    for (int i = 0; i < plain.size(); ++i)
        c[i] = static_cast<char>(k6::kPageScrTable2[static_cast<uint8_t>(plain[i])] +
                                 k6::kPageScrTable3[(i + 7) % 256] - k6::kPageScrTable1[key]);
    return c;
}
// Undoes the scrambling of pages the radio sends. The position offset is 10 here and 7 in
// scramble(), because the two serve opposite directions; the tests never use one to undo the
// other.
QByteArray unscramble(const QByteArray& c, uint8_t key) {
    QByteArray p(c.size(), '\0');
    for (int i = 0; i < c.size(); ++i)
        p[i] = static_cast<char>(k6::kPageScrTable1[static_cast<uint8_t>(
            k6::kPageScrTable1[key] + static_cast<uint8_t>(c[i]) - k6::kPageScrTable3[(i + 10) % 256])]);
    return p;
}

// The i >> 8 term keeps the 256-byte blocks apart. Since 7 * 256 is a multiple of 256, bytes 0 and
// 256 would otherwise be equal, and a block landing in the wrong place could go unnoticed. The
// seed makes neighbouring pages differ.
QByteArray pattern(int n, int seed) {
    QByteArray p(n, '\0');
    for (int i = 0; i < n; ++i) p[i] = static_cast<char>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return p;
}

// The page travels as one number and the key in the clear behind the data. The check covers the
// scrambled bytes and the key but not the page number. The whole frame is 6 + 1 + 1024 + 1 + 2 =
// 1034 bytes.
QByteArray pageWrite(uint8_t cmd, int page, const QByteArray& plain, uint8_t key) {
    return frame(cmd, bytes({page}) + scramble(plain, key) + bytes({key}), Sum::DataFrom, 1);
}

// Runs the emulator and plays the programmer at the other end of its terminal. Tests talk through
// exchange() where a reply is due and silentOn() where none may come, and look into the radio's
// memory and log to see what it did.
class K6RadioEmulator : public ::testing::Test {
protected:
    void SetUp() override {
        k6::emu::FillPlausibleRadio(radio);
        ASSERT_TRUE(radio.start());
        fd = ::open(radio.slaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios t{};
        tcgetattr(fd, &t);
        // Raw mode lets any byte value through. Otherwise the terminal would hold input back until
        // a line end, echo it and translate some bytes, which would spoil binary frames.
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    // Runs even when an assertion ended SetUp early, so the descriptor may still be -1.
    void TearDown() override {
        radio.stop();
        if (fd >= 0) ::close(fd);
    }

    // A failed ASSERT leaves only this function, not the test that called it; the test goes on,
    // marked as failed.
    void send(const QByteArray& b) { ASSERT_EQ(::write(fd, b.constData(), b.size()), b.size()); }

    // Reads until `want` bytes are in. The bound only ends a wait for bytes that never come: on a
    // busy machine the radio's thread may answer late, so no quiet spell stands for "complete".
    QByteArray receive(int want, int boundMs = kWaitBoundMs) {
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (in.size() < want) {
            // The time left is worked out anew in each round, so the bound holds for the whole
            // reply and not for each piece. On a timeout or error the caller gets what came so far
            // and sees the failure by its length.
            const qint64 left = boundMs - t.elapsed();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buf[4096];
            // Never takes more than was asked for, so surplus bytes stay on the line, where
            // bytesWaiting() or the next exchange shows them.
            const ssize_t n = ::read(fd, buf, std::min<std::size_t>(sizeof buf, want - in.size()));
            if (n <= 0) break;
            in.append(buf, static_cast<int>(n));
        }
        return in;
    }

    QByteArray exchange(const QByteArray& request, int replyLength) {
        send(request);
        return receive(replyLength);
    }

    // Whether bytes have arrived that nobody has read; it never waits.
    bool bytesWaiting() const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // True when the radio took the request in and sent nothing for it: its log shows the frame
    // handled without a reply (an entry is logged before any reply goes out) and it listens
    // again. A reply it sent all the same would also come ahead of the next exchange's.
    bool silentOn(const QByteArray& request) {
        // The count is taken before sending, so that an entry left by an earlier frame cannot pass
        // for this one.
        const std::size_t before = radio.log().size();
        send(request);
        // Waiting for the radio to listen again matters as much as the entry: after a rejected
        // frame it skips what follows, and a caller's next request would be lost.
        const bool handled = k6::test::Eventually(
            [&] { return radio.log().size() > before && !radio.skippingLine(); }, kWaitBoundMs);
        if (!handled) return false;
        const auto log = radio.log();
        return !log.back().replied && !bytesWaiting();
    }

    // Opens a session with a hello and then the mode word, in that order, since the radio ignores
    // a mode word without a hello.
    void session(const QByteArray& enter) {
        ASSERT_EQ(exchange(hello(), 6), swappedHead(hello()));
        ASSERT_EQ(exchange(enter, 6), swappedHead(enter));
    }

    RadioEmulator radio;
    int fd = -1;
};

TEST_F(K6RadioEmulator, HelloAndEnterAnswerWithTheHalvesOfTheHeadExchanged) {
    const QByteArray h = hello();
    // Spelled out without swappedHead(), so this test also vouches for the helper the others
    // compare against.
    const QByteArray expected =
        bytes({0x5A, 0x13, (h[2] & 0x0F) << 4 | (h[2] & 0xF0) >> 4, (h[3] & 0x0F) << 4 | (h[3] & 0xF0) >> 4,
               (h[4] & 0x0F) << 4 | (h[4] & 0xF0) >> 4, (h[5] & 0x0F) << 4 | (h[5] & 0xF0) >> 4});
    EXPECT_EQ(exchange(h, 6), expected);
    EXPECT_EQ(exchange(enterWrite(), 6), swappedHead(enterWrite()));
    // The mode can be changed inside a session, without another hello.
    EXPECT_EQ(exchange(enterRead(), 6), swappedHead(enterRead()));
}

TEST_F(K6RadioEmulator, PageReadSendsTheScrambledPageItsKeyAndTheirCheck) {
    struct Case {
        uint8_t cmd;
        int page;
    };
    // The pages sit at the borders between the two commands: 0x34 serves 49 and 63, and 0x3A
    // serves 62. Another test shows that 0x34 is refused on page 50 and 0x3A on page 63.
    for (const Case c : {Case{0x3A, 52}, Case{0x3A, 62}, Case{0x34, 63}, Case{0x34, 0}, Case{0x34, 49}}) {
        SCOPED_TRACE(c.page);
        const QByteArray plain = pattern(1024, c.page);
        radio.setFlash(c.page * 1024, plain);
        session(enterRead());
        const QByteArray req = pageRead(c.cmd, c.page);
        // The reply holds the head (bytes 0 to 5), the address and length repeated from the
        // request (6 to 9), the scrambled page (10 to 1033), the key (1034) and the check (1035
        // and 1036).
        const QByteArray r = exchange(req, 6 + 4 + 1024 + 1 + 2);
        ASSERT_EQ(r.size(), 1037);
        EXPECT_EQ(r.left(6), swappedHead(req));
        EXPECT_EQ(r.mid(6, 4), req.mid(6, 4));
        // The check covers the page and its key, 1025 bytes, but neither the head nor the repeated
        // fields.
        EXPECT_EQ(sum16(r, 10, 10 + 1025),
                  (static_cast<uint8_t>(r[1035]) << 8 | static_cast<uint8_t>(r[1036])));
        EXPECT_EQ(unscramble(r.mid(10, 1024), static_cast<uint8_t>(r[1034])), plain);
    }
}

TEST_F(K6RadioEmulator, PageReadsDrawANewKeyUnlessOneIsFixed) {
    session(enterRead());
    const QByteArray a = exchange(pageRead(0x3A, 50), 1037);
    const QByteArray b = exchange(pageRead(0x3A, 50), 1037);
    const QByteArray c = exchange(pageRead(0x3A, 50), 1037);
    // Two of the three keys may be equal by chance, so only three alike count as a failure.
    EXPECT_FALSE(a.at(1034) == b.at(1034) && b.at(1034) == c.at(1034));
    radio.setReadKey(0x42);
    EXPECT_EQ(static_cast<uint8_t>(exchange(pageRead(0x3A, 50), 1037).at(1034)), 0x42);
}

TEST_F(K6RadioEmulator, PageWriteLandsUnscrambledAndAnswersThePlainCheck) {
    struct Case {
        uint8_t cmd;
        int page;
        uint8_t key;
    };
    // One session serves the four writes, as a page write does not end it.
    session(enterWrite());
    for (const Case c :
         {Case{0x39, 55, 0x00}, Case{0x39, 59, 0x9C}, Case{0x33, 7, 0xFF}, Case{0x33, 63, 0x31}}) {
        SCOPED_TRACE(c.page);
        const QByteArray plain = pattern(1024, c.page + 100);
        const QByteArray req = pageWrite(c.cmd, c.page, plain, c.key);
        // The answer carries the sum of the plain page, without the key. It can match only if the
        // radio unscrambled the data before adding it up, which makes it more than an echo of the
        // check it was sent.
        EXPECT_EQ(exchange(req, 8), swappedHead(req) + be16(sum16(plain)));
        EXPECT_EQ(radio.flash(c.page * 1024, 1024), plain);
    }
}

TEST_F(K6RadioEmulator, RamReadAnswersTheBytesAndTheirCheckAndRamWriteLands) {
    session(enterWrite());
    const QByteArray id = k6::emu::PlausibleRadioId();
    const QByteArray req = ramRead(0x85, 0x02F6, 10);
    // The reply repeats the five request fields, then gives the ten bytes and a check over those
    // bytes alone: 6 + 5 + 10 + 2 = 23.
    EXPECT_EQ(exchange(req, 6 + 5 + 12), swappedHead(req) + req.mid(6, 5) + id + be16(sum16(id)));

    const QByteArray data = bytes({1, 2, 3, 0xFE});
    const QByteArray wr = ramWrite(0x37, 0x30, data);
    EXPECT_EQ(exchange(wr, 6), swappedHead(wr));
    EXPECT_EQ(radio.inRam(0x30, 4), data);
    const QByteArray ext = pattern(300, 3);
    // The 300 bytes start at 0xAFF - 299 and so end exactly on 0xAFF, the last address accepted.
    // The refused read in the next test starts there and asks for two.
    EXPECT_EQ(exchange(ramWrite(0x85, 0xAFF - 299, ext), 6).size(), 6);
    EXPECT_EQ(radio.extRam(0xAFF - 299, 300), ext);
    const QByteArray back = exchange(ramRead(0x37, 0x30, 4), 6 + 5 + 6);
    EXPECT_EQ(back.mid(11), data + be16(sum16(data)));
}

TEST_F(K6RadioEmulator, StaysSilentOnEveryFrameItMustNotAccept) {
    QByteArray badGuard = hello();
    badGuard[3] = static_cast<char>(badGuard[3] ^ 0x01);
    QByteArray badCheck = pageRead(0x3A, 50);
    // A page read is 6 + 4 + 2 = 12 bytes, so byte 11 is the low half of its check.
    badCheck[11] = static_cast<char>(badCheck[11] ^ 0x01);
    QByteArray badPageCheck = pageWrite(0x39, 50, pattern(1024, 1), 7);
    // Byte 20 lies in the scrambled data, which starts at byte 7. Here the data is damaged and the
    // check left alone, the reverse of the two neighbouring cases.
    badPageCheck[20] = static_cast<char>(badPageCheck[20] ^ 0x10);
    QByteArray badRamCheck = ramWrite(0x37, 0x40, bytes({9}));
    // One data byte sits at 11, so the check takes 12 and 13, and only its low half is changed.
    badRamCheck[13] = static_cast<char>(badRamCheck[13] ^ 0x01);

    struct Case {
        const char* what;
        // When empty, the frame meets the radio as the hello that ended the previous case left it,
        // or, in the first case, freshly started.
        QByteArray enter;  // session opened before the frame
        QByteArray request;
    };
    const std::vector<Case> cases = {
        {"hello with a wrong guard byte", {}, badGuard},
        {"unknown command", {}, frame(0x35, {})},
        {"enter with an unknown mode word", {}, frame(0x32, bytes({1, 2, 3}))},
        {"page read with a wrong check", enterRead(), badCheck},
        {"page write with a wrong data check", enterWrite(), badPageCheck},
        {"RAM write with a wrong data check", enterWrite(), badRamCheck},
        {"data page read with the code page command", enterRead(), pageRead(0x34, 50)},
        {"code page read with the data page command", enterRead(), pageRead(0x3A, 63)},
        {"code page write with the data page command", enterWrite(),
         pageWrite(0x39, 10, pattern(1024, 2), 1)},
        {"page read in write mode", enterWrite(), pageRead(0x3A, 50)},
        {"page write in read mode", enterRead(), pageWrite(0x39, 50, pattern(1024, 2), 1)},
        {"page read not on a page boundary", enterRead(),
         frame(0x3A, be16(50 * 1024 + 1) + be16(0x400), Sum::Frame)},
        {"RAM read past the external RAM", enterWrite(), ramRead(0x85, 0xAFF, 2)},
        {"RAM read of an unknown space", enterWrite(), ramRead(0x12, 0, 1)},
        {"control with an unknown payload", enterWrite(), control(0x11, bytes({1, 2, 3}))},
        {"control with a wrong sub-code guard", enterWrite(),
         frame(0x38, bytes({0x22, 0, 0, 1, 1, 1}), Sum::Frame)},
    };
    // Compared after the loop, so a refused page write that still changed flash anywhere would
    // show.
    const QByteArray flashBefore = radio.flash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.enter.isEmpty()) session(c.enter);
        EXPECT_TRUE(silentOn(c.request));
        // Whatever came before, the radio takes the next good frame.
        EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
    }
    EXPECT_EQ(radio.flash(), flashBefore);
    // The refused RAM write carried 9 for this address.
    EXPECT_EQ(static_cast<uint8_t>(radio.inRam(0x40, 1)[0]), 0);
}

TEST_F(K6RadioEmulator, SkipsLineNoiseAndDropsAFrameThatStopsHalfWay) {
    EXPECT_EQ(exchange(bytes({0x00, 0x13, 0xFF}) + hello(), 6), swappedHead(hello()));
    session(enterWrite());
    const std::size_t before = radio.log().size();
    // Twenty of 1034 bytes: a valid head and the start of the data, then nothing.
    send(pageWrite(0x39, 51, pattern(1024, 5), 3).left(20));
    // The radio has to give up by itself, as nothing more is sent. A hello written before that
    // could be taken for the rest of the page.
    ASSERT_TRUE(k6::test::Eventually([&] { return radio.log().size() > before; }, kWaitBoundMs));
    EXPECT_EQ(radio.log().back().rejected, QStringLiteral("incomplete"));
    EXPECT_FALSE(bytesWaiting());
    EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
}

// A marker written behind the program's bytes reaches the radio after all of them, whatever the
// radio made of them, and leaves no log entry and no reply of its own.
TEST_F(K6RadioEmulator, AMarkerComesAfterEverythingSentBeforeItAndIsNotLogged) {
    struct Case {
        const char* what;
        QByteArray sent;
        std::vector<QString> logged;  // the radio's reason for each entry; empty where it answered
        int replyBytes;
    };
    // The first case leaves the radio in read mode, yet the page read in the second is refused:
    // its hello starts a new session with no mode set.
    const std::vector<Case> cases = {
        {"answered frames", hello() + enterRead(), {QString(), QString()}, 12},
        {"a frame the radio ignores",
         hello() + pageRead(0x3A, 50),
         {QString(), QStringLiteral("not in read mode")},
         6},
        {"a frame whose head the radio rejects", frame(0x35, {}), {QStringLiteral("unknown command")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        radio.clearLog();
        send(c.sent);
        const int marker = radio.sendMarker();
        // Once the marker is taken, the frames before it have been handled, so the log can be
        // compared in full without guessing how long the radio needs.
        ASSERT_TRUE(k6::test::Eventually([&] { return radio.markersTaken() >= marker; }, kWaitBoundMs));
        std::vector<QString> logged;
        for (const k6::emu::RadioFrame& f : radio.log()) logged.push_back(f.rejected);
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(receive(c.replyBytes).size(), c.replyBytes);
        EXPECT_FALSE(bytesWaiting());
        // The next case must not start while the radio still skips the line, or its first frame
        // would be swallowed.
        ASSERT_TRUE(k6::test::Eventually([&] { return !radio.skippingLine(); }, kWaitBoundMs));
    }
}

// The radio listens on behind a marker: a frame written right behind it is heard and answered.
TEST_F(K6RadioEmulator, AFrameRightBehindAMarkerIsAnswered) {
    const int marker = radio.sendMarker();
    EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
    ASSERT_TRUE(k6::test::Eventually([&] { return radio.markersTaken() >= marker; }, kWaitBoundMs));
    const auto log = radio.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].replied);
}

// Markers that come while the radio ignores the rest of a rejected frame are taken and do not
// keep it deaf: it listens again once the program's own bytes have stopped, however many come.
TEST_F(K6RadioEmulator, MarkersDoNotKeepTheRadioDeafAfterARejectedFrame) {
    send(frame(0x35, {}));
    // Without this wait the loop below could find the radio not yet skipping, because it had not
    // read the frame, and end before a single marker was sent.
    ASSERT_TRUE(k6::test::Eventually([&] { return !radio.log().empty(); }, kWaitBoundMs));
    int marker = 0;
    QElapsedTimer sending;
    sending.start();
    // Ends when the radio listens again. The time bound only keeps a radio that stays deaf from
    // hanging the test; the check behind the loop then fails.
    while (radio.skippingLine() && sending.elapsed() < kWaitBoundMs) {
        marker = radio.sendMarker();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(radio.skippingLine()) << marker << " markers kept the radio deaf";
    ASSERT_TRUE(k6::test::Eventually([&] { return radio.markersTaken() >= marker; }, kWaitBoundMs));
    EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
}

TEST_F(K6RadioEmulator, CommandsNeedASessionAndTheClosingWordsEndIt) {
    EXPECT_TRUE(silentOn(enterWrite())) << "enter without hello";
    EXPECT_TRUE(silentOn(control(0x22, toBytes(k6::kEndSessionPayload)))) << "control without hello";

    struct Case {
        int sub;
        QByteArray payload;
    };
    for (const Case& c :
         {Case{0x00, toBytes(k6::kFinishSoftWritePayload)}, Case{0x11, toBytes(k6::kFinishDataWritePayload)},
          Case{0x22, toBytes(k6::kEndSessionPayload)}}) {
        SCOPED_TRACE(c.sub);
        // Every case needs its own session, because the closing word of the one before ended it.
        session(enterWrite());
        const QByteArray close = control(c.sub, c.payload);
        EXPECT_EQ(exchange(close, 6), swappedHead(close));
        EXPECT_TRUE(silentOn(ramRead(0x85, 0, 1))) << "session over";
    }

    // Live values and key presses leave the session open; a keypad press needs only a hello.
    session(enterWrite());
    // These use the same command as the closing words, and the sub-code 0x22 of one of them; the
    // payload alone decides whether the session ends.
    for (const QByteArray& live :
         {control(0x22, bytes({0xDC, 0xDC, 0x80})), control(0x22, bytes({0x2A, 0x2A, 5}))})
        EXPECT_EQ(exchange(live, 6), swappedHead(live));
    // One byte read back, 6 + 5 + 1 + 2 = 14 bytes in all, proves the session is still open.
    EXPECT_EQ(exchange(ramRead(0x85, 0, 1), 14).size(), 14);
    EXPECT_EQ(exchange(hello(), 6).size(), 6);
    const QByteArray key = control(0x55, bytes({0x25, 0x25, 0x25}));
    EXPECT_EQ(exchange(key, 6), swappedHead(key));
}

TEST_F(K6RadioEmulator, ASoftwareWriteMakesTheNewSoftwaresIdTheRadiosIdentity) {
    const QByteArray oldId = QByteArray::fromHex("10360568660000000066");
    const QByteArray softIdRecord = QByteArray::fromHex("1136071170");
    // The new identity is the five record bytes, bytes 5 to 8 of the old one, and the last record
    // byte again: 11 36 07 11 70, 00 00 00 00, 70.
    const QByteArray adopted = softIdRecord + oldId.mid(5, 4) + softIdRecord.right(1);
    struct Case {
        int sub;
        QByteArray payload;
        QByteArray idAfter;
    };
    // The record lies in flash in both cases, so the difference comes from the closing word alone:
    // finishing a data write keeps the old identity, finishing a software write adopts the record.
    for (const Case& c : {Case{0x11, toBytes(k6::kFinishDataWritePayload), oldId},
                          Case{0x00, toBytes(k6::kFinishSoftWritePayload), adopted}}) {
        SCOPED_TRACE(c.sub);
        radio.setRadioId(oldId);
        radio.setFlash(0x1C20, softIdRecord);
        session(enterWrite());
        const QByteArray close = control(c.sub, c.payload);
        EXPECT_EQ(exchange(close, 6), swappedHead(close));
        EXPECT_EQ(radio.extRam(k6::emu::kRadioIdAddr, k6::emu::kRadioIdBytes), c.idAfter);
    }
}

TEST_F(K6RadioEmulator, LogsEveryFrameWithItsFields) {
    session(enterRead());
    exchange(pageRead(0x3A, 57), 1037);
    // Sent for its log entry; the result is judged below from entry 3.
    silentOn(pageRead(0x34, 57));
    const auto log = radio.log();
    // The hello and the mode word from session() come first, so the page read is entry 2 and the
    // refused one entry 3.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].command, 0x31);
    EXPECT_EQ(log[2].command, 0x3A);
    EXPECT_EQ(log[2].page, 57);
    EXPECT_EQ(log[2].address, 57 * 1024);
    EXPECT_EQ(log[2].bytes, pageRead(0x3A, 57));
    EXPECT_TRUE(log[2].replied);
    EXPECT_EQ(log[2].replyLength, 1037);
    EXPECT_TRUE(log[2].rejected.isEmpty());
    EXPECT_FALSE(log[3].replied);
    EXPECT_FALSE(log[3].rejected.isEmpty());
    radio.clearLog();
    EXPECT_TRUE(radio.log().empty());
}

TEST_F(K6RadioEmulator, DropsTheFirstRepliesButActsOnTheFrames) {
    RadioFaults f;
    f.command = 0x37;
    f.dropFirstReplies = 1;
    radio.setFaults(f);
    session(enterWrite());  // not counted: another command
    EXPECT_TRUE(silentOn(ramWrite(0x37, 0x50, bytes({0x11}))));
    // The write took effect although its reply was dropped, so a sender that repeats the frame
    // after a timeout makes the radio act twice.
    EXPECT_EQ(static_cast<uint8_t>(radio.inRam(0x50, 1)[0]), 0x11);
    EXPECT_EQ(exchange(ramWrite(0x37, 0x50, bytes({0x22})), 6).size(), 6);
    EXPECT_EQ(radio.log()[2].fault, QStringLiteral("dropped"));
}

TEST_F(K6RadioEmulator, CorruptsOneByteOfTheChosenReply) {
    RadioFaults f;
    // Replies count from 0: the first hello is answered intact, the second has byte 4 inverted,
    // and the third is intact again.
    f.corruptReply = 1;
    f.corruptOffset = 4;
    radio.setFaults(f);
    EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
    QByteArray bad = swappedHead(hello());
    bad[4] = static_cast<char>(~static_cast<uint8_t>(bad[4]));
    EXPECT_EQ(exchange(hello(), 6), bad);
    EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
}

// Times are checked from below only: a late thread stretches them, never shortens them. That a
// split reply's first piece comes ahead of the rest is seen inside a pause that only the test ends,
// so however late the test's thread runs, the pause is still on when it looks.
TEST_F(K6RadioEmulator, SplitsDelaysAndPadsReplies) {
    const QByteArray reply = swappedHead(hello());
    RadioFaults f;
    f.splitAt = 2;
    // Ten times the wait bound, so the pause cannot run out while the test looks at the line;
    // endSplitPause() cuts it short.
    f.splitPauseMs = 10 * kWaitBoundMs;
    radio.setFaults(f);
    send(hello());
    ASSERT_EQ(receive(2), reply.left(2));
    EXPECT_FALSE(bytesWaiting());
    EXPECT_TRUE(radio.inSplitPause()) << "the first piece is out while the radio still holds the rest";
    radio.endSplitPause();
    EXPECT_EQ(receive(4), reply.mid(2));

    f.splitPauseMs = 300;
    radio.setFaults(f);
    // Started before the request goes out, so the measured time contains the whole pause.
    QElapsedTimer t;
    t.start();
    send(hello());
    EXPECT_EQ(receive(6), reply);
    EXPECT_GE(t.elapsed(), 300) << "the second piece waits for the pause";

    // The split settings must go first, or they would act together with the delay.
    f = {};
    f.delayMs = 300;
    radio.setFaults(f);
    t.start();
    send(hello());
    EXPECT_EQ(receive(1), reply.left(1));
    EXPECT_GE(t.elapsed(), 300) << "not a byte before the delay";
    EXPECT_EQ(receive(5), reply.mid(1));

    f = {};
    f.trailingBytes = 3;
    radio.setFaults(f);
    EXPECT_EQ(exchange(hello(), 9), reply + bytes({0xA5, 0xA5, 0xA5}));
    radio.setFaults({});
    // Any surplus byte from the exchange before would arrive ahead of this reply and spoil the
    // comparison.
    EXPECT_EQ(exchange(hello(), 6), reply) << "no more than three trailing bytes";
}

TEST_F(K6RadioEmulator, GoesSilentAfterTheGivenNumberOfFrames) {
    RadioFaults f;
    // The hello and the mode word of session() use up the two frames, so the RAM write is the
    // first to go unanswered. The radio still logs it, which silentOn() depends on.
    f.silentAfterFrames = 2;
    radio.setFaults(f);
    session(enterWrite());
    EXPECT_TRUE(silentOn(ramWrite(0x37, 0x60, bytes({0x33}))));
    EXPECT_EQ(static_cast<uint8_t>(radio.inRam(0x60, 1)[0]), 0) << "a silent radio does not act either";
    EXPECT_TRUE(silentOn(hello()));
    radio.setFaults({});
    EXPECT_EQ(exchange(hello(), 6).size(), 6);
}

// Counting only frames of one kind, hellos and session starts sent again and again do not bring
// the fault nearer: it comes with the first frame of that kind past the count.
TEST_F(K6RadioEmulator, CountsOnlyTheFramesOfTheKindTheFaultIsAbout) {
    RadioFaults f;
    f.countFramesOf = 0x3A;
    f.silentAfterFrames = 1;
    radio.setFaults(f);
    // Three sessions send six frames and none of them counts towards the limit, so the first page
    // read is still answered and the second is not.
    for (int i = 0; i < 3; ++i) session(enterRead());
    EXPECT_EQ(exchange(pageRead(0x3A, 50), 1037).size(), 1037);
    session(enterRead());
    EXPECT_TRUE(silentOn(pageRead(0x3A, 51)));
    EXPECT_TRUE(silentOn(hello())) << "once silent, silent to every kind";

    f = {};
    f.countFramesOf = 0x32;
    // Zero means that the very first frame of the counted kind sets the fault off; the hellos
    // before it are still answered.
    f.cablePulledAfterFrames = 0;
    radio.setFaults(f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(exchange(hello(), 6), swappedHead(hello()));
    const std::size_t before = radio.log().size();
    send(enterRead());
    ASSERT_TRUE(k6::test::Eventually([&] { return radio.log().size() > before; }, kWaitBoundMs));
    EXPECT_EQ(radio.log().back().command, 0x32);
    EXPECT_EQ(radio.log().back().fault, QStringLiteral("cable pulled"));
}

TEST_F(K6RadioEmulator, PacingHoldsTheLineRate) {
    radio.setLineRate(19200);
    session(enterRead());
    const QByteArray req = pageRead(0x3A, 53);
    QElapsedTimer t;
    t.start();
    const QByteArray r = exchange(req, 1037);
    const qint64 ms = t.elapsed();
    ASSERT_EQ(r.size(), 1037);
    // A byte is reckoned as 11 bits on the line. With 12 bytes out and 1037 back, that is 1049 *
    // 11 / 19200 s, or about 601 ms.
    const double wireMs = (req.size() + r.size()) * 11 * 1000.0 / 19200;  // about 600 ms
    // The tenth allowed off puts the limit near 541 ms. There is no upper limit, since a busy
    // machine may only make the exchange longer.
    EXPECT_GE(ms, 0.9 * wireMs);
}

}  // namespace
