// ValidationHost: a host for one effect instance whose answers follow a
// HostVariant: results of opcodes that name none, short settings reads, pins of
// any format and capacity in guarded memory, the hold-off gate.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

#include "host/QVEffect.h"
#include "hostapp/validate/UpdateGate.h"
#include "hostapp/validate/GuardedPin.h"
#include "hostapp/validate/HostVariant.h"

class ValidationHost {
public:
    ValidationHost(HostVariant variant, uint64_t seed, int32_t blockSize = 512, int32_t sampleRate = 48000);
    // Destroys the effect through slot 0 if it still exists.
    ~ValidationHost();
    ValidationHost(const ValidationHost&) = delete;
    ValidationHost& operator=(const ValidationHost&) = delete;

    // Creates the effect through LoadEffect (UI thread); false when it gave null.
    bool Create(LoadEffectFn load);
    QVEffect* Effect() const { return m_effect; }
    // Slot 0 with bit 0 set: destroy and free.
    void Destroy();

    void SetVariant(HostVariant variant) { m_variant = variant; }
    const HostVariant& Variant() const { return m_variant; }
    void SetHostValues(int32_t blockSize, int32_t sampleRate);
    int32_t BlockSize() const { return m_blockSize.load(); }
    int32_t SampleRate() const { return m_sampleRate.load(); }

    // The output pin the host keeps, reports with OpGetOutputPin and hands to
    // Process; changed with Process held off.
    bool SetPin(uint32_t flags, int32_t capacity, int32_t count, bool nullData = false);
    GuardedPin& Pin() { return m_pin; }
    // Whether the host follows OpSetOutputFormat by reshaping its pin.
    void FollowAnnouncedFormat(bool follow) { m_followFormat = follow; }

    // One processing call on the prepared pin, held off while an update is
    // open; `around` runs with the call as its argument (to watch or inspect it
    // while the pin cannot change). Returns Process's result.
    template <typename Around>
    int32_t Process(Around&& around) {
        int32_t result = 0;
        m_gate.RunProcess([&] {
            PinBuffer* pins[1] = {m_pin.Prepare()};
            around([&] { result = m_effect->Process(0, pins, 0); });
        });
        return result;
    }
    UpdateGate& Gate() { return m_gate; }
    // Runs on the thread that ends an output update, once Process may run
    // again (the last OpEndOutputUpdate of a nest), inside the effect's call.
    void SetUpdateEndedObserver(std::function<void()> observer) { m_updateEnded = std::move(observer); }

    // Settings through slots 17 and 18.
    std::vector<uint8_t> Save();
    void Load(std::vector<uint8_t> bytes);
    // Gives the stored bytes without rewinding at each Load (a stream of records).
    void SetStoredSettings(std::vector<uint8_t> bytes);
    void LoadFromStream();
    size_t StoredReadPosition() const { return m_readPos; }

    // What the effect asked of the host.
    int32_t InputCount() const { return m_inputCount; }
    int32_t OutputCount() const { return m_outputCount; }
    int32_t OpenUpdates() const { return m_openUpdates.load(); }
    bool EndedUnopenedUpdate() const { return m_unopenedEnd.load(); }
    int64_t OpcodeCount(int32_t opcode) const;
    const PinBuffer& AnnouncedFormat() const { return m_announced; }

    static int32_t Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer);

private:
    int32_t Answer(int32_t opcode, int32_t index, void* pointer);
    int32_t OpenResult(int32_t byteCount);
    int32_t ReadSetting(int32_t count, void* buffer);

    HostVariant m_variant;
    std::mutex m_randomMutex;
    std::mt19937_64 m_random;
    std::atomic<int32_t> m_blockSize;
    std::atomic<int32_t> m_sampleRate;
    QVEffect* m_effect = nullptr;
    UpdateGate m_gate;
    GuardedPin m_pin;
    bool m_followFormat = true;
    PinBuffer m_announced{};

    std::vector<uint8_t> m_stored;
    size_t m_readPos = 0;
    std::vector<uint8_t> m_written;

    int32_t m_inputCount = -1;
    int32_t m_outputCount = -1;
    std::atomic<int32_t> m_openUpdates{0};
    std::atomic<bool> m_unopenedEnd{false};
    std::array<std::atomic<int64_t>, 256> m_opcodes{};
    std::function<void()> m_updateEnded;
};
