// OutputPin: pin memory sized from the announced format.
#include "hostapp/core/OutputPin.h"

#include <algorithm>

// Turns an announced format into zeroed memory and a record pointing at it; PrepareCall hands that
// record out with its count set back to the announced one, clamped to capacity.
void OutputPin::Configure(const PinFormat& format) {
    m_format = format;
    int32_t size = 0;
    const bool known = ::ElementSize(format.flags & PinBlockTypeMask, format.flags & PinSampleFormatMask, &size) == 0;
    const int32_t capacity = std::clamp(format.capacity, 0, kMaxCapacity);
    m_elementSize = known ? size : 0;
    const size_t bytes = known ? static_cast<size_t>(capacity) * static_cast<size_t>(size) : 0;
    // Rounds up to whole 8-byte words: 3 elements of 4 bytes are 12 bytes, so 2 words.
    m_memory.assign((bytes + 7) / 8, 0);
    m_record = PinBuffer{};
    m_record.data = m_memory.empty() ? nullptr : m_memory.data();
    m_record.flags = format.flags;
    m_record.capacity = known ? capacity : 0;
    m_record.count = std::clamp(format.count, 0, m_record.capacity);
}

PinBuffer* OutputPin::PrepareCall() {
    m_record.count = std::clamp(m_format.count, 0, m_record.capacity);
    return &m_record;
}
