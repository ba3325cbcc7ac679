// BlockShape: what a block of coefficients is: silence, or one whole linear-phase
// design (odd N taps, symmetric or antisymmetric, zeros after), or neither.
#pragma once

#include <cstddef>
#include <span>
#include <string>

enum class Symmetry { None, Even, Odd };

struct BlockShape {
    bool finite = true;
    bool silence = false;
    bool wholeDesign = false;  // odd N, symmetric or antisymmetric, zeros after
    size_t taps = 0;           // N of the design (first to last non-zero, centred)
    Symmetry symmetry = Symmetry::None;
    std::string why;           // for a block that is neither: where it breaks
};

// Classifies block. A design whose outer taps are zero counts by its centred
// non-zero span: N = first non-zero + last non-zero + 1 must be odd.
BlockShape ClassifyBlock(std::span<const double> block);

// Whether the block's element at and after `from` are all zero.
bool ZerosFrom(std::span<const double> block, size_t from);
