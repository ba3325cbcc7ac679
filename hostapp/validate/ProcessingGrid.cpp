// ProcessingGrid: the tables of the processing check.
#include "hostapp/validate/ProcessingGrid.h"

#include <iterator>

namespace {

// Holds the values the grid is built from and the rules that turn a pin format into a capacity and
// a count. PlanGrid copies the tables and shortens them for low levels; PinCase then works out the
// numbers for each block size.
constexpr int32_t kBlockSizes[] = {1, 2, 17, 64, 256, 512, 1000, 2027, 4096, 16384};
constexpr int32_t kSampleRates[] = {1, 8000, 11025, 44100, 48000, 96000, 192000, 768000, 1234567};
// Capacities a host may give a "VarLen" pin, one per block size.
constexpr int32_t kCapacities[] = {1, 65536, 2, 17, 4096, 1000, 64, 2027, 256, 16384};

// The order matters: below level 3 the first four entries are the ones that run. The flags follow
// the order of the fields in PinCase.
const PinCase kPins[] = {
    {"PlayBuffer", PlayBuffer, false, false, false, false, true},
    {"PlayBuffer (count below capacity)", PlayBuffer, false, true, false, false, false},
    {"VarLen|Double64", VarLen | SampleFormat64, true, true, false, true, false},
    {"VarLen|Double64 (capacity = block)", VarLen | SampleFormat64, false, false, false, true, false},
    {"SampleBlock|Double64", SampleBlock | SampleFormat64, false, false, false, false, true},
    {"SingleValue|Double64", SingleValue | SampleFormat64, false, false, false, false, false},
    {"VarLen|Format32", VarLen | SampleFormat32, true, true, false, false, false},
    {"SampleBlock|Format8", SampleBlock | SampleFormat8, false, false, false, false, false},
    {"PlayBuffer|Double64", PlayBuffer | SampleFormat64, false, false, false, false, false},
    {"PlayBuffer (no memory)", PlayBuffer, false, false, true, false, false},
    {"no block type", SampleFormat64, false, false, false, false, false},
};

}  // namespace

// The index is that of the block size, so block 2 meets capacity 65536 and block 17 meets 2:
// larger and smaller than the block alike.
int32_t PinCase::Capacity(int32_t block, size_t index) const {
    return capacityFromList ? kCapacities[index % std::size(kCapacities)] : block;
}

// The division rounds down, so capacities 1 and 2 give a count of 0, and 1000 gives 333.
int32_t PinCase::Count(int32_t block, int32_t capacity) const {
    if ((flags & PinBlockTypeMask) == SingleValue) return 1;
    (void)block;
    return countDiffers ? capacity / 3 : capacity;
}

GridPlan PlanGrid(int level) {
    GridPlan plan;
    plan.blockSizes.assign(std::begin(kBlockSizes), std::end(kBlockSizes));
    plan.sampleRates.assign(std::begin(kSampleRates), std::end(kSampleRates));
    plan.pins.assign(std::begin(kPins), std::end(kPins));
    // Leaves 10 x 3 x 4 = 120 cases of the full 10 x 9 x 11 = 990; the block sizes stay complete.
    if (level < 3) {
        plan.sampleRates = {1, 48000, 1234567};
        plan.pins.resize(4);
    }
    return plan;
}
