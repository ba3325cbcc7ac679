// The effect interface that host and plug-in share: QVEffect with its 26
// operations in slot order, PinBuffer, EffectInfo, the host callback and its
// opcodes, ElementSize and the two exported entry points.
//
// Contract rules that hold for every operation below:
// - Calls never throw across this interface; results are integers, pointers or
//   bools. The host owns each instance from LoadEffect until it calls slot 0.
// - Process (slot 3) runs on the host's processing thread, only between
//   StartProcessing and StopProcessing, and never between OpBeginOutputUpdate
//   and OpEndOutputUpdate of the same instance. Every other slot runs on the
//   host's UI thread, the thread that created the instance.
// - Record layouts hold to the byte on a 32-bit build; a 64-bit build widens
//   only the pointers. The static_asserts at the end state both.
#pragma once

#include <cstddef>
#include <cstdint>

// A window of the shared window system (the property dialog's, for instance).
struct HWND__;
typedef HWND__* HWND;

class QVEffect;

// Requests from an effect to its host. The result is meaningful only for the
// opcodes whose comment names one. Synchronous: the host has done the request,
// and filled any record, when it returns.
typedef int32_t (*HostCallback)(QVEffect* effect, int32_t opcode, int32_t index, void* pointer);

enum : int32_t {
    OpSetInputCount = 2,       // index: number of input pins
    OpSetOutputCount = 3,      // index: number of output pins
    OpSetInputFormat = 6,      // index: pin; pointer: PinBuffer with flags, count, capacity
    OpSetOutputFormat = 7,     // as OpSetInputFormat, for an output pin
    OpGetOutputPin = 9,        // index 0; pointer: PinBuffer the host fills for output pin 0
    OpGetHostValue = 11,       // index 0: block size, 1: sampling frequency (Hz); pointer: the value 1
    OpWriteSetting = 13,       // index: byte count; pointer: bytes to append to the settings
    OpReadSetting = 14,        // index: byte count; pointer: buffer for the next stored bytes
    OpModalDialog = 128,       // index 0 before a modal window opens, 1 after it closed
    OpGetInputCount = 129,     // result: number of input pins
    OpGetOutputCount = 130,    // result: number of output pins
    OpBeginOutputUpdate = 131, // Process of this instance is not called until OpEndOutputUpdate
    OpEndOutputUpdate = 132,   // Process may run again
};

// Block types (flags AND PinBlockTypeMask).
constexpr uint32_t SampleBlock = 1;
constexpr uint32_t PlayBuffer = 2;
constexpr uint32_t SingleValue = 256;
constexpr uint32_t VarLen = 8192;
constexpr uint32_t PinBlockTypeMask = 8451;

// Sample formats (flags AND PinSampleFormatMask).
constexpr uint32_t SampleFormat4 = 4;
constexpr uint32_t SampleFormat8 = 8;
constexpr uint32_t SampleFormat32 = 32;
constexpr uint32_t SampleFormat64 = 64;
constexpr uint32_t PinSampleFormatMask = 252;

// The host's descriptor of one pin's memory. Counts are in elements.
struct PinBuffer {
    void* data;         // element memory owned by the host; may be null
    uint32_t flags;     // one block type OR one sample format
    uint8_t flagByte;   // set to 0 by GetPinFormat; read nowhere by the effect
    uint8_t pad0[3];
    int32_t count;      // elements carried in the current call
    int32_t capacity;   // elements that data can hold
    uint8_t reserved[40];
};

// Filled by GetInfoEffect: words 0, 1 and 4 are written, 2 and 3 left alone.
struct EffectInfo {
    uint32_t words[5];
};

// Byte size of one element of a pin with this block type and sample format.
// Returns 0 with *size written, or 1 with *size untouched for an unknown pair.
inline int32_t ElementSize(uint32_t blockType, uint32_t sampleFormat, int32_t* size) {
    if (blockType == PlayBuffer) {
        *size = 8;
        return 0;
    }
    if (blockType != SampleBlock && blockType != SingleValue && blockType != VarLen) return 1;
    switch (sampleFormat) {
    case SampleFormat4: *size = 4; return 0;
    case SampleFormat8: *size = 2; return 0;
    case SampleFormat32: *size = 4; return 0;
    case SampleFormat64: *size = 8; return 0;
    default: return 1;
    }
}

// The effect interface. Declaration order is slot order. Slot 0 is the
// deleting destructor of the host's ABI (one slot taking a flags word); the C++
// virtual destructor is declared after slot 25 so its entries fall outside the
// 26 slots that a host uses. Hosts destroy an instance through slot 0 only.
class QVEffect {
public:
    QVEffect(HostCallback callback, uint32_t secondWord, uint32_t thirdWord)
        : m_hostCallback(callback), m_word24(secondWord), m_word36(thirdWord) {}
    QVEffect(const QVEffect&) = delete;
    QVEffect& operator=(const QVEffect&) = delete;

