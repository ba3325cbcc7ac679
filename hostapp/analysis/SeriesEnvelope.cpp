// SeriesEnvelope: per-bucket minimum and maximum, the buckets searched in pieces on a few threads.
#include "hostapp/analysis/SeriesEnvelope.h"

#include <algorithm>
#include <utility>

#include "hostapp/analysis/ParallelPieces.h"

namespace {

// Short ranges come back whole; longer ones are cut into buckets whose extremes are searched in
// parallel, each bucket writing only its own slot, and then joined in bucket order on the calling
// thread, so the thread count does not change the result.
constexpr size_t kValuesPerPiece = size_t{1} << 16;

}  // namespace

std::vector<size_t> EnvelopeIndices(std::span<const double> values, size_t first, size_t last, size_t buckets) {
    std::vector<size_t> indices;
    if (values.empty() || first > last || last >= values.size()) return indices;
    const size_t count = last - first + 1;
    buckets = std::max<size_t>(buckets, 1);
    if (count <= 2 * buckets) {
        for (size_t i = first; i <= last; ++i) indices.push_back(i);
        return indices;
    }
    // Each bucket's positions of its smallest and largest value, in order of position.
    std::vector<std::pair<size_t, size_t>> extremes(buckets);
    const size_t bucketsPerPiece = std::max<size_t>(1, kValuesPerPiece * buckets / count);
    ForEachPiece(buckets, bucketsPerPiece, AnalysisThreads(count), [&](size_t from, size_t to, size_t) {
        for (size_t b = from; b < to; ++b) {
            // Integer bounds leave no gap or overlap: 10 values in 4 buckets start at offsets 0,
            // 2, 5 and 7. More than 2 * buckets values remain here, so no bucket is empty.
            const size_t begin = first + b * count / buckets;
            const size_t end = first + (b + 1) * count / buckets;  // exclusive
            size_t low = begin, high = begin;
            for (size_t i = begin; i < end; ++i) {
                if (values[i] < values[low]) low = i;
                if (values[i] > values[high]) high = i;
            }
            extremes[b] = {std::min(low, high), std::max(low, high)};
        }
    });
    indices.push_back(first);
    for (const auto& [a, c] : extremes) {
        // Skips an index just stored, as when a bucket is constant (a equals c) or its extreme is
        // `first` itself.
        if (a != indices.back()) indices.push_back(a);
        if (c != indices.back()) indices.push_back(c);
    }
    if (indices.back() != last) indices.push_back(last);
    return indices;
}
