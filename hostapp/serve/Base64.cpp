// Base64: three bytes become four characters; a last group of one or two bytes is padded with '='.
#include "hostapp/serve/Base64.h"

#include <cstdint>

// Packs each three bytes into a 24-bit group and writes its four 6-bit pieces from the top down.
// "Man" gives "TWFu", "Ma" gives "TWE=", "M" gives "TQ==", and empty input gives an empty string.
std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char because a negative char would sign-extend and set bits above its
    // place in the group.
    const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        const uint32_t group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0);
        out.push_back(kAlphabet[group >> 18 & 63]);
        out.push_back(kAlphabet[group >> 12 & 63]);
        out.push_back(left == 2 ? kAlphabet[group >> 6 & 63] : '=');
        out.push_back('=');
    }
    return out;
}
