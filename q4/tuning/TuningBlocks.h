#pragma once

#include <cstdint>
#include <vector>

namespace q4 {

// The tuning window's transfer jobs (its CloneTunStatus byte).
enum TuningJob : uint8_t {
    kJobReadBandLimits = 0,
    kJobWriteBandLimits = 1,
    kJobReadTuning = 2,
    kJobWriteTuning = 3,
};

constexpr bool TuningJobReads(uint8_t job) {
    return job == kJobReadBandLimits || job == kJobReadTuning;
}
constexpr bool TuningJobMovesBandLimits(uint8_t job) {
    return job == kJobReadBandLimits || job == kJobWriteBandLimits;
}

// Blocks are single image records of 16 bytes.
constexpr int kTuningBlockLength = 16;
// Band-limit jobs: the band-limit record, then the two VFO records.
constexpr int kBandLimitBlock = 0xD0;
constexpr int kVfoBlockA = 0x81;
constexpr int kVfoBlockB = 0x82;
// Tuning jobs: the tuning area 0xEE0-0xFFF, record by record.
constexpr int kTuningFirstBlock = 0xEE;
constexpr int kTuningLastBlock = 0xFF;

int FirstTuningBlock(uint8_t job);
int LastTuningBlock(uint8_t job);
// The block after `block` in `job`'s list, or kCloneEndState after the last one.
int NextTuningBlock(uint8_t job, int block);
std::vector<int> TuningBlockList(uint8_t job);

// Bytes of the identification reply a write compares with the image's band-limit record.
constexpr int kTuningIdentComparedBytes = 12;

}  // namespace q4
