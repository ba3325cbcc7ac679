// Overlap-add: each block of input is transformed, multiplied by the taps' spectrum and
// transformed back; what reaches past the block is kept for the outputs that follow.
#include "hostapp/audio/OverlapAddFilter.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "hostapp/fftw/FftwPlanner.h"

// Convolves a stream with a fixed set of taps through FFTs whose size is chosen here by cost. The
// constructor makes the plans and stores the taps' spectrum; Process then cuts its input into
// blocks, and ProcessBlock transforms each one and adds the tail left by earlier blocks. That tail
// and the two FFTW buffers are overwritten by each block, so an object serves one stream and one
// thread at a time.
size_t OverlapAddFftSize(size_t taps) {
    size_t best = 0;
    double bestCost = 0.0;
    for (size_t size = 64; size <= (size_t{1} << 24); size *= 2) {
        if (size < 2 * taps) continue;
        // For 101 taps the cost is about 13.1 at 256, 11.2 at 512, 11.1 at 1024 and 11.6 at 2048,
        // so 1024 is chosen.
        const double cost = static_cast<double>(size) * std::log2(static_cast<double>(size)) /
                            static_cast<double>(size - taps + 1);
        if (best == 0 || cost < bestCost) {
            best = size;
            bestCost = cost;
        }
    }
    // Reached above 2^23 taps, where twice the count exceeds the largest size tried.
    if (best == 0) throw std::invalid_argument("filter too long for overlap-add");
    return best;
}

// The block size is what makes the full convolution fit: 101 taps with a 1024-point FFT give
// blocks of 924 and a tail of 100, and 924 + 101 - 1 = 1024, so nothing wraps around. The
// initialisers use m_fftSize, which must therefore stay declared before the members that depend on
// it.
OverlapAddFilter::OverlapAddFilter(std::span<const double> taps)
    : m_taps(taps.size()), m_fftSize(OverlapAddFftSize(taps.size())), m_blockSize(m_fftSize - taps.size() + 1),
      m_spectrum(m_fftSize / 2 + 1), m_tail(taps.size() - 1, 0.0) {
    const size_t bins = m_fftSize / 2 + 1;
    m_time = fftw_alloc_real(m_fftSize);
    m_frequency = reinterpret_cast<std::complex<double>*>(fftw_alloc_complex(bins));
    auto* frequency = reinterpret_cast<fftw_complex*>(m_frequency);
    {
        // FFTW's planner has global state and is not thread-safe, unlike fftw_execute, so only the
        // planning is locked.
        const FftwPlannerLock lock;
        const int n = static_cast<int>(m_fftSize);
        m_forward = fftw_plan_dft_r2c_1d(n, m_time, frequency, FFTW_ESTIMATE);
        m_inverse = fftw_plan_dft_c2r_1d(n, frequency, m_time, FFTW_ESTIMATE);
    }
    std::fill(m_time, m_time + m_fftSize, 0.0);
    std::copy(taps.begin(), taps.end(), m_time);
    fftw_execute(static_cast<fftw_plan>(m_forward));
    // FFTW does not normalise: forward then inverse multiplies by the size. Putting the factor
    // into the spectrum saves a pass over every block.
    const double scale = 1.0 / static_cast<double>(m_fftSize);
    for (size_t k = 0; k < bins; ++k) m_spectrum[k] = m_frequency[k] * scale;
}

OverlapAddFilter::~OverlapAddFilter() {
    {
        // Destroying plans touches the planner's shared state too, so it takes the same lock as
        // making them.
        const FftwPlannerLock lock;
        fftw_destroy_plan(static_cast<fftw_plan>(m_forward));
        fftw_destroy_plan(static_cast<fftw_plan>(m_inverse));
    }
    fftw_free(m_time);
    fftw_free(m_frequency);
}

void OverlapAddFilter::Process(std::span<const double> in, std::span<double> out) {
    if (in.size() != out.size()) throw std::invalid_argument("overlap-add: input and output differ in length");
    // With a block of 924, 2000 samples go as 924, 924 and 152; the short last one still costs a
    // full transform.
    for (size_t at = 0; at < in.size(); at += m_blockSize) {
        const size_t count = std::min(m_blockSize, in.size() - at);
        ProcessBlock(in.subspan(at, count), out.subspan(at, count));
    }
}

void OverlapAddFilter::ProcessBlock(std::span<const double> in, std::span<double> out) {
    const size_t count = in.size();
    // The input is copied away before any output is written, which is what allows in and out to be
    // the same span.
    std::copy(in.begin(), in.end(), m_time);
    // m_time still holds the previous block's result, so the rest must be zeroed each time.
    std::fill(m_time + count, m_time + m_fftSize, 0.0);
    fftw_execute(static_cast<fftw_plan>(m_forward));
    for (size_t k = 0; k < m_spectrum.size(); ++k) {
        // Written out: std::complex's operator* also handles infinities, at a cost.
        const double a = m_frequency[k].real(), b = m_frequency[k].imag();
        const double c = m_spectrum[k].real(), d = m_spectrum[k].imag();
        m_frequency[k] = {a * c - b * d, a * d + b * c};
    }
    // The complex-to-real transform may destroy its input, which is harmless because m_frequency
    // is refilled for each block.
    fftw_execute(static_cast<fftw_plan>(m_inverse));
    // m_time now holds the block's full convolution, count + taps - 1 values.
    const size_t tail = m_tail.size();
    for (size_t n = 0; n < count; ++n) out[n] = m_time[n] + (n < tail ? m_tail[n] : 0.0);
    // The new tail: what the old one had beyond this block, plus this block's overhang.
    const size_t kept = count < tail ? tail - count : 0;
    // With a tail of 100 and a block of 30, entries 30 to 99 move to 0 to 69 and the last 30 are
    // cleared before the overhang is added. The ranges overlap, hence memmove.
    if (kept > 0) std::memmove(m_tail.data(), m_tail.data() + (tail - kept), kept * sizeof(double));  // a 1-tap filter has no tail
    std::fill(m_tail.begin() + static_cast<std::ptrdiff_t>(kept), m_tail.end(), 0.0);
    for (size_t j = 0; j < tail; ++j) m_tail[j] += m_time[count + j];
}
