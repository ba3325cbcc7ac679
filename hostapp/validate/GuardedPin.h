// GuardedPin: output pin memory that ends exactly at its capacity, followed by an
// inaccessible page and preceded by a canary, prefilled with NaN before each call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/QVEffect.h"

class GuardedPin {
public:
    GuardedPin() = default;
    ~GuardedPin();
    GuardedPin(const GuardedPin&) = delete;
    GuardedPin& operator=(const GuardedPin&) = delete;

    // Maps memory for capacity elements of the format's size (8 bytes for a
    // pair ElementSize does not know) and sets up the record. nullData gives
    // the effect a pin without memory. False when the memory cannot be mapped.
    bool Configure(uint32_t flags, int32_t capacity, int32_t count, bool nullData = false);

    // Before a call: every element byte 0xFF (a NaN as a double, float or
    // anything else), the canary intact, count as the host carries it.
    PinBuffer* Prepare();
    PinBuffer& Record() { return m_record; }
    // The pin as the host reports it (OpGetOutputPin): the format it was
    // configured with, whatever a call left in the record.
    PinBuffer Format() const;
    const PinBuffer& Record() const { return m_record; }

    // After a call: whether the bytes before the element memory are untouched.
    bool CanaryIntact() const;
    // Element size in bytes (8 for unknown formats).
    int32_t ElementBytes() const { return m_elementBytes; }
    // The elements as doubles, when the format's elements are 8 bytes.
    const double* Doubles() const { return static_cast<const double*>(m_record.data); }
    bool CarriesDoubles() const;

    static constexpr size_t kCanaryBytes = 64;

private:
    void Release();

    PinBuffer m_record{};
    uint32_t m_flags = 0;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_elementBytes = 8;
    uint8_t* m_map = nullptr;
    size_t m_mapBytes = 0;
    uint8_t* m_canary = nullptr;
    size_t m_dataBytes = 0;
};