    // Slot 0: destroys the instance; bit 0 of flags also frees its memory.
    virtual void DeletingDestructor(uint32_t flags) {
        if (flags & 1u) {
            delete this;
        } else {
            this->~QVEffect();
        }
    }
    // Slot 1: writes the effect's name into a 12-byte buffer.
    virtual void GetEffectName(char* /*name*/) {}
    // Slot 2: prepares the output for processing.
    virtual void StartProcessing() {}
    // Slot 3 (processing thread): fills the output pins for one block.
    virtual int32_t Process(uint32_t /*word*/, PinBuffer** /*outputs*/, uint32_t /*word*/) { return 1; }
    // Slot 4: processing has ended.
    virtual void StopProcessing() {}
    // Slot 5: the name of pin index in direction (0 input, 1 output).
    virtual bool GetPinName(int32_t /*index*/, int32_t /*direction*/, char* /*text*/) { return false; }
    // Slots 6 to 9: pin counts, answered by the host.
    virtual int32_t GetInputCount() { return m_hostCallback(this, OpGetInputCount, 0, nullptr); }
    virtual int32_t GetOutputCount() { return m_hostCallback(this, OpGetOutputCount, 0, nullptr); }
    virtual int32_t SetInputCount(int32_t index, void* pointer) {
        return m_hostCallback(this, OpSetInputCount, index, pointer);
    }
    virtual int32_t SetOutputCount(int32_t index, void* pointer) {
        return m_hostCallback(this, OpSetOutputCount, index, pointer);
    }
    virtual void Reserved10(uint32_t, uint32_t, uint32_t) {}
    virtual int32_t Reserved11(uint32_t, uint32_t) { return 0; }
    // Slot 12: the format of a pin; 0 from the base, record untouched.
    virtual int32_t GetPinFormat(int32_t /*index*/, int32_t /*direction*/, PinBuffer* /*record*/) { return 0; }
    // Slot 13: the effect's property window, which the host shows; null if none.
    virtual HWND GetPropertyWindow() { return nullptr; }
    virtual int32_t Reserved14(uint32_t) { return 0; }
    virtual int32_t Reserved15(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return 1; }
    virtual int32_t Reserved16(uint32_t, uint32_t) { return 1; }
    // Slots 17 and 18: settings through OpWriteSetting / OpReadSetting.
    virtual void SaveSettings() {}
    virtual void LoadSettings() {}
    // Slot 19: a host value changed (index 1: the sampling frequency).
    virtual void HostValueChanged(int32_t /*value*/, int32_t /*index*/) {}
    virtual void Reserved20(uint32_t, uint32_t) {}
    virtual void Reserved21(uint32_t, uint32_t, uint32_t) {}
    virtual int32_t Reserved22(uint32_t, uint32_t, uint32_t) { return 0; }
    virtual int32_t Reserved23(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                               uint32_t, uint32_t, uint32_t) {
        return 0;
    }
    virtual int32_t Reserved24(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
    virtual void Reserved25() {}

    // Outside the 26 slots: the C++ destructor that slot 0 runs.
    virtual ~QVEffect() = default;

    HostCallback m_hostCallback;       // offset 4 (32-bit) / 8 (64-bit)
    uint8_t m_unused8[12] = {};        // never written or read by the effect
    uint8_t m_byte20 = 0;
    uint32_t m_word24;                 // second argument word of LoadEffect
    uint32_t m_word28 = 0;
    uint32_t m_word32 = 0;
    uint32_t m_word36;                 // third argument word of LoadEffect
    uint32_t m_word40 = 2;
};

// The two exports, looked up by name with dlsym.
extern "C" {
typedef void (*GetInfoEffectFn)(char* name, int32_t* number, EffectInfo* info);
typedef QVEffect* (*LoadEffectFn)(HostCallback callback, uint32_t secondWord, uint32_t thirdWord);
// Copies "Vardex" (zero-padded to 12 bytes) into name, 95 into number and,
// when info is not null, words 0, 1 and 4 of it. Needs no instance.
void GetInfoEffect(char* name, int32_t* number, EffectInfo* info);
// Creates one instance that keeps callback and the two words; null when no
// memory could be obtained.
QVEffect* LoadEffect(HostCallback callback, uint32_t secondWord, uint32_t thirdWord);
}

#if defined(__i386__) || (defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 4)
static_assert(sizeof(void*) == 4);
static_assert(offsetof(PinBuffer, data) == 0);
static_assert(offsetof(PinBuffer, flags) == 4);
static_assert(offsetof(PinBuffer, flagByte) == 8);
static_assert(offsetof(PinBuffer, count) == 12);
static_assert(offsetof(PinBuffer, capacity) == 16);
static_assert(sizeof(PinBuffer) == 60);
#else
static_assert(sizeof(void*) == 8);
static_assert(offsetof(PinBuffer, data) == 0);
static_assert(offsetof(PinBuffer, flags) == 8);
static_assert(offsetof(PinBuffer, flagByte) == 12);
static_assert(offsetof(PinBuffer, count) == 16);
static_assert(offsetof(PinBuffer, capacity) == 20);
static_assert(sizeof(PinBuffer) == 64);
#endif
static_assert(sizeof(EffectInfo) == 20);

// The base part's layout. GCC and Clang lay out a class with one vtable
// pointer and no bases predictably; offsetof on it is what we mean here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(QVEffect, m_hostCallback) == sizeof(void*));
static_assert(offsetof(QVEffect, m_unused8) == 2 * sizeof(void*));
static_assert(offsetof(QVEffect, m_byte20) == 20 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(QVEffect, m_word24) == 24 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(QVEffect, m_word28) == 28 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(QVEffect, m_word32) == 32 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(QVEffect, m_word36) == 36 + 2 * (sizeof(void*) - 4));
static_assert(offsetof(QVEffect, m_word40) == 40 + 2 * (sizeof(void*) - 4));
#pragma GCC diagnostic pop
