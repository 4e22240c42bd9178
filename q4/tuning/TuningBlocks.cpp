/*
 * Walks the block list of a transfer job, from its first block to kCloneEndState.
 */
#include "q4/tuning/TuningBlocks.h"

#include "q4/core/CloneProtocol.h"

namespace q4 {

int FirstTuningBlock(uint8_t job) {
    return TuningJobMovesBandLimits(job) ? kBandLimitBlock : kTuningFirstBlock;
}

int LastTuningBlock(uint8_t job) {
    return TuningJobMovesBandLimits(job) ? kVfoBlockB : kTuningLastBlock;
}

// Band-limit jobs run 0xD0, 0x81, 0x82, which is not ascending, so the end is tested by equality,
// not by size.
int NextTuningBlock(uint8_t job, int block) {
    if (block == LastTuningBlock(job)) return kCloneEndState;
    if (block == kBandLimitBlock) return kVfoBlockA;
    return block + 1;
}

std::vector<int> TuningBlockList(uint8_t job) {
    std::vector<int> blocks;
    for (int b = FirstTuningBlock(job); b != kCloneEndState; b = NextTuningBlock(job, b)) blocks.push_back(b);
    return blocks;
}

}  // namespace q4
