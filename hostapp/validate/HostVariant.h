// HostVariant: the answers a host may choose where the interface leaves them open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the host returns from an opcode whose result the interface names none of.
enum class ResultPolicy { Zero, ByteCount, MinusOne, Random };

// What a settings read leaves in the part of the buffer that the stored bytes
// do not reach (a record shorter than the effect asks for).
enum class ShortReadTail { Zero, Kept, FillA5 };

struct HostVariant {
    ResultPolicy result = ResultPolicy::ByteCount;
    ShortReadTail tail = ShortReadTail::Zero;
};

std::string Describe(ResultPolicy policy);
std::string Describe(ShortReadTail tail);
std::string Describe(const HostVariant& variant);

// Every result policy with every tail: 12 variants, the host a contract allows.
std::vector<HostVariant> AllHostVariants();
