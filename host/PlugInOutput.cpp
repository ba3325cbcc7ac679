// PlugIn's output stream: the staging buffer and the processing call.
#include <algorithm>
#include <cstring>
#include <new>

#include "host/PlugIn.h"

namespace {

int32_t NonNegative(int32_t v) { return v < 0 ? 0 : v; }

void ClearElements(PinBuffer& pin, int32_t elements, int32_t elementSize) {
    if (pin.data == nullptr) return;
    const int32_t n = std::min(NonNegative(elements), NonNegative(pin.capacity));
    std::memset(pin.data, 0, static_cast<size_t>(n) * static_cast<size_t>(elementSize));
}

// Clears the pin's bytes from `from` up to its capacity.
void ClearTail(PinBuffer& pin, size_t from, int32_t elementSize) {
    if (pin.data == nullptr) return;
    const size_t end = static_cast<size_t>(NonNegative(pin.capacity)) * static_cast<size_t>(elementSize);
    if (from < end) std::memset(static_cast<uint8_t*>(pin.data) + from, 0, end - from);
}

}  // namespace

bool PlugIn::FreeBuffers() {
    delete[] m_outBuffer;
    delete[] m_window;
    delete[] m_impulse;
    delete[] m_ideal;
    m_outBuffer = m_window = m_impulse = m_ideal = nullptr;
    m_outBufferSize = 0;
    m_arraySize = 0;
    m_outLength.store(0);
    return true;
}

void PlugIn::AllocateOutput() {
    const PinBuffer pin = QueryOutputPin();
    int32_t elements = -1;
    if (pin.flags & PlayBuffer) {
        elements = HostValue(0);
    } else if (pin.flags & VarLen) {
        elements = pin.capacity;
    }
    if (elements < 0) return;  // neither format: keep what there is
    FreeBuffers();
    m_outBuffer = new (std::nothrow) double[static_cast<size_t>(elements)]();
    m_outBufferSize = m_outBuffer ? elements : 0;
}

int32_t PlugIn::CopyToPin(PinBuffer& pin, int32_t elements) const {
    if (pin.data == nullptr || m_outBuffer == nullptr) return 0;
    const int32_t n = std::min({NonNegative(elements), NonNegative(pin.capacity), m_outBufferSize});
    std::memcpy(pin.data, m_outBuffer, static_cast<size_t>(n) * sizeof(double));
    return n;
}

// The staged taps a "PlayBuffer" block takes: its count, within the pin and the staging buffer.
[[gnu::always_inline]] inline int32_t PlugIn::PlayBufferTaps(const PinBuffer& pin) const {
    if (m_outBuffer == nullptr) return 0;
    return std::min({NonNegative(pin.count), NonNegative(pin.capacity), m_outBufferSize});
}

// The staged taps a "VarLen" block of doubles takes, which become its count. They go whole
// or not at all: the previous design while a new one is being computed, the new one once it
// has been staged. A pin (or a staging buffer) too short for them carries an empty block,
// never a cut design.
[[gnu::always_inline]] inline int32_t PlugIn::VarLenTaps(PinBuffer& pin) const {
    const int32_t staged = m_outLength.load(std::memory_order_relaxed);
    const int32_t room = std::min(pin.capacity, m_outBufferSize);
    const bool whole = m_length.load(std::memory_order_relaxed) <= pin.capacity && staged <= room && staged >= 0 &&
                       m_outBuffer != nullptr;
    // 0 <= staged <= capacity and the staging buffer's size: the copy stays inside both.
    const int32_t count = whole ? staged : 0;
    if (pin.count != count) pin.count = count;
    return count;
}

// Inlined into Process, its only caller, whose every nanosecond counts at small blocks.
[[gnu::always_inline]] inline int32_t PlugIn::StageIntoPin(PinBuffer& pin, uint32_t blockType, uint32_t sampleFormat) const {
    if (pin.flags == PlayBuffer) return CopyToPin(pin, pin.count);
    if (blockType == VarLen) {
        if (!(sampleFormat & SampleFormat64) || pin.data == nullptr) return 0;
        const int32_t staged = VarLenTaps(pin);
        std::memcpy(pin.data, m_outBuffer, static_cast<size_t>(staged) * sizeof(double));
        return staged;
    }
    if ((blockType == SampleBlock || blockType == SingleValue) && sampleFormat == SampleFormat64) {
        return CopyToPin(pin, blockType == SampleBlock ? pin.count : 1);
    }
    return 0;  // other formats carry zeros
}

int32_t PlugIn::Process(uint32_t, PinBuffer** outputs, uint32_t) {
    if (outputs == nullptr || outputs[0] == nullptr) return 1;
    PinBuffer& pin = *outputs[0];
    // The two formats that carry a design, with no other flag set, go the shortest way: at small
    // blocks the general decoding below costs as much as the copy itself. Same bytes either way.
    const uint32_t flags = pin.flags;
    if ((flags == PlayBuffer || flags == (VarLen | SampleFormat64)) &&
        m_bypass.load(std::memory_order_relaxed) != kBypassed) {
        auto* const data = static_cast<double*>(pin.data);
        if (data == nullptr) return 1;
        const int32_t capacity = NonNegative(pin.capacity);
        const int32_t copied = flags == PlayBuffer ? PlayBufferTaps(pin) : VarLenTaps(pin);
        if (copied > 0) std::memcpy(data, m_outBuffer, static_cast<size_t>(copied) * sizeof(double));
        if (capacity > copied) std::memset(data + copied, 0, static_cast<size_t>(capacity - copied) * sizeof(double));
        return 1;
    }
    const uint32_t blockType = pin.flags & PinBlockTypeMask;
    const uint32_t sampleFormat = pin.flags & PinSampleFormatMask;
    int32_t elementSize = 0;
    // A pair without an element size: nothing can be written safely.
    if (ElementSize(blockType, sampleFormat, &elementSize) != 0) return 1;

    if (m_bypass.load(std::memory_order_relaxed) == kBypassed) {
        ClearElements(pin, pin.count, elementSize);
        return 1;
    }
    // The pin ends as its whole capacity cleared and the staged taps copied
    // over its start: copy first, then clear only what the copy left.
    const int32_t copied = StageIntoPin(pin, blockType, sampleFormat);
    ClearTail(pin, static_cast<size_t>(copied) * sizeof(double), elementSize);
    return 1;
}
