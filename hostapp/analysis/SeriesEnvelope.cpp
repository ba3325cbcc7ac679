// SeriesEnvelope: per-bucket minimum and maximum.
#include "hostapp/analysis/SeriesEnvelope.h"

#include <algorithm>

std::vector<size_t> EnvelopeIndices(std::span<const double> values, size_t first, size_t last, size_t buckets) {
    std::vector<size_t> indices;
    if (values.empty() || first > last || last >= values.size()) return indices;
    const size_t count = last - first + 1;
    buckets = std::max<size_t>(buckets, 1);
    if (count <= 2 * buckets) {
        for (size_t i = first; i <= last; ++i) indices.push_back(i);
        return indices;
    }
    indices.push_back(first);
    for (size_t b = 0; b < buckets; ++b) {
        const size_t begin = first + b * count / buckets;
        const size_t end = first + (b + 1) * count / buckets;  // exclusive
        size_t low = begin, high = begin;
        for (size_t i = begin; i < end; ++i) {
            if (values[i] < values[low]) low = i;
            if (values[i] > values[high]) high = i;
        }
        const size_t a = std::min(low, high), c = std::max(low, high);
        if (a != indices.back()) indices.push_back(a);
        if (c != indices.back()) indices.push_back(c);
    }
    if (indices.back() != last) indices.push_back(last);
    return indices;
}
