// HostInstance: the host's side of one instance and its callback opcodes.
#include "hostapp/core/HostInstance.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "hostapp/core/PluginLibrary.h"

namespace {

// Pin counts beyond this are refused: the effect asks for one output pin.
constexpr int32_t kMaxPins = 64;

// Guards g_instances, which constructors and destructors change while callbacks look effects up.
std::mutex g_registryMutex;
std::unordered_map<const QVEffect*, HostInstance*> g_instances;
// The instance whose LoadEffect is running on this thread: its effect pointer
// is not known until LoadEffect returns, but it already sends requests.
thread_local HostInstance* t_constructing = nullptr;

// The lock covers only the lookup and is released before the instance answers.
HostInstance* Find(const QVEffect* effect) {
    std::lock_guard lock(g_registryMutex);
    const auto it = g_instances.find(effect);
    return it == g_instances.end() ? nullptr : it->second;
}

}  // namespace

HostInstance::HostInstance(const PluginLibrary& library, HostValues& values) : m_values(values) {
    // Set only around LoadEffect, so requests sent from within it on this thread reach this
    // instance through the fallback in Callback.
    t_constructing = this;
    QVEffect* effect = library.Load()(&HostInstance::Callback, 0, 0);
    t_constructing = nullptr;
    // Without an effect nothing is registered, and the methods that call the effect test m_effect
    // first.
    if (effect == nullptr) return;
    {
        std::lock_guard lock(g_registryMutex);
        g_instances[effect] = this;
    }
    // The registry entry is already in place here: t_constructing is null again, so a request the
    // effect sends from GetPinFormat below is found by its pointer.
    m_effect = effect;
    // Give every output pin the format the effect asks for.
    for (int32_t pin = 0; pin < static_cast<int32_t>(m_pins.size()); ++pin) {
        PinBuffer record{};
        if (m_effect->GetPinFormat(pin, 1, &record) == 1) SetOutputFormat(pin, &record);
    }
}

HostInstance::~HostInstance() {
    if (m_effect == nullptr) return;
    // The effect is destroyed before its entry is erased, so requests it sends while shutting down
    // still find this instance.
    m_effect->DeletingDestructor(1);
    std::lock_guard lock(g_registryMutex);
    g_instances.erase(m_effect);
}

int32_t HostInstance::Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer) {
    // The registry comes first and t_constructing is only the fallback for an effect not yet
    // registered. A request that matches neither is answered with 0.
    HostInstance* instance = Find(effect);
    if (instance == nullptr) instance = t_constructing;
    if (instance == nullptr) return 0;
    return instance->Answer(opcode, index, pointer);
}

int32_t HostInstance::Answer(int32_t opcode, int32_t index, void* pointer) {
    // OpBeginOutputUpdate is left out here and reported in its own case, after BeginUpdate has
    // returned.
    if (m_opcodeObserver && opcode != OpBeginOutputUpdate) m_opcodeObserver(opcode, index);
    switch (opcode) {
    case OpSetInputCount:
        SetPinCount(m_inputCount, index);
        return 1;
    case OpSetOutputCount:
        SetPinCount(m_outputCount, index);
        return 1;
    case OpSetInputFormat:
        // An index outside the current input count is ignored, yet the request is still answered
        // with 1.
        if (pointer != nullptr && index >= 0 && index < m_inputCount) {
            const auto* record = static_cast<const PinBuffer*>(pointer);
            m_inputFormats[static_cast<size_t>(index)] = {record->flags, record->count, record->capacity};
        }
        return 1;
    case OpSetOutputFormat:
        SetOutputFormat(index, static_cast<const PinBuffer*>(pointer));
        return 1;
    // Reports the format of the first output pin whatever the index. The data pointer is cleared,
    // so the effect learns the format but gets no buffer.
    case OpGetOutputPin:
        if (pointer != nullptr) {
            auto* record = static_cast<PinBuffer*>(pointer);
            const PinFormat format = OutputFormat();
            record->data = nullptr;
            record->flags = format.flags;
            record->count = format.count;
            record->capacity = format.capacity;
        }
        return 1;
    case OpGetHostValue:
        // The index selects the value: 0 is the block size, 1 the sampling frequency, anything
        // else gives 0.
        if (index == 0) return m_values.blockSize.load();
        if (index == 1) return m_values.sampleRate.load();
        return 0;
    case OpWriteSetting:
        m_settings.Write(pointer, index);
        return 1;
    case OpReadSetting:
        return m_settings.Read(pointer, index);
    case OpModalDialog:
        // The save-file dialog runs as a nested loop on the UI thread; the
        // processing thread goes on meanwhile, so the host has nothing to hold.
        return 1;
    case OpGetInputCount:
        return m_inputCount;
    case OpGetOutputCount:
        return m_outputCount;
    case OpBeginOutputUpdate:
        m_gate.BeginUpdate();
        if (m_opcodeObserver) m_opcodeObserver(opcode, index);
        return 1;
    case OpEndOutputUpdate:
        m_gate.EndUpdate();
        return 1;
    default:
        return 0;
    }
}

