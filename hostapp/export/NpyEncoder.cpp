// The NumPy export: format 1.0, a little-endian float64 vector.
#include <bit>
#include <cstdint>

#include "hostapp/export/Encoders.h"

std::string EncodeNpy(std::span<const double> taps) {
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(taps.size()) + ",), }";
    // Magic (6), version (2) and length (2) come first; the header ends in '\n' at a multiple of 64.
    const size_t total = (10 + header.size() + 1 + 63) / 64 * 64;
    header.append(total - 10 - header.size() - 1, ' ');
    header += '\n';
    std::string out("\x93NUMPY\x01\x00", 8);
    out += static_cast<char>(header.size() & 0xff);
    out += static_cast<char>(header.size() >> 8);
    out += header;
    out.reserve(out.size() + taps.size() * 8);
    for (const double tap : taps) {
        const uint64_t bits = std::bit_cast<uint64_t>(tap);
        for (int byte = 0; byte < 8; ++byte) out += static_cast<char>((bits >> (8 * byte)) & 0xff);
    }
    return out;
}
