// SettingsStore: append and sequential read of an instance's settings bytes.
#include "hostapp/core/SettingsStore.h"

#include <algorithm>
#include <cstring>

void SettingsStore::Write(const void* data, int32_t count) {
    if (data == nullptr || count <= 0) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

int32_t SettingsStore::Read(void* buffer, int32_t count) {
    if (buffer == nullptr || count <= 0) return 0;
    const size_t available = m_bytes.size() - std::min(m_readPos, m_bytes.size());
    const size_t n = std::min(available, static_cast<size_t>(count));
    if (n > 0) std::memcpy(buffer, m_bytes.data() + m_readPos, n);  // an empty record has no data pointer
    std::memset(static_cast<uint8_t*>(buffer) + n, 0, static_cast<size_t>(count) - n);
    m_readPos += n;
    return static_cast<int32_t>(n);
}
