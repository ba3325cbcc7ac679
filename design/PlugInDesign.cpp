// PlugIn's window, length estimate and ideal responses, on the free functions of design/.
#include <new>
#include <span>

#include "design/IdealResponse.h"
#include "design/KaiserEstimate.h"
#include "design/KaiserWindow.h"
#include "host/PlugIn.h"

namespace {

// Up to n elements of an array that holds size of them; empty when absent.
std::span<double> Elements(double* array, int32_t size, int32_t n) {
    if (array == nullptr || n <= 0) return {};
    return {array, static_cast<size_t>(n < size ? n : size)};
}

}  // namespace

bool PlugIn::EstimateLength(double df, double attenuationDb) {
    const vardex::design::KaiserEstimate estimate = vardex::design::EstimateKaiser(df, attenuationDb);
    const std::optional<int32_t> taps = vardex::design::CheckedTapCount(estimate);
    if (!taps || !AllocateBuffers(*taps)) return false;
    m_beta = estimate.beta;
    m_length = *taps;
    return true;
}

bool PlugIn::AllocateBuffers(int32_t n) {
    // Allocate first, so that a failure keeps the arrays there are.
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    double* window = new (std::nothrow) double[count]();
    double* impulse = new (std::nothrow) double[count]();
    double* ideal = new (std::nothrow) double[count]();
    if (window == nullptr || impulse == nullptr || ideal == nullptr) {
        delete[] window;
        delete[] impulse;
        delete[] ideal;
        return false;
    }
    delete[] m_window;
    delete[] m_impulse;
    delete[] m_ideal;
    m_window = window;
    m_impulse = impulse;
    m_ideal = ideal;
    m_arraySize = static_cast<int32_t>(count);
    return true;
}

void PlugIn::ComputeWindow(double beta, int32_t n) {
    vardex::design::ComputeKaiserWindow(Elements(m_window, m_arraySize, n), beta);
}

void PlugIn::IdealLowHigh(int32_t s, double wc, int32_t n) {
    vardex::design::IdealLowHigh(Elements(m_ideal, m_arraySize, n), s, wc);
}

void PlugIn::IdealBand(int32_t s, double w1, double w2, int32_t n) {
    vardex::design::IdealBand(Elements(m_ideal, m_arraySize, n), s, w1, w2);
}

void PlugIn::IdealDifferentiator(double wc, int32_t n) {
    vardex::design::IdealDifferentiator(Elements(m_ideal, m_arraySize, n), wc);
}

void PlugIn::IdealHilbert(double wc, int32_t n) {
    vardex::design::IdealHilbert(Elements(m_ideal, m_arraySize, n), wc);
}
