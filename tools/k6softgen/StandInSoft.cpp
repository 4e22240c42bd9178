#include "tools/k6softgen/StandInSoft.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "k6/link/Images.h"
#include "k6/shell/DefaultFiles.h"

namespace k6tools {
namespace {

// Recipe. The code and boot areas are filler bytes from a fixed seed: the program only relies
// on their layout, the software ID record and the data pages' defaults.
constexpr unsigned kCodeSeed = 0x4B360A66u;
constexpr int kCodeEnd = 0xC800;  // below: controller software; from here on: data pages

// The areas the image covers, first and last address.
struct Run {
    int first, last;
};
constexpr std::array<Run, 18> kRuns{{
    {0x0000, 0x0002},
    {0x0029, 0x0038},
    {0x007B, 0x007C},
    {0x0080, 0x00A1},
    {0x0200, 0x02C4},
    {0x0300, 0x075C},
    {0x0A00, 0x12E8},
    {0x1500, 0x5FC6},
    {0x6000, 0x94A8},
    {0xA000, 0xC727},
    {0xC800, 0xE78D},
    {0xE800, 0xE84F},
    {0xE890, 0xE891},
    {0xE900, 0xEC60},
    {0xEC80, 0xECA9},
    {0xECD0, 0xECFF},
    {0xF000, 0xF87F},
    {0xFC00, 0xFFFF},
}};

// The software ID at 0x1C20: version 10 (BCD), 2036-06, day 6, a spare byte, code 102.
constexpr int kSoftIdAddr = 0x1C20;
constexpr std::array<uint8_t, 5> kSoftId{0x10, 0x36, 0x06, 0x68, 0x66};

// Full records cut in two halves of 8 bytes: one in the boot code, ten among the channels and
// 49 in the code after the software ID; and two pairs of full records re-cut as 11 + 11 + 10.
constexpr int kBootSplit = 0x1000;
constexpr int kChannelSplitFirst = 0xC800, kChannelSplitStep = 0x300, kChannelSplits = 10;
constexpr int kCodeSplitFirst = 0x2000, kCodeSplitStep = 0x200, kCodeSplits = 49;
constexpr std::array<int, 2> kThreeWayPairs{0xA100, 0xB100};

// Alignment bytes a fresh radio holds in the form the alignment load leaves them, so that
// loading the image and showing its alignment changes nothing.
constexpr int kHighSpeedParam = 0xE890;
constexpr uint8_t kHighSpeedParamValue = 150;
constexpr int kPwrOutputFirst = 0xE900, kPwrOutputCount = 3;
constexpr uint8_t kPwrOutputMax = 15;
constexpr int kPwrTableFirst = 0xF800, kPwrTableBytes = 51;  // check word low, high follows
constexpr uint16_t kPwrCheckStart = 0x5A5A;

struct Record {
    int addr, count;
};

void FillCode(k6::FlashBytes& image) {
    std::mt19937 gen(kCodeSeed);
    for (int a = 0; a < kCodeEnd; ++a) image[a] = static_cast<uint8_t>(gen() & 0xFF);
    std::copy(kSoftId.begin(), kSoftId.end(), image.begin() + kSoftIdAddr);
}

void FillData(k6::FlashBytes& image) {
    std::fill(image.begin() + kCodeEnd, image.end(), uint8_t{0xFF});
    k6::FillNewRadioData(image);
    image[kHighSpeedParam] = kHighSpeedParamValue;
    for (int i = 0; i < kPwrOutputCount; ++i)
        image[kPwrOutputFirst + i] = std::min(image[kPwrOutputFirst + i], kPwrOutputMax);
    uint32_t sum = kPwrCheckStart;
    for (int i = 0; i < kPwrTableBytes; ++i) sum += image[kPwrTableFirst + i];
    image[kPwrTableFirst + kPwrTableBytes] = static_cast<uint8_t>(sum & 0xFF);
    image[kPwrTableFirst + kPwrTableBytes + 1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
}

std::vector<Record> CutRuns() {
    std::vector<Record> out;
    for (const Run& r : kRuns) {
        for (int a = r.first; a <= r.last;) {
            const int end = std::min(r.last, (a / 16) * 16 + 15);
            out.push_back({a, end - a + 1});
            a = end + 1;
        }
    }
    return out;
}

bool SplitsInHalves(int addr) {
    if (addr == kBootSplit) return true;
    for (int k = 0; k < kChannelSplits; ++k)
        if (addr == kChannelSplitFirst + k * kChannelSplitStep) return true;
    for (int k = 0; k < kCodeSplits; ++k)
        if (addr == kCodeSplitFirst + k * kCodeSplitStep) return true;
    return false;
}

std::vector<Record> ApplySplits(const std::vector<Record>& cut) {
    std::vector<Record> out;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const Record r = cut[i];
        if (r.count == 16 && SplitsInHalves(r.addr)) {
            out.push_back({r.addr, 8});
            out.push_back({r.addr + 8, 8});
        } else if (r.count == 16 && std::ranges::find(kThreeWayPairs, r.addr) != kThreeWayPairs.end()) {
            out.push_back({r.addr, 11});
            out.push_back({r.addr + 11, 11});
            out.push_back({r.addr + 22, 10});
            ++i;  // the pair's second record is in these three
        } else {
            out.push_back(r);
        }
    }
    return out;
}

QString Hex2(unsigned v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString RecordLine(const k6::FlashBytes& image, const Record& r) {
    unsigned sum = static_cast<unsigned>(r.count) + (r.addr >> 8) + (r.addr & 0xFF);
    QString line =
        QStringLiteral(":") + Hex2(r.count) + Hex2(r.addr >> 8) + Hex2(r.addr) + QStringLiteral("00");
    for (int i = 0; i < r.count; ++i) {
        const uint8_t b = image[r.addr + i];
        line += Hex2(b);
        sum += b;
    }
    return line + Hex2(0x100 - (sum & 0xFF));
}

}  // namespace

QStringList MakeStandInSoftLines() {
    k6::FlashBytes image{};
    FillCode(image);
    FillData(image);
    QStringList lines;
    for (const Record& r : ApplySplits(CutRuns())) lines << RecordLine(image, r);
    lines << QStringLiteral(":00000001FF");
    return lines;
}

}  // namespace k6tools
