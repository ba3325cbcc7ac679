// HostInstance: one effect instance as the host keeps it: pins, settings, the
// hold-off gate, and the answers to the effect's callback opcodes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/QVEffect.h"
#include "hostapp/core/OutputPin.h"
#include "hostapp/core/ProcessGate.h"
#include "hostapp/core/SettingsStore.h"

class PluginLibrary;

// Values the host reports to every instance (OpGetHostValue).
struct HostValues {
    std::atomic<int32_t> blockSize{512};
    std::atomic<int32_t> sampleRate{48000};
};

class HostInstance {
public:
    // Creates the effect through LoadEffect, answering the opcodes it sends
    // while it is being constructed. Created() is false when LoadEffect failed.
    HostInstance(const PluginLibrary& library, HostValues& values);
    ~HostInstance();
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    bool Created() const { return m_effect != nullptr; }
    QVEffect* Effect() const { return m_effect; }

    // Called for every opcode the effect sends, for tests and diagnostics: an
    // OpBeginOutputUpdate once the hold-off is in force, an OpEndOutputUpdate
    // before it is lifted. Set it before processing starts.
    using OpcodeObserver = std::function<void(int32_t opcode, int32_t index)>;
    void SetOpcodeObserver(OpcodeObserver observer) { m_opcodeObserver = std::move(observer); }
    // Called on the processing thread after each Process call, with the pin.
    using BlockObserver = std::function<void(const PinBuffer& pin)>;
    void SetBlockObserver(BlockObserver observer) { m_blockObserver = std::move(observer); }

    // One processing call on output pin 0 (processing thread).
    void ProcessBlock();
    // A copy of the last block's elements as doubles, and its count.
    std::vector<double> LastBlock(int32_t* count) const;

    // The output pin's format as the effect last announced it.
    PinFormat OutputFormat() const;
    // Sets the pin format as a restored project gives it (Process held off).
    void RestoreOutputFormat(const PinFormat& format);
    // After the host's block size changed: a "PlayBuffer" pin follows it.
    void FollowBlockSize();

    // Settings: save through slot 17, restore through slot 18.
    std::vector<uint8_t> SaveSettings();
    void LoadSettings(std::vector<uint8_t> bytes);

    int32_t InputCount() const { return m_inputCount; }
    int32_t OutputCount() const { return m_outputCount; }

    static int32_t Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer);

private:
    int32_t Answer(int32_t opcode, int32_t index, void* pointer);
    void SetPinCount(int32_t& count, int32_t index);
    void SetOutputFormat(int32_t pin, const PinBuffer* record);

    HostValues& m_values;
    QVEffect* m_effect = nullptr;
    ProcessGate m_gate;
    OpcodeObserver m_opcodeObserver;
    BlockObserver m_blockObserver;

    mutable std::mutex m_pinMutex;  // guards m_pins' formats and m_lastBlock
    std::vector<OutputPin> m_pins;
    std::vector<PinFormat> m_inputFormats;
    std::vector<double> m_lastBlock;
    int32_t m_lastCount = 0;

    SettingsStore m_settings;
    int32_t m_inputCount = 0;
    int32_t m_outputCount = 0;
};
