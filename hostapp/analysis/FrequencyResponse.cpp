// FrequencyResponse: real-input FFTs of h[n] and (n - M) h[n] on a zero-padded power-of-two length.
#include "hostapp/analysis/FrequencyResponse.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <mutex>
#include <numbers>

namespace {

constexpr size_t kMinPoints = 65536;
constexpr size_t kPointsPerTap = 16;
constexpr size_t kCancelStride = 1 << 16;

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex g_plannerMutex;

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

template <typename T>
FftwBuffer<T> Allocate(size_t count) {
    auto* p = static_cast<T*>(fftw_malloc(sizeof(T) * count));
    if (p == nullptr) throw std::bad_alloc();
    return FftwBuffer<T>(p);
}

struct PlanFree {
    void operator()(fftw_plan p) const {
        std::lock_guard lock(g_plannerMutex);
        fftw_destroy_plan(p);
    }
};
using Plan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanFree>;

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

}  // namespace

size_t ResponseGridPoints(size_t taps) {
    const size_t wanted = std::max(kMinPoints, kPointsPerTap * taps);
    size_t intervals = 1;
    while (intervals < wanted) intervals *= 2;
    return intervals + 1;
}

size_t FrequencyResponse::NearestPoint(double f) const {
    if (Points() < 2 || !(f > 0.0)) return 0;
    const double k = std::round(f / fs * 2.0 * static_cast<double>(Points() - 1));
    return static_cast<size_t>(std::min(k, static_cast<double>(Points() - 1)));
}

bool ComputeFrequencyResponse(std::span<const double> taps, double fs, FrequencyResponse& out,
                              const std::atomic<bool>* cancel) {
    const size_t n = taps.size();
    const size_t points = ResponseGridPoints(n);
    const size_t length = 2 * (points - 1);
    // Centring the ramp on the middle tap keeps n h[n] small; tau = M + Re(Hc / H).
    const double middle = (static_cast<double>(n) - 1.0) / 2.0;

    FftwBuffer<double> input = Allocate<double>(length);
    FftwBuffer<fftw_complex> spectrum = Allocate<fftw_complex>(points);
    FftwBuffer<fftw_complex> ramped = Allocate<fftw_complex>(points);
    Plan plan;
    {
        std::lock_guard lock(g_plannerMutex);
        plan.reset(fftw_plan_dft_r2c_1d(static_cast<int>(length), input.get(), spectrum.get(), FFTW_ESTIMATE));
    }
    if (!plan) throw std::bad_alloc();

    std::fill(input.get() + n, input.get() + length, 0.0);
    std::copy(taps.begin(), taps.end(), input.get());
    fftw_execute_dft_r2c(plan.get(), input.get(), spectrum.get());
    if (Cancelled(cancel)) return false;
    for (size_t i = 0; i < n; ++i) input[i] = (static_cast<double>(i) - middle) * taps[i];
    fftw_execute_dft_r2c(plan.get(), input.get(), ramped.get());
    if (Cancelled(cancel)) return false;
    input.reset();

    out.fs = fs;
    out.taps = n;
    out.magnitude.resize(points);
    out.phase.resize(points);
    out.groupDelay.resize(points);
    // Where |H| is this small its argument and the delay are noise (SciPy's rule).
    const double singular = 10.0 * std::numeric_limits<double>::epsilon();
    for (size_t k = 0; k < points; ++k) {
        if (k % kCancelStride == 0 && Cancelled(cancel)) return false;
        const std::complex<double> h(spectrum[k][0], spectrum[k][1]);
        const std::complex<double> hc(ramped[k][0], ramped[k][1]);
        const double power = std::norm(h);
        out.magnitude[k] = std::abs(h);
        out.phase[k] = std::arg(h);
        out.groupDelay[k] = out.magnitude[k] < singular ? 0.0 : middle + (hc * std::conj(h)).real() / power;
    }
    UnwrapPhase(out.phase);
    return true;
}

std::complex<double> EvaluateResponse(std::span<const double> taps, double omega) {
    // Each term's rotation from cos and sin of its own angle: no drift along long filters.
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < taps.size(); ++i) {
        const double angle = -omega * static_cast<double>(i);
        sum += taps[i] * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    return sum;
}

void UnwrapPhase(std::span<double> phase) {
    constexpr double pi = std::numbers::pi;
    double correction = 0.0;
    for (size_t k = 1; k < phase.size(); ++k) {
        const double step = phase[k] - (phase[k - 1] - correction);
        double wrapped = std::fmod(step + pi, 2.0 * pi);
        if (wrapped < 0.0) wrapped += 2.0 * pi;
        wrapped -= pi;
        if (wrapped == -pi && step > 0.0) wrapped = pi;
        if (std::abs(step) >= pi) correction += wrapped - step;
        phase[k] += correction;
    }
}

void StepResponse(std::span<const double> taps, std::span<double> step) {
    double sum = 0.0;
    for (size_t i = 0; i < taps.size() && i < step.size(); ++i) step[i] = sum += taps[i];
}
