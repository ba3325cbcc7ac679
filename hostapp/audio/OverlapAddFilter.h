// OverlapAddFilter: a causal FIR filter on one channel by FFT overlap-add (FFTW), streamed in pieces of any length.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

// The FFT size for a filter of `taps` coefficients: the power of two that costs the
// least per output sample, F log F / (F - taps + 1), and at least 2 * taps.
size_t OverlapAddFftSize(size_t taps);

class OverlapAddFilter {
public:
    // taps must not be empty.
    explicit OverlapAddFilter(std::span<const double> taps);
    ~OverlapAddFilter();
    OverlapAddFilter(const OverlapAddFilter&) = delete;
    OverlapAddFilter& operator=(const OverlapAddFilter&) = delete;

    // y[n] = sum_k h[k] x[n - k] for the next in.size() samples of the stream (x is 0
    // before the first): the output keeps the filter's delay and has the input's length.
    // out.size() == in.size(); in and out may be the same span.
    void Process(std::span<const double> in, std::span<double> out);

    size_t FftSize() const { return m_fftSize; }
    size_t BlockSize() const { return m_blockSize; }  // input samples per transform

private:
    void ProcessBlock(std::span<const double> in, std::span<double> out);

    size_t m_taps;
    size_t m_fftSize;
    size_t m_blockSize;
    std::vector<std::complex<double>> m_spectrum;  // of the taps, scaled by 1 / FFT size
    std::vector<double> m_tail;                    // contributions of past blocks to the next taps - 1 outputs
    double* m_time = nullptr;                      // FFTW's buffers
    std::complex<double>* m_frequency = nullptr;
    void* m_forward = nullptr;
    void* m_inverse = nullptr;
};
