// DialogBands: the bands and limits a design must meet, from the requirements the dialog's
// windows show, and the coefficients that a block of the output pin carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hostapp/analysis/ResponseSpecification.h"
#include "hostapp/core/DialogSpecification.h"

// The band a differentiator or Hilbert transformer claims, as fractions of its band edge
// f1: the ideal is discontinuous at 0 (Hilbert) and at f1 (both), and an odd-length
// linear-phase filter of either type is forced to zero at 0 and fs/2, so the claim
// keeps 5 % of the band clear at each discontinuity: Hilbert 0.05 f1 .. 0.95 f1,
// differentiator 0 .. 0.95 f1.
inline constexpr double kIdealBandStart = 0.05;
inline constexpr double kIdealBandEnd = 0.95;

// Low and high pass: pass and stop band beside the transition band f1..f2; band pass
// and band stop: three bands around the transition bands f1..f2 and f3..f4 (each edge
// as its role says); edges clamped to 0 .. fs/2, and bands turned inside out by
// crossed edges left out. Apass applies to the band types only. No bands without a type.
ResponseSpecification SpecificationFromDialog(const DialogSpecification& spec);

// The coefficients in a block of the output pin: the first `dialogTaps` when the block
// holds that many followed by nothing but zeros (the dialog's design), else everything
// up to the last non-zero element. Empty for a block of zeros.
std::vector<double> PinTaps(std::span<const double> block, std::optional<int32_t> dialogTaps);
