// OutputPin: one output pin's format and the element memory the host owns for it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/QVEffect.h"

struct PinFormat {
    uint32_t flags = PlayBuffer;
    int32_t count = 0;
    int32_t capacity = 0;
};

class OutputPin {
public:
    // Sets the format and (re)allocates capacity elements. Formats that name no
    // element size, and negative or huge capacities, get no memory.
    void Configure(const PinFormat& format);
    const PinFormat& Format() const { return m_format; }

    // Prepares the record for one processing call: count as announced.
    PinBuffer* PrepareCall();
    const PinBuffer& Record() const { return m_record; }
    // The elements the last call produced, as doubles (empty for other formats).
    int32_t ElementSize() const { return m_elementSize; }

    static constexpr int32_t kMaxCapacity = 1 << 24;

private:
    PinFormat m_format;
    PinBuffer m_record{};
    std::vector<uint64_t> m_memory;  // 8-byte aligned, whatever the element size
    int32_t m_elementSize = 0;
};
