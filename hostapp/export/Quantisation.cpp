// Fixed-point and single-precision rounding of coefficients.
#include "hostapp/export/Quantisation.h"

#include <cmath>

// Coefficients go from doubles to the integers or floats a target stores, and back to doubles.
// QuantisedTaps ties the steps together: a fixed-point format takes its bit count from
// FractionBits, passes through QuantiseToFixed and returns by FixedToDouble, while Float32 passes
// through RoundToFloat32. Nothing is kept between calls.
std::optional<SampleFormat> SampleFormatNamed(const std::string& name) {
    if (name == "float32") return SampleFormat::Float32;
    if (name == "q15") return SampleFormat::Q15;
    if (name == "q23") return SampleFormat::Q23;
    if (name == "q31") return SampleFormat::Q31;
    return std::nullopt;
}

const char* SampleFormatName(SampleFormat format) {
    switch (format) {
    case SampleFormat::Float32: return "float32";
    case SampleFormat::Q15: return "q15";
    case SampleFormat::Q23: return "q23";
    case SampleFormat::Q31: return "q31";
    }
    return "";
}

int FractionBits(SampleFormat format) {
    switch (format) {
    case SampleFormat::Float32: return 0;
    case SampleFormat::Q15: return 15;
    case SampleFormat::Q23: return 23;
    case SampleFormat::Q31: return 31;
    }
    return 0;
}

FixedTaps QuantiseToFixed(std::span<const double> taps, int bits) {
    FixedTaps fixed;
    fixed.values.reserve(taps.size());
    const double scale = std::ldexp(1.0, bits);  // a power of two: the product is exact
    const double top = scale - 1.0;
    const double bottom = -scale;
    for (const double tap : taps) {
        const double rounded = std::nearbyint(tap * scale);
        double value = rounded;
        // Saturation is judged after rounding. For q15 the top is 32767, so a tap of 0.99999 gives
        // 32767.67, rounds to 32768 and is clipped and counted, while -1.0 gives exactly -32768
        // and fits.
        if (rounded > top) value = top;
        if (rounded < bottom) value = bottom;
        if (value != rounded) ++fixed.saturated;
        // The limits above must be applied first, as converting an out-of-range double to int32_t
        // is undefined; at 31 bits they are exactly those of int32_t.
        fixed.values.push_back(static_cast<int32_t>(value));
    }
    return fixed;
}

std::vector<double> FixedToDouble(std::span<const int32_t> values, int bits) {
    std::vector<double> taps;
    taps.reserve(values.size());
    for (const int32_t value : values) taps.push_back(std::ldexp(static_cast<double>(value), -bits));
    return taps;
}

std::vector<double> RoundToFloat32(std::span<const double> taps) {
    std::vector<double> rounded;
    rounded.reserve(taps.size());
    for (const double tap : taps) rounded.push_back(static_cast<double>(static_cast<float>(tap)));
    return rounded;
}

std::vector<double> QuantisedTaps(std::span<const double> taps, SampleFormat format) {
    // Float32 has to leave here: with its 0 fraction bits the fixed-point path would clip the taps
    // to whole numbers from -1 to 0.
    if (format == SampleFormat::Float32) return RoundToFloat32(taps);
    const int bits = FractionBits(format);
    return FixedToDouble(QuantiseToFixed(taps, bits).values, bits);
}
