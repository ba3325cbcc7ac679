// ProcessingGrid: the block sizes, sampling frequencies and pin formats the processing check runs.
#pragma once

#include <cstdint>
#include <vector>

#include "host/QVEffect.h"

struct PinCase {
    const char* name;
    uint32_t flags;
    bool capacityFromList;  // capacities 1..65536 independent of the block size
    bool countDiffers;      // the host carries fewer elements than the capacity
    bool nullData;          // the pin has no memory
    bool varLen;            // the effect sets count: N of its design, or 0
    bool wholeBlocks;       // a full block is silence or one whole design

    int32_t Capacity(int32_t block, size_t index) const;
    int32_t Count(int32_t block, int32_t capacity) const;
};

struct GridPlan {
    std::vector<int32_t> blockSizes;
    std::vector<int32_t> sampleRates;
    std::vector<PinCase> pins;
};

// The whole grid from level 3 on; fewer rates and formats below.
GridPlan PlanGrid(int level);
