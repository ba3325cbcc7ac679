// HostVariant: names and the full table of host variants.
#include "hostapp/validate/HostVariant.h"

// Turns the host's behaviours into short labels for reports and lists their combinations for the
// checks to run through. Each label has a key and a value, so two can be joined and still be told
// apart. A value outside the enumeration gives a question mark.
std::string Describe(ResultPolicy policy) {
    switch (policy) {
    case ResultPolicy::Zero: return "result=0";
    case ResultPolicy::ByteCount: return "result=bytes";
    case ResultPolicy::MinusOne: return "result=-1";
    case ResultPolicy::Random: return "result=random";
    }
    return "result=?";
}

std::string Describe(ShortReadTail tail) {
    switch (tail) {
    case ShortReadTail::Zero: return "short-tail=zero";
    case ShortReadTail::Kept: return "short-tail=kept";
    case ShortReadTail::FillA5: return "short-tail=0xA5";
    }
    return "short-tail=?";
}

std::string Describe(const HostVariant& variant) { return Describe(variant.result) + " " + Describe(variant.tail); }

// Gives 4 result policies times 3 tails, 12 variants, with the tail changing fastest.
std::vector<HostVariant> AllHostVariants() {
    std::vector<HostVariant> variants;
    for (ResultPolicy result : {ResultPolicy::Zero, ResultPolicy::ByteCount, ResultPolicy::MinusOne, ResultPolicy::Random}) {
        for (ShortReadTail tail : {ShortReadTail::Zero, ShortReadTail::Kept, ShortReadTail::FillA5}) {
            variants.push_back({result, tail});
        }
    }
    return variants;
}
