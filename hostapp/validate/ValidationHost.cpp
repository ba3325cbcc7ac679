// ValidationHost: the callback's answers under a host variant, settings storage, pins.
#include "hostapp/validate/ValidationHost.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Pins larger than this are not mapped (an effect that announces one is refused).
constexpr int32_t kMaxPinCapacity = 1 << 20;

std::mutex g_hostsMutex;
std::unordered_map<const QVEffect*, ValidationHost*> g_hosts;
thread_local ValidationHost* t_constructing = nullptr;

ValidationHost* Find(const QVEffect* effect) {
    std::lock_guard lock(g_hostsMutex);
    const auto it = g_hosts.find(effect);
    return it == g_hosts.end() ? nullptr : it->second;
}

}  // namespace

ValidationHost::ValidationHost(HostVariant variant, uint64_t seed, int32_t blockSize, int32_t sampleRate)
    : m_variant(variant), m_random(seed), m_blockSize(blockSize), m_sampleRate(sampleRate) {
    m_pin.Configure(PlayBuffer, blockSize, blockSize);
}

ValidationHost::~ValidationHost() { Destroy(); }

bool ValidationHost::Create(LoadEffectFn load) {
    t_constructing = this;
    QVEffect* effect = load(&ValidationHost::Callback, 0, 0);
    t_constructing = nullptr;
    if (effect == nullptr) return false;
    std::lock_guard lock(g_hostsMutex);
    g_hosts[effect] = this;
    m_effect = effect;
    return true;
}

void ValidationHost::Destroy() {
    if (m_effect == nullptr) return;
    m_effect->DeletingDestructor(1);
    std::lock_guard lock(g_hostsMutex);
    g_hosts.erase(m_effect);
    m_effect = nullptr;
}

void ValidationHost::SetHostValues(int32_t blockSize, int32_t sampleRate) {
    m_blockSize = blockSize;
    m_sampleRate = sampleRate;
}

bool ValidationHost::SetPin(uint32_t flags, int32_t capacity, int32_t count, bool nullData) {
    if (capacity < 0 || capacity > kMaxPinCapacity) return false;
    bool done = false;
    m_gate.Exclusive([&] { done = m_pin.Configure(flags, capacity, count, nullData); });
    return done;
}

std::vector<uint8_t> ValidationHost::Save() {
    m_written.clear();
    if (m_effect != nullptr) m_effect->SaveSettings();
    return m_written;
}

void ValidationHost::Load(std::vector<uint8_t> bytes) {
    SetStoredSettings(std::move(bytes));
    LoadFromStream();
}

void ValidationHost::SetStoredSettings(std::vector<uint8_t> bytes) {
    m_stored = std::move(bytes);
    m_readPos = 0;
}

void ValidationHost::LoadFromStream() {
    if (m_effect != nullptr) m_effect->LoadSettings();
}

int64_t ValidationHost::OpcodeCount(int32_t opcode) const {
    return opcode >= 0 && opcode < 256 ? m_opcodes[static_cast<size_t>(opcode)].load() : 0;
}

int32_t ValidationHost::Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer) {
    ValidationHost* host = Find(effect);
    if (host == nullptr) host = t_constructing;
    return host == nullptr ? 0 : host->Answer(opcode, index, pointer);
}

int32_t ValidationHost::OpenResult(int32_t byteCount) {
    switch (m_variant.result) {
    case ResultPolicy::Zero: return 0;
    case ResultPolicy::ByteCount: return byteCount;
    case ResultPolicy::MinusOne: return -1;
    case ResultPolicy::Random: {
        std::lock_guard lock(m_randomMutex);
        return static_cast<int32_t>(m_random());
    }
    }
    return 0;
}

int32_t ValidationHost::ReadSetting(int32_t count, void* buffer) {
    if (count <= 0 || buffer == nullptr) return OpenResult(0);
    auto* bytes = static_cast<uint8_t*>(buffer);
    const size_t wanted = static_cast<size_t>(count);
    const size_t copied = std::min(wanted, m_stored.size() - m_readPos);
    if (copied > 0) std::memcpy(bytes, m_stored.data() + m_readPos, copied);
    m_readPos += copied;
    if (m_variant.tail == ShortReadTail::Zero) std::memset(bytes + copied, 0, wanted - copied);
    if (m_variant.tail == ShortReadTail::FillA5) std::memset(bytes + copied, 0xA5, wanted - copied);
    return OpenResult(static_cast<int32_t>(copied));
}

int32_t ValidationHost::Answer(int32_t opcode, int32_t index, void* pointer) {
    if (opcode >= 0 && opcode < 256) ++m_opcodes[static_cast<size_t>(opcode)];
    switch (opcode) {
    case OpSetInputCount: m_inputCount = index; return OpenResult(1);
    case OpSetOutputCount: m_outputCount = index; return OpenResult(1);
    case OpSetInputFormat: return OpenResult(1);
    case OpSetOutputFormat:
        if (pointer != nullptr && index == 0) {
            std::memcpy(&m_announced, pointer, sizeof m_announced);
            if (m_followFormat) SetPin(m_announced.flags, m_announced.capacity, m_announced.count);
        }
        return OpenResult(1);
    case OpGetOutputPin:
        if (pointer != nullptr) {
            PinBuffer record = m_pin.Format();
            record.count = std::clamp(record.count, 0, record.capacity);
            std::memcpy(pointer, &record, sizeof record);
        }
        return OpenResult(1);
    case OpGetHostValue:
        if (index == 0) return m_blockSize.load();
        if (index == 1) return m_sampleRate.load();
        return 0;
    case OpWriteSetting:
        if (index > 0 && pointer != nullptr) {
            const auto* bytes = static_cast<const uint8_t*>(pointer);
            m_written.insert(m_written.end(), bytes, bytes + index);
        }
        return OpenResult(index);
    case OpReadSetting: return ReadSetting(index, pointer);
    case OpModalDialog: return OpenResult(1);
    case OpGetInputCount: return std::max(m_inputCount, 0);
    case OpGetOutputCount: return std::max(m_outputCount, 0);
    case OpBeginOutputUpdate:
        m_gate.BeginUpdate();
        ++m_openUpdates;
        return OpenResult(1);
    case OpEndOutputUpdate:
        if (m_openUpdates.load() <= 0) {
            m_unopenedEnd = true;
            return OpenResult(1);
        }
        --m_openUpdates;
        m_gate.EndUpdate();
        if (m_updateEnded && m_openUpdates.load() == 0) m_updateEnded();
        return OpenResult(1);
    default: return OpenResult(0);
    }
}
