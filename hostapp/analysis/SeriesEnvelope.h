// SeriesEnvelope: which samples of a long series to draw so that a few thousand points
// keep every peak and trough of millions.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Indices in [first, last] (inclusive), ascending: all of them when there are at
// most 2 * buckets, else each bucket's smallest and largest value's index in
// order of position. Both ends are always included. first <= last < values.size().
std::vector<size_t> EnvelopeIndices(std::span<const double> values, size_t first, size_t last, size_t buckets);
