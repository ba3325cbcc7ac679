// Coefficients as a fixed-point or single-precision target holds them: pure functions on spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class SampleFormat { Float32, Q15, Q23, Q31 };

// "float32", "q15", "q23", "q31"; nullopt for any other name.
std::optional<SampleFormat> SampleFormatNamed(const std::string& name);
const char* SampleFormatName(SampleFormat format);
// Fraction bits of a fixed-point format (15, 23, 31); 0 for Float32.
int FractionBits(SampleFormat format);

struct FixedTaps {
    std::vector<int32_t> values;  // value / 2^bits is the coefficient a target holds
    size_t saturated = 0;         // taps whose rounded value lay outside the range
};

// Rounds taps * 2^bits to the nearest integer (ties to even, as IEEE arithmetic
// does) and saturates to [-2^bits, 2^bits - 1]; bits in 1..31, taps finite.
FixedTaps QuantiseToFixed(std::span<const double> taps, int bits);

// The coefficients the integers stand for: value / 2^bits, exactly.
std::vector<double> FixedToDouble(std::span<const int32_t> values, int bits);

// Each tap rounded to the nearest float (ties to even); taps lie within the float range.
std::vector<double> RoundToFloat32(std::span<const double> taps);

// The coefficients a target in this format holds, as doubles.
std::vector<double> QuantisedTaps(std::span<const double> taps, SampleFormat format);
