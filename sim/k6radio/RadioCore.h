#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace k6::emu {

// The radio controller's memories as the radio holds them.
constexpr int kFlashBytes = 0x10000;
constexpr int kFlashPageBytes = 1024;
constexpr int kInRamBytes = 256;
constexpr int kExtRamBytes = 2816;

// External RAM places the programmer reads.
constexpr int kRadioIdAddr = 0x02F6;  // 10 identity bytes: software ID 0-4, software code 9
constexpr int kRadioIdBytes = 10;
constexpr int kRadioIdCodeByte = 9;
// FLASH place of the software ID (5 bytes, the software code last), which becomes the
// radio's identity after a software write.
constexpr int kSoftIdFlashAddr = 0x1C20;
constexpr int kSoftIdBytes = 5;
constexpr int kMarkerAddr = 0x0388;  // 6 marker bytes
constexpr int kMarkerBytes = 6;
constexpr int kFirmFlagAddr = 0x00F1;  // 0xFF lets any software date through

// Memory space bytes of the RAM commands.
constexpr uint8_t kSpaceInRam = 0x37;
constexpr uint8_t kSpaceExtRam = 0x85;

// Command codes as the radio knows them.
enum : uint8_t {
    kHello = 0x31,
    kEnter = 0x32,
    kWriteCodePage = 0x33,
    kReadCodePage = 0x34,
    kReadRam = 0x36,
    kWriteRam = 0x37,
    kControl = 0x38,
    kWriteDataPage = 0x39,
    kReadDataPage = 0x3A,
};

// One frame as the radio saw it, for tests to inspect. Fields that the command has not are -1.
struct RadioFrame {
    uint8_t command = 0;
    int page = -1;         // page commands
    int space = -1;        // RAM commands
    int address = -1;      // RAM commands and page reads
    int length = -1;       // RAM commands and page reads
    int subCode = -1;      // control command
    QByteArray bytes;      // the frame as received (for a rejected head, what had arrived of it)
    QString rejected;      // why the radio kept silent; empty when it acted on the frame
    bool replied = false;  // a reply went out (false also when a fault swallowed it)
    int replyLength = 0;   // bytes of that reply, trailing fault bytes included
    QString fault;         // the fault applied to this frame's reply, if any
};

// How much of a frame the radio needs, judged from its head.
struct FrameHead {
    enum Kind { NeedMore, Complete, Reject } kind = NeedMore;
    int length = 0;  // Complete: the whole frame's length
    QString reason;  // Reject
};

// The radio's side of the programming protocol, without any I/O: memories, session state and
// the answer to one complete frame. Written from the radio's point of view on purpose; it shares
// only the protocol's constants with the programmer.
class RadioCore {
public:
    RadioCore();

    // buf starts with the frame start byte 0x5A.
    FrameHead head(const QByteArray& buf) const;

    struct Outcome {
        RadioFrame frame;
        std::optional<QByteArray> reply;  // nothing: the radio stays silent
    };
    Outcome handle(const QByteArray& frame);

    std::array<uint8_t, kFlashBytes> flash{};
    std::array<uint8_t, kInRamBytes> inRam{};
    std::array<uint8_t, kExtRamBytes> extRam{};

    // A fixed key makes page reads repeatable in tests; nullopt draws a new key per read.
    std::optional<uint8_t> fixedReadKey;

    bool awake() const { return awake_; }
    enum class Mode { None, Write, Read };
    Mode mode() const { return mode_; }

private:
    Outcome pageWrite(const QByteArray& f, Outcome out);
    Outcome pageRead(const QByteArray& f, Outcome out);
    Outcome ramRead(const QByteArray& f, Outcome out);
    Outcome ramWrite(const QByteArray& f, Outcome out);
    Outcome control(const QByteArray& f, Outcome out);
    void adoptNewSoftwareId();
    uint8_t* ram(int space, int address, int length);

    bool awake_ = false;  // a hello came since the last session end
    Mode mode_ = Mode::None;
    std::mt19937 keys_;
};

// The radio's own arithmetic, exposed for its tests.
uint16_t RadioSum(const uint8_t* bytes, int count);  // 0x5AA5 plus the bytes, modulo 65536
uint8_t RadioScrambleOut(uint8_t plain, int position, uint8_t key);
uint8_t RadioUnscrambleIn(uint8_t scrambled, int position, uint8_t key);

}  // namespace k6::emu
