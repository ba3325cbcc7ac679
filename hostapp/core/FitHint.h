// FitHint: for a design longer than the output pin ("Filter too Long"), what would make it fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hostapp/core/DialogSpecification.h"
#include "hostapp/core/HostOptions.h"

// The Length field of the dialog takes whole numbers up to this.
inline constexpr int32_t kMaxVarLenLength = 999999;

struct FitHint {
    int32_t taps = 0;      // N, the designed tap count
    int32_t capacity = 0;  // the samples the output pin carries now
    bool varLen = false;   // the pin is "VarLen" now (else "PlayBuffer")
    // Remedy 1: the "VarLen" format with a Length of at least this; 0 when the
    // Length field cannot reach it.
    int32_t varLenLength = 0;
    // Remedy 2: "PlayBuffer" with a host block size of at least this; 0 when
    // the host takes no block that large.
    int32_t blockSize = 0;
};

// The hint for N taps on a pin of `capacity` samples. Both remedies ask for N.
FitHint MakeFitHint(int32_t taps, int32_t capacity, bool varLen, int32_t maxBlockSize = kMaxHostBlockSize);

// The hint for a dialog that shows "Filter too Long" with a tap count;
// nothing for any other state. `capacity` is the output pin's, as the host keeps it.
std::optional<FitHint> FitHintFor(const DialogSpecification& spec, int32_t capacity,
                                  int32_t maxBlockSize = kMaxHostBlockSize);

// One line, e.g. "N = 1207 taps, the pin carries 512: choose VarLen with
// Length ≥ 1207, or a block size ≥ 1207".
std::string FitHintText(const FitHint& hint);
