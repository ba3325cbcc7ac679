// ApplyFilterToFile: filters every channel of an audio file into a new file of the same
// container and sample format, written through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "hostapp/audio/AudioFile.h"

struct ApplyReport {
    AudioStreamInfo input;
    int64_t frames = 0;   // frames written (as many as were read)
    int64_t clipped = 0;  // samples clipped to an integer format's range
};

// y[n] = sum_k h[k] x[n - k] for n = 0 .. frames - 1 on each channel: the output
// has the input's length and carries the filter's delay of (taps - 1) / 2 samples.
// progress (when set) gets the fraction done, from 0 to 1. Throws AudioError; out
// is then as it was. taps must not be empty.
ApplyReport ApplyFilterToFile(const std::string& in, const std::string& out, std::span<const double> taps,
                              const std::function<void(double)>& progress = {});
