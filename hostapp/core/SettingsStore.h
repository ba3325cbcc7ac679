// SettingsStore: the bytes an instance saved, appended and read back in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SettingsStore {
public:
    void Clear() {
        m_bytes.clear();
        m_readPos = 0;
    }
    void Assign(std::vector<uint8_t> bytes) {
        m_bytes = std::move(bytes);
        m_readPos = 0;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    // Appends count bytes; a negative count or null data appends nothing.
    void Write(const void* data, int32_t count);
    // Copies the next count bytes into buffer and returns how many were left
    // to copy. A read past the end fills the rest of the buffer with zeros, so
    // the effect never sees stale memory.
    int32_t Read(void* buffer, int32_t count);

private:
    std::vector<uint8_t> m_bytes;
    size_t m_readPos = 0;
};
