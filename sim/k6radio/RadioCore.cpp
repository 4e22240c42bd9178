/*
 * Answers programming frames from the radio's memories and a small session state. A caller first
 * lets head() judge the growing buffer, then hands exactly one complete frame to handle(), which
 * prepares an acknowledgement and passes it to the handler for the command. A handler either
 * extends that reply or goes through reject(), which turns it into silence. A hello wakes the
 * session, an enter command picks read or write mode, and a finishing control command ends both.
 * Nothing here locks, so callers on several threads must serialise access themselves.
 */
#include "sim/k6radio/RadioCore.h"

#include "k6/link/RadioConstants.h"

#include <algorithm>
#include <chrono>

namespace k6::emu {

namespace {

constexpr uint8_t kStart = 0x5A;
constexpr int kHeadBytes = 6;  // start, command, four guard bytes

// Frame lengths by command, fields and checks included.
constexpr int kHelloLen = kHeadBytes;
constexpr int kEnterLen = kHeadBytes + 3;
// Page number, 1024 data bytes, scramble key and check word: 6 + 1 + 1024 + 1 + 2 = 1034 bytes.
constexpr int kPageWriteLen = kHeadBytes + 1 + kFlashPageBytes + 1 + 2;
constexpr int kPageReadLen = kHeadBytes + 4 + 2;
constexpr int kRamReadLen = kHeadBytes + 5 + 2;
constexpr int kRamWriteFixedLen = kHeadBytes + 5 + 2;  // plus the data bytes
constexpr int kControlLen = kHeadBytes + 6 + 2;

// Words travel high byte first. The casts to uint8_t matter because a plain char may be signed,
// and 0x80 or above would then spoil the result.
int word(const QByteArray& f, int at) {
    return (static_cast<uint8_t>(f[at]) << 8) | static_cast<uint8_t>(f[at + 1]);
}
const uint8_t* raw(const QByteArray& f, int at) {
    return reinterpret_cast<const uint8_t*>(f.constData()) + at;
}
void appendWord(QByteArray& out, uint16_t w) {
    out.append(static_cast<char>(w >> 8));
    out.append(static_cast<char>(w & 0xFF));
}
// Expects the check word directly behind the summed bytes, so the frame must hold count + 2 bytes
// from this offset.
bool checkAt(const QByteArray& f, int from, int count) {
    return RadioSum(raw(f, from), count) == word(f, from + count);
}

// Of the 64 pages, 0 to 49 and 63 hold code, and 50 to 62 hold data.
bool isCodePage(int page) {
    return page <= 49 || page == 63;
}
// The command must match the kind of page: a data command on page 49 fails, and so does a code
// command on page 50.
bool pageFitsCommand(uint8_t cmd, int page) {
    if (page < 0 || page >= kFlashBytes / kFlashPageBytes) return false;
    const bool code = cmd == kWriteCodePage || cmd == kReadCodePage;
    return code == isCodePage(page);
}

// The reply repeats the command and guard bytes with their nibbles swapped, so command 0x31 comes
// back as 0x13. The start byte stays as it is.
QByteArray replyHead(const QByteArray& f) {
    QByteArray r(1, static_cast<char>(kStart));
    for (int i = 1; i < kHeadBytes; ++i) {
        const auto b = static_cast<uint8_t>(f[i]);
        r.append(static_cast<char>(static_cast<uint8_t>((b << 4) | (b >> 4))));
    }
    return r;
}

// Keeps the frame fields filled in so far, so a log can still show what the refused frame asked
// for.
RadioCore::Outcome reject(RadioCore::Outcome out, const QString& why) {
    out.frame.rejected = why;
    out.reply.reset();
    return out;
}

}  // namespace

uint16_t RadioSum(const uint8_t* bytes, int count) {
    unsigned sum = 0x5AA5;
    for (int i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

// Pages leave the radio with position offset 10 and arrive with offset 7; the programmer uses the
// mirror image of both.
uint8_t RadioScrambleOut(uint8_t plain, int position, uint8_t key) {
    // The sum is worked out as int and cut to eight bits by the cast. The position offset repeats
    // every 256 bytes, so a page goes through it four times.
    return static_cast<uint8_t>(kPageScrTable2[plain] + kPageScrTable3[(position + 10) & 0xFF] -
                                kPageScrTable1[key]);
}
uint8_t RadioUnscrambleIn(uint8_t scrambled, int position, uint8_t key) {
    // The inner cast wraps the difference into 0 to 255 before it serves as a table index; without
    // it a negative index could result.
    return kPageScrTable1[static_cast<uint8_t>(scrambled - kPageScrTable3[(position + 7) & 0xFF] +
                                               kPageScrTable1[key])];
}

RadioCore::RadioCore()
    : keys_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    // Erased FLASH reads 0xFF, while both RAMs start as zeros from their initialisers.
    flash.fill(0xFF);
}

// Meant to be called again as bytes arrive. An empty result means NeedMore; an unknown command is
// refused after two bytes, a wrong guard only once six are there.
FrameHead RadioCore::head(const QByteArray& buf) const {
    if (buf.size() < 2) return {};
    const auto cmd = static_cast<uint8_t>(buf[1]);
    int len = 0;
    switch (cmd) {
        case kHello:
            len = kHelloLen;
            break;
        case kEnter:
            len = kEnterLen;
            break;
        case kWriteCodePage:
        case kWriteDataPage:
            len = kPageWriteLen;
            break;
        case kReadCodePage:
        case kReadDataPage:
            len = kPageReadLen;
            break;
        case kReadRam:
            len = kRamReadLen;
            break;
        case kWriteRam:
            len = kRamWriteFixedLen;
            break;
        case kControl:
            len = kControlLen;
            break;
        default:
            return {FrameHead::Reject, 0, QStringLiteral("unknown command")};
    }
    if (buf.size() < kHeadBytes) return {};
    // The switch above has turned away unknown codes, among them 0x35 in the middle of the range,
    // so only known commands reach this table.
    const Bytes4& guard = kCommandGuard[cmd - kFirstCommand];
    for (int i = 0; i < 4; ++i)
        if (static_cast<uint8_t>(buf[2 + i]) != guard[i])
            return {FrameHead::Reject, 0, QStringLiteral("guard")};
    // Only this command varies in length. With 16 data bytes the frame is 13 + 16 = 29 bytes long.
    if (cmd == kWriteRam) {
        if (buf.size() < kHeadBytes + 5) return {};
        const int n = word(buf, kHeadBytes + 3);
        // Refusing a bad length here keeps the radio from waiting for bytes that will not come.
        // The limit is that of the larger RAM; ram() later applies the one for the space
        // addressed.
        if (n < 1 || n > kExtRamBytes) return {FrameHead::Reject, 0, QStringLiteral("length")};
        len += n;
    }
    return {FrameHead::Complete, len, {}};
}

// Relies on the length head() gave: the handlers index into the frame without testing its size
// again.
RadioCore::Outcome RadioCore::handle(const QByteArray& f) {
    Outcome out;
    out.frame.bytes = f;
    out.frame.command = static_cast<uint8_t>(f[1]);
    // Prepared up front, so a handler that returns it untouched sends a bare acknowledgement.
    out.reply = replyHead(f);
    switch (out.frame.command) {
        case kHello:
            awake_ = true;
            // A hello in mid-session drops the mode, so an enter command must follow before pages
            // or RAM can be used.
            mode_ = Mode::None;
            return out;
        case kEnter: {
            // Needs a hello but no fresh one for a change of mode. A wrong mode word leaves the
            // earlier mode in force.
            if (!awake_) return reject(out, QStringLiteral("no hello"));
            const Bytes3 w{static_cast<uint8_t>(f[6]), static_cast<uint8_t>(f[7]),
                           static_cast<uint8_t>(f[8])};
            if (w == kWriteModeWord) {
                mode_ = Mode::Write;
            } else if (w == kReadModeWord) {
                mode_ = Mode::Read;
            } else {
                return reject(out, QStringLiteral("mode word"));
            }
            return out;
        }
        case kWriteCodePage:
        case kWriteDataPage:
            return pageWrite(f, std::move(out));
        case kReadCodePage:
        case kReadDataPage:
            return pageRead(f, std::move(out));
        case kReadRam:
            return ramRead(f, std::move(out));
        case kWriteRam:
            return ramWrite(f, std::move(out));
        case kControl:
            return control(f, std::move(out));
        default:
            return reject(out, QStringLiteral("unknown command"));
    }
}

RadioCore::Outcome RadioCore::pageWrite(const QByteArray& f, Outcome out) {
    const int page = static_cast<uint8_t>(f[kHeadBytes]);
    out.frame.page = page;
    constexpr int data = kHeadBytes + 1;
    // The sum covers the data and the key but not the page number. FLASH stays unchanged until the
    // check, mode and page tests have passed.
    if (!checkAt(f, data, kFlashPageBytes + 1)) return reject(out, QStringLiteral("check"));
    if (mode_ != Mode::Write) return reject(out, QStringLiteral("not in write mode"));
    if (!pageFitsCommand(out.frame.command, page)) return reject(out, QStringLiteral("page and command"));
    const auto key = static_cast<uint8_t>(f[data + kFlashPageBytes]);
    uint8_t* dst = flash.data() + page * kFlashPageBytes;
    for (int i = 0; i < kFlashPageBytes; ++i)
        dst[i] = RadioUnscrambleIn(static_cast<uint8_t>(f[data + i]), i, key);
    // Summed over the decoded bytes now in FLASH, not over the scrambled ones received.
    appendWord(*out.reply, RadioSum(dst, kFlashPageBytes));
    return out;
}

RadioCore::Outcome RadioCore::pageRead(const QByteArray& f, Outcome out) {
    const int address = word(f, kHeadBytes);
    out.frame.address = address;
    out.frame.length = word(f, kHeadBytes + 2);
    // Addresses count bytes: 0xC800 / 1024 is page 50, which needs the data command.
    out.frame.page = address / kFlashPageBytes;
    if (!checkAt(f, 0, kHeadBytes + 4)) return reject(out, QStringLiteral("check"));
    if (mode_ != Mode::Read) return reject(out, QStringLiteral("not in read mode"));
    if (address % kFlashPageBytes != 0 || out.frame.length != kFlashPageBytes)
        return reject(out, QStringLiteral("address or length"));
    if (!pageFitsCommand(out.frame.command, out.frame.page))
        return reject(out, QStringLiteral("page and command"));
    const auto key = fixedReadKey ? *fixedReadKey : static_cast<uint8_t>(keys_() & 0xFF);
    QByteArray body = f.mid(kHeadBytes, 4);
    const uint8_t* src = flash.data() + address;
    QByteArray scrambled(kFlashPageBytes + 1, Qt::Uninitialized);
    for (int i = 0; i < kFlashPageBytes; ++i)
        scrambled[i] = static_cast<char>(RadioScrambleOut(src[i], i, key));
    scrambled[kFlashPageBytes] = static_cast<char>(key);
    body += scrambled;
    // The check covers the scrambled bytes and the key, not the echoed address and length. The
    // whole reply is 6 + 4 + 1025 + 2 = 1037 bytes.
    appendWord(body, RadioSum(raw(scrambled, 0), kFlashPageBytes + 1));
    out.reply->append(body);
    return out;
}

void RadioCore::adoptNewSoftwareId() {
    // The new software reports itself: its ID record and its code take the identity's place.
    std::copy_n(flash.begin() + kSoftIdFlashAddr, kSoftIdBytes, extRam.begin() + kRadioIdAddr);
    // The last of the five ID bytes is stored twice, as identity byte 4 and as byte 9. Bytes 5 to
    // 8 keep their old values.
    extRam[kRadioIdAddr + kRadioIdCodeByte] = flash[kSoftIdFlashAddr + kSoftIdBytes - 1];
}

// Returns null unless the whole span fits the chosen space: in internal RAM address 255 with
// length 1 passes, with length 2 it does not.
uint8_t* RadioCore::ram(int space, int address, int length) {
    if (length < 1) return nullptr;
    if (space == kSpaceInRam && address + length <= kInRamBytes) return inRam.data() + address;
    if (space == kSpaceExtRam && address + length <= kExtRamBytes) return extRam.data() + address;
    return nullptr;
}

RadioCore::Outcome RadioCore::ramRead(const QByteArray& f, Outcome out) {
    out.frame.space = static_cast<uint8_t>(f[kHeadBytes]);
    out.frame.address = word(f, kHeadBytes + 1);
    out.frame.length = word(f, kHeadBytes + 3);
    if (!checkAt(f, 0, kHeadBytes + 5)) return reject(out, QStringLiteral("check"));
    // RAM is reached in write mode only, even for reading.
    if (mode_ != Mode::Write) return reject(out, QStringLiteral("not in write mode"));
    const uint8_t* src = ram(out.frame.space, out.frame.address, out.frame.length);
    if (!src) return reject(out, QStringLiteral("space, address or length"));
    out.reply->append(f.mid(kHeadBytes, 5));
    out.reply->append(reinterpret_cast<const char*>(src), out.frame.length);
    appendWord(*out.reply, RadioSum(src, out.frame.length));
    return out;
}

RadioCore::Outcome RadioCore::ramWrite(const QByteArray& f, Outcome out) {
    out.frame.space = static_cast<uint8_t>(f[kHeadBytes]);
    out.frame.address = word(f, kHeadBytes + 1);
    out.frame.length = word(f, kHeadBytes + 3);
    constexpr int data = kHeadBytes + 5;
    // Sums only the data bytes. Their count is the same word head() used to size the frame, so the
    // sum stays within it.
    if (!checkAt(f, data, out.frame.length)) return reject(out, QStringLiteral("check"));
    if (mode_ != Mode::Write) return reject(out, QStringLiteral("not in write mode"));
    uint8_t* dst = ram(out.frame.space, out.frame.address, out.frame.length);
    if (!dst) return reject(out, QStringLiteral("space, address or length"));
    std::copy_n(raw(f, data), out.frame.length, dst);
    return out;
}

// Needs an awake session but no particular mode. Sub-code, two guard bytes and three payload bytes
// precede the check word.
RadioCore::Outcome RadioCore::control(const QByteArray& f, Outcome out) {
    const auto sub = static_cast<uint8_t>(f[kHeadBytes]);
    out.frame.subCode = sub;
    if (!checkAt(f, 0, kHeadBytes + 6)) return reject(out, QStringLiteral("check"));
    if (!awake_) return reject(out, QStringLiteral("no hello"));
    if (sub % kCtrlSubCodeStep != 0 || sub / kCtrlSubCodeStep >= kCtrlSubCodeCount)
        return reject(out, QStringLiteral("sub-code"));
    // The range test above keeps this index inside the table of guard pairs.
    const Bytes2& guard = kCtrlGuard[sub / kCtrlSubCodeStep];
    if (static_cast<uint8_t>(f[7]) != guard[0] || static_cast<uint8_t>(f[8]) != guard[1])
        return reject(out, QStringLiteral("sub-code guard"));
    const Bytes3 p{static_cast<uint8_t>(f[9]), static_cast<uint8_t>(f[10]), static_cast<uint8_t>(f[11])};
    bool endsSession = false;
    bool known = true;
    switch (sub) {
        case 0x00:
            endsSession = known = p == kFinishSoftWritePayload;
            break;
        case 0x11:
            endsSession = known = p == kFinishDataWritePayload;
            break;
        case 0x22:
            endsSession = p == kEndSessionPayload;
            // A selector must be sent twice to count. It is acknowledged and leaves the session
            // open.
            known = endsSession || (p[0] == p[1] && (p[0] == kFineTuneSelector || p[0] == kPowerSelector ||
                                                     p[0] == kSideKeySelector));
            break;
        case 0x55:
            known = p[0] == p[1] && p[1] == p[2] && p[0] >= kKeypadKeyBase;
            break;
        default:
            break;  // 0x33 and 0x44 take anything
    }
    if (!known) return reject(out, QStringLiteral("payload"));
    // Only the software finish replaces the identity; finishing a data write leaves it alone.
    if (sub == 0x00 && endsSession) adoptNewSoftwareId();
    if (endsSession) {
        awake_ = false;
        mode_ = Mode::None;
    }
    return out;
}

}  // namespace k6::emu
