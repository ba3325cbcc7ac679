// A stand-in host for the dialog tests, and an instance on it whose dialog is driven through the input path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/PlugIn.h"

namespace vardex::test {

// One request the instance made.
struct HostCall {
    int32_t opcode = 0;
    int32_t index = 0;
    PinBuffer pin{};                // opcodes 6 and 7: the record announced
    std::vector<double> outBuffer;  // opcodes 131 and 132: m_outBuffer at that moment
    int32_t outLength = 0;          // opcodes 131 and 132: m_outLength at that moment
};

// Answers block size, sampling frequency, the output pin, the pin counts and
// the settings store; records every request.
class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    int32_t blockSize = 512;
    int32_t sampleRate = 48000;
    PinBuffer outputPin{};  // PlayBuffer, capacity 512 unless a test changes it
    int32_t inputPins = 0;
    int32_t outputPins = 1;
    // Whether output pin 0 takes the format, count and capacity that opcode 7 announces.
    bool keepAnnouncedFormat = false;

    // Settings: writes append; reads copy what remains and zero-fill the rest.
    std::vector<uint8_t> settings;
    size_t readOffset = 0;
    std::vector<int32_t> writeSizes;

    std::vector<HostCall> calls;

    int32_t Answer(QVEffect* effect, int32_t opcode, int32_t index, void* pointer);
    std::vector<int32_t> Opcodes() const;
    std::vector<HostCall> CallsOf(int32_t opcode) const;
    void ClearCalls() { calls.clear(); }

    // The callback that every FakeHost answers through; the host of an
    // instance is the one that was current when the instance was constructed.
    static int32_t Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer);
};

// A PlugIn constructed on `host`, its dialog shown as a host would show it.
class Instance {
public:
    explicit Instance(FakeHost& host);
    ~Instance();

    PlugIn& p() { return *m_plugIn; }
    FakeHost& host() { return m_host; }
    HWND Dialog() const;
    HWND Item(int id) const;

    // A user's edits: replace the text and press Enter / move the focus away.
    void Commit(int id, const std::string& text);
    void CommitByFocus(int id, const std::string& text, int nextId);
    void Wheel(int id, int delta);
    void Click(int id);
    void Select(int id, int index);
    void Key(int id, UINT vk);
    void Close();
    static void Pump();

    std::string Text(int id) const;
    bool Enabled(int id) const;
    bool Checked(int id) const;
    bool Visible() const;
    int Width() const;
    int ComboSelection(int id) const;
    std::string Status() const { return Text(6024); }
    bool StatusEnabled() const { return Enabled(6024); }
    std::vector<double> Taps() const;      // m_impulse, m_length of them
    std::vector<double> Staged() const;    // m_outBuffer, whole
    uint64_t GraphPixelsVersion() const;

private:
    FakeHost& m_host;
    std::unique_ptr<PlugIn> m_plugIn;
};

// A settings record built item by item, for restores.
struct RecordBuilder {
    std::vector<uint8_t> bytes;
    RecordBuilder& I32(int32_t v);
    RecordBuilder& F64(double v);
    RecordBuilder& U8(uint8_t v);
    RecordBuilder& Path(const std::string& text, int32_t storedLength);
};

// A record of the given parameters, as SaveSettings would write it.
struct RecordValues {
    int32_t bypass = 0;
    double f2 = 1000, f1 = 2000, f4 = 0, f3 = 0, aPass = 0.1, aStop = 80;
    int32_t type = 1;
    int32_t capacity = 512;
    uint8_t gang12 = 0, gang34 = 0, graphShown = 0;
    int32_t hostFs = 1;
    double fs = 48000;
    int32_t writeIr = 0;
    std::string path = "";
};
std::vector<uint8_t> BuildRecord(const RecordValues& v);

}  // namespace vardex::test
