// GuardedPin: mmap'd pin memory with a guard page right after the last element.
#include "hostapp/validate/GuardedPin.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {
// Places pin memory so that a write past the capacity faults at once and a write just before it
// can be detected afterwards. Configure maps the memory, Prepare resets the record and fills the
// bytes before a call, and CanaryIntact inspects the front after it. The configured format is kept
// apart from the record, which a call may change.
constexpr uint8_t kCanaryByte = 0xC3;
}

GuardedPin::~GuardedPin() { Release(); }

// Clears the pointers, so a second call does nothing.
void GuardedPin::Release() {
    if (m_map != nullptr) munmap(m_map, m_mapBytes);
    m_map = nullptr;
    m_mapBytes = 0;
    m_canary = nullptr;
}

bool GuardedPin::Configure(uint32_t flags, int32_t capacity, int32_t count, bool nullData) {
    Release();
    int32_t size = 8;
    if (ElementSize(flags & PinBlockTypeMask, flags & PinSampleFormatMask, &size) != 0) size = 8;
    m_elementBytes = size;
    m_count = count;
    m_flags = flags;
    m_capacity = capacity;
    m_record = PinBuffer{};
    m_record.flags = flags;
    m_record.capacity = capacity;
    m_record.count = count;
    // A pin without memory is a valid setup, not a failure; the null canary marks it for the other
    // methods.
    if (nullData || capacity <= 0) return true;

    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    m_dataBytes = static_cast<size_t>(capacity) * static_cast<size_t>(size);
    // Rounded up to whole pages, since protection works by page. With 4096-byte pages, 4096
    // elements of 8 bytes take 32768 bytes; with the 64 canary bytes that becomes 36864, and the
    // guard page makes 40960.
    const size_t usable = ((m_dataBytes + kCanaryBytes + page - 1) / page) * page;
    m_mapBytes = usable + page;
    void* map = mmap(nullptr, m_mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        m_map = nullptr;
        return false;
    }
    m_map = static_cast<uint8_t*>(map);
    mprotect(m_map + usable, page, PROT_NONE);
    // Counted back from the guard page, so the last element touches it. In the example the data
    // starts at offset 4096 and the canary at 4032.
    uint8_t* data = m_map + usable - m_dataBytes;
    m_canary = data - kCanaryBytes;
    m_record.data = data;
    return true;
}

PinBuffer* GuardedPin::Prepare() {
    m_record.flags = m_flags;
    m_record.capacity = m_capacity;
    m_record.count = m_count;
    if (m_canary != nullptr) {
        std::memset(m_canary, kCanaryByte, kCanaryBytes);
        std::memset(m_record.data, 0xFF, m_dataBytes);
    }
    return &m_record;
}

PinBuffer GuardedPin::Format() const {
    PinBuffer format{};
    format.data = m_canary != nullptr ? m_canary + kCanaryBytes : nullptr;
    format.flags = m_flags;
    format.capacity = m_capacity;
    format.count = m_count;
    return format;
}

bool GuardedPin::CanaryIntact() const {
    if (m_canary == nullptr) return true;
    for (size_t i = 0; i < kCanaryBytes; ++i) {
        if (m_canary[i] != kCanaryByte) return false;
    }
    return true;
}

// Goes by the record's current flags, so the answer follows a format change made during the call.
bool GuardedPin::CarriesDoubles() const {
    if (m_record.data == nullptr) return false;
    int32_t size = 0;
    return ElementSize(m_record.flags & PinBlockTypeMask, m_record.flags & PinSampleFormatMask, &size) == 0 && size == 8;
}
