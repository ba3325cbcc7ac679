// PlugIn's output stream: the staging buffer and the processing call.
#include <algorithm>
#include <cstring>
#include <new>

#include "host/PinBlockWrite.h"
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

// The staged taps a "VarLen" block of doubles takes, which become its count. They go whole
// or not at all: the previous design while a new one is being computed, the new one once it
// has been staged. A pin (or a staging buffer) too short for them carries an empty block,
// never a cut design.
[[gnu::always_inline]] inline int32_t PlugIn::VarLenTaps(PinBuffer& pin) const {
    const int32_t capacity = NonNegative(pin.capacity);
    // The copy stays inside the pin and the staging buffer.
    const int32_t count = WholeStagedTaps(capacity, std::min(capacity, m_outBuffer != nullptr ? m_outBufferSize : 0));
    if (pin.count != count) pin.count = count;
    return count;
}

// The staged taps, or 0 when the design is longer than the pin's capacity or they do not fit in
// `room` (what both the pin and the staging buffer hold, never negative).
[[gnu::always_inline]] inline int32_t PlugIn::WholeStagedTaps(int32_t capacity, int32_t room) const {
    const int32_t staged = m_outLength.load(std::memory_order_relaxed);
    // 0 <= staged <= room, in one comparison: room is never negative.
    const bool whole = (m_length.load(std::memory_order_relaxed) <= capacity) &
                       (static_cast<uint32_t>(staged) <= static_cast<uint32_t>(room));
    return whole ? staged : 0;
}

// What the general path copies for a pin's format (the two design formats of doubles take the short path).
int32_t PlugIn::StageIntoPin(PinBuffer& pin, uint32_t blockType, uint32_t sampleFormat) const {
    if (pin.flags == PlayBuffer) return CopyToPin(pin, pin.count);
    if (blockType == VarLen) {
        if (!(sampleFormat & SampleFormat64) || pin.data == nullptr) return 0;
        const int32_t staged = VarLenTaps(pin);
        if (staged > 0) std::memcpy(pin.data, m_outBuffer, static_cast<size_t>(staged) * sizeof(double));
        return staged;
    }
    if ((blockType == SampleBlock || blockType == SingleValue) && sampleFormat == SampleFormat64) {
        return CopyToPin(pin, blockType == SampleBlock ? pin.count : 1);
    }
    return 0;  // other formats carry zeros
}

// The block a design format takes: the taps to copy and the pin's capacity, computed for both
// formats at once with no branch on the format, since at small blocks every branch costs about
// as much as the copy. A "VarLen" pin's count becomes the taps it carries.
[[gnu::always_inline]] inline PlugIn::DesignBlock PlugIn::StageDesignBlock(PinBuffer& pin) const {
    const int32_t capacity = NonNegative(pin.capacity);
    const int32_t room = std::min(capacity, m_outBuffer != nullptr ? m_outBufferSize : 0);
    // "PlayBuffer": the taps the block asks for, within the pin and the staging buffer.
    const int32_t asked = std::min(NonNegative(pin.count), room);
    // "VarLen": the staged design whole or nothing, as VarLenTaps gives it.
    const int32_t varLen = WholeStagedTaps(capacity, room);
    const bool playBuffer = pin.flags == PlayBuffer;
    const int32_t count = playBuffer ? pin.count : varLen;
    if (pin.count != count) pin.count = count;
    return {static_cast<size_t>(playBuffer ? asked : varLen), static_cast<size_t>(capacity)};
}

int32_t PlugIn::Process(uint32_t, PinBuffer** outputs, uint32_t) {
    if (outputs == nullptr || outputs[0] == nullptr) return 1;
    PinBuffer& pin = *outputs[0];
    // The two formats that carry a design, with no other flag set, go the shortest way, ending in
    // the block writer. Same bytes as the general path.
    const uint32_t flags = pin.flags;
    const bool design = (flags == PlayBuffer) | (flags == (VarLen | SampleFormat64));
    if (!(design & (pin.data != nullptr) & (m_bypass.load(std::memory_order_relaxed) != kBypassed))) {
        return ProcessOtherPin(pin);
    }
    // Both writers end the call, so that it saves no registers.
    const DesignBlock block = StageDesignBlock(pin);
    if (m_writeBlocksWithAvx2) [[likely]] {
        return vardex::host::WriteBlockAvx2(pin.data, m_outBuffer, block.copied, block.capacity);
    }
    return vardex::host::WriteBlockPortable(pin.data, m_outBuffer, block.copied, block.capacity);
}

int32_t PlugIn::ProcessOtherPin(PinBuffer& pin) {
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