// `count` refers to m_inputCount or m_outputCount, so both vectors can be resized after the
// assignment; the one whose count did not change keeps its size. The request is clamped: 100
// becomes 64 and -1 becomes 0.
void HostInstance::SetPinCount(int32_t& count, int32_t index) {
    const int32_t n = std::clamp(index, 0, kMaxPins);
    // The gate is entered before m_pinMutex, the same order as in ProcessBlock; taking them the
    // other way round could deadlock.
    m_gate.Exclusive([&] {
        std::lock_guard lock(m_pinMutex);
        count = n;
        m_inputFormats.resize(static_cast<size_t>(m_inputCount));
        m_pins.resize(static_cast<size_t>(m_outputCount));
    });
}

void HostInstance::SetOutputFormat(int32_t pin, const PinBuffer* record) {
    if (record == nullptr || pin < 0) return;
    m_gate.Exclusive([&] {
        std::lock_guard lock(m_pinMutex);
        // The pin is compared with the vector under the lock, because the pin count can change
        // until then. A pin that does not exist is ignored.
        if (pin >= static_cast<int32_t>(m_pins.size())) return;
        m_pins[static_cast<size_t>(pin)].Configure({record->flags, record->count, record->capacity});
    });
}

// Without pins this returns a default PinFormat.
PinFormat HostInstance::OutputFormat() const {
    std::lock_guard lock(m_pinMutex);
    return m_pins.empty() ? PinFormat{} : m_pins.front().Format();
}

void HostInstance::RestoreOutputFormat(const PinFormat& format) {
    PinBuffer record{};
    record.flags = format.flags;
    record.count = format.count;
    record.capacity = format.capacity;
    SetOutputFormat(0, &record);
}

// Only a PlayBuffer pin follows the host: with a block size of 1024, count and capacity both
// become 1024. A pin with other flags keeps the length it asked for.
void HostInstance::FollowBlockSize() {
    const PinFormat format = OutputFormat();
    if (format.flags != PlayBuffer) return;
    const int32_t block = m_values.blockSize.load();
    RestoreOutputFormat({PlayBuffer, block, block});
}

// Runs one Process call on the first output pin. m_pinMutex stays locked until the result is
// copied, so LastBlock never returns a half-written block.
void HostInstance::ProcessBlock() {
    if (m_effect == nullptr) return;
    m_gate.RunProcess([this] {
        std::lock_guard lock(m_pinMutex);
        if (m_pins.empty()) return;
        OutputPin& pin = m_pins.front();
        PinBuffer* record = pin.PrepareCall();
        m_effect->Process(0, &record, 0);
        if (m_blockObserver) m_blockObserver(*record);
        // The count comes back from the effect and is limited to 0..capacity: with a capacity of
        // 512, a count of 600 is stored as 512.
        const int32_t count = std::clamp(record->count, 0, record->capacity);
        m_lastCount = count;
        m_lastBlock.resize(static_cast<size_t>(record->capacity));
        // Elements of 8 bytes are copied as doubles over the full capacity, not just up to the
        // count. With another element size or no data the block is filled with zeros, so no values
        // remain from the call before.
        if (pin.ElementSize() == 8 && record->data != nullptr) {
            std::memcpy(m_lastBlock.data(), record->data, static_cast<size_t>(record->capacity) * 8);
        } else {
            std::fill(m_lastBlock.begin(), m_lastBlock.end(), 0.0);
        }
    });
}

std::vector<double> HostInstance::LastBlock(int32_t* count) const {
    std::lock_guard lock(m_pinMutex);
    if (count != nullptr) *count = m_lastCount;
    return m_lastBlock;
}

// The store is cleared first, so the bytes hold only what the effect writes through OpWriteSetting
// during this call.
std::vector<uint8_t> HostInstance::SaveSettings() {
    m_settings.Clear();
    if (m_effect != nullptr) m_effect->SaveSettings();
    return m_settings.Bytes();
}

void HostInstance::LoadSettings(std::vector<uint8_t> bytes) {
    // The bytes must be in the store before the effect is called, because its OpReadSetting
    // requests are answered from there.
    m_settings.Assign(std::move(bytes));
    if (m_effect != nullptr) m_effect->LoadSettings();
}
