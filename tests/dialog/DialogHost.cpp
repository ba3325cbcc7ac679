// The stand-in host and the input-path driver of the dialog tests.
#include "tests/dialog/DialogHost.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/window/WindowSystem.h"

namespace vardex::test {
namespace {

// Maps each effect to the host that answers it; the pointers are not owned.
std::map<QVEffect*, FakeHost*>& Hosts() {
    static std::map<QVEffect*, FakeHost*> hosts;
    return hosts;
}
// Non-null only while an Instance constructs its PlugIn. Callbacks made from inside that
// constructor arrive before the new effect's address is known to the test, so they are routed by
// this pointer.
FakeHost* g_constructing = nullptr;

}  // namespace

FakeHost::FakeHost() {
    // blockSize already holds its 512 here. Changing blockSize afterwards does not change the pin,
    // so a test that wants both to agree must set both.
    outputPin.flags = PlayBuffer;
    outputPin.count = blockSize;
    outputPin.capacity = blockSize;
}

FakeHost::~FakeHost() {
    for (auto it = Hosts().begin(); it != Hosts().end();) {
        // One host may serve several effects, so the whole map is walked. erase returns the
        // following iterator, which keeps the loop valid after a removal.
        it = it->second == this ? Hosts().erase(it) : std::next(it);
    }
}

int32_t FakeHost::Callback(QVEffect* effect, int32_t opcode, int32_t index, void* pointer) {
    auto it = Hosts().find(effect);
    FakeHost* host = it != Hosts().end() ? it->second : g_constructing;
    if (host == nullptr) return 0;
    // Binds the effect on its first callback, so later ones no longer depend on g_constructing.
    if (it == Hosts().end()) Hosts()[effect] = host;
    return host->Answer(effect, opcode, index, pointer);
}

int32_t FakeHost::Answer(QVEffect* effect, int32_t opcode, int32_t index, void* pointer) {
    HostCall call;
    call.opcode = opcode;
    call.index = index;
    // Requests without a case of their own, and those that set no result, are answered with 1.
    int32_t result = 1;
    switch (opcode) {
    case OpGetHostValue: result = index == 0 ? blockSize : index == 1 ? sampleRate : 0; break;
    case OpGetOutputPin:
        if (pointer) *static_cast<PinBuffer*>(pointer) = outputPin;
        break;
    case OpSetInputFormat:
    case OpSetOutputFormat:
        if (pointer) call.pin = *static_cast<const PinBuffer*>(pointer);
        // Copies three fields only; whatever else outputPin holds stays as the test set it.
        if (pointer && opcode == OpSetOutputFormat && index == 0 && keepAnnouncedFormat) {
            outputPin.flags = call.pin.flags;
            outputPin.count = call.pin.count;
            outputPin.capacity = call.pin.capacity;
        }
        break;
    case OpGetInputCount: result = inputPins; break;
    case OpGetOutputCount: result = outputPins; break;
    case OpWriteSetting: {
        const auto* bytes = static_cast<const uint8_t*>(pointer);
        // For this request index is the byte count, not a position.
        settings.insert(settings.end(), bytes, bytes + index);
        writeSizes.push_back(index);
        break;
    }
    case OpReadSetting: {
        const size_t wanted = index > 0 ? static_cast<size_t>(index) : 0;
        // The inner min keeps the unsigned subtraction from wrapping when readOffset lies past the
        // end. With 10 bytes stored, readOffset 8 and 4 wanted, 2 are available: 2 are copied, 2
        // are zeroed, readOffset becomes 10 and the result is 2.
        const size_t available = settings.size() - std::min(readOffset, settings.size());
        const size_t copied = std::min(wanted, available);
        auto* buffer = static_cast<uint8_t*>(pointer);
        if (copied) std::memcpy(buffer, settings.data() + readOffset, copied);
        std::memset(buffer + copied, 0, wanted - copied);
        readOffset += copied;
        result = static_cast<int32_t>(copied);
        break;
    }
    case OpBeginOutputUpdate:
    case OpEndOutputUpdate: {
        const auto* plugIn = static_cast<const PlugIn*>(effect);
        // Copied rather than referenced, so the record keeps the contents as they were during this
        // request.
        if (plugIn->m_outBuffer) {
            call.outBuffer.assign(plugIn->m_outBuffer, plugIn->m_outBuffer + plugIn->m_outBufferSize);
        }
        call.outLength = plugIn->m_outLength;
        break;
    }
    default: break;
    }
    // Recorded after the switch, once the pin or buffer data has been filled in.
    calls.push_back(std::move(call));
    return result;
}

std::vector<int32_t> FakeHost::Opcodes() const {
    std::vector<int32_t> opcodes;
    for (const HostCall& c : calls) opcodes.push_back(c.opcode);
    return opcodes;
}

std::vector<HostCall> FakeHost::CallsOf(int32_t opcode) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls) {
        if (c.opcode == opcode) out.push_back(c);
    }
    return out;
}

Instance::Instance(FakeHost& host) : m_host(host) {
    g_constructing = &host;
    m_plugIn = std::make_unique<PlugIn>(&FakeHost::Callback, 0, 0);
    g_constructing = nullptr;
    // Covers a constructor that made no callback: g_constructing is null again, and an unmapped
    // effect would get 0 for everything.
    Hosts()[m_plugIn.get()] = &host;
    ::ShowWindow(Dialog(), SW_SHOW);
    Pump();
}

Instance::~Instance() {
    // Destroyed before the last pump, so messages left by the teardown are still dispatched. The
    // map entry remains, so callbacks made during destruction still reach the host, which must
    // therefore outlive the instance.
    m_plugIn.reset();
    Pump();
}

void Instance::Pump() { PumpMessages(); }

HWND Instance::Dialog() const { return m_plugIn->m_dialog.GetSafeHwnd(); }
HWND Instance::Item(int id) const { return ::GetDlgItem(Dialog(), id); }

void Instance::Commit(int id, const std::string& text) {
    InputSetEditText(Item(id), text.c_str());
    InputKey(Item(id), VK_RETURN);
    Pump();
}

void Instance::CommitByFocus(int id, const std::string& text, int nextId) {
    InputSetEditText(Item(id), text.c_str());
    InputFocus(Item(nextId));
    Pump();
}

void Instance::Wheel(int id, int delta) {
    InputWheel(Item(id), delta);
    Pump();
}

void Instance::Click(int id) {
    InputClick(Item(id));
    Pump();
}

void Instance::Select(int id, int index) {
    InputSelectCombo(Item(id), index);
    Pump();
}

void Instance::Key(int id, UINT vk) {
    InputKey(Item(id), vk);
    Pump();
}

void Instance::Close() {
    InputClose(Dialog());
    Pump();
}

std::string Instance::Text(int id) const {
    // Holds up to 4095 characters and the terminator; longer text is cut.
    char buffer[4096] = {};
    ::GetWindowText(Item(id), buffer, sizeof buffer);
    return buffer;
}

bool Instance::Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
bool Instance::Checked(int id) const { return ::IsDlgButtonChecked(Dialog(), id) == BST_CHECKED; }
bool Instance::Visible() const { return ::IsWindowVisible(Dialog()) != FALSE; }

int Instance::Width() const {
    RECT r;
    ::GetWindowRect(Dialog(), &r);
    return r.right - r.left;
}

// Returns -1 (CB_ERR) when nothing is selected.
int Instance::ComboSelection(int id) const {
    return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0));
}

std::vector<double> Instance::Taps() const {
    // Bounded by the array size as well, so a length of 600 with an array of 512 yields 512
    // values.
    const int32_t n = std::min<int32_t>(m_plugIn->m_length, m_plugIn->m_arraySize);
    if (m_plugIn->m_impulse == nullptr || n <= 0) return {};
    return {m_plugIn->m_impulse, m_plugIn->m_impulse + n};
}

std::vector<double> Instance::Staged() const {
    if (m_plugIn->m_outBuffer == nullptr) return {};
    return {m_plugIn->m_outBuffer, m_plugIn->m_outBuffer + m_plugIn->m_outBufferSize};
}

// Takes the first direct child that has pixels. 0 also stands for no snapshot or no such child.
uint64_t Instance::GraphPixelsVersion() const {
    const auto snapshot = SnapshotWindowTree(Dialog());
    if (!snapshot) return 0;
    for (const WindowSnapshot& child : snapshot->root.children) {
        if (child.hasPixels) return child.pixelsVersion;
    }
    return 0;
}

// Appends the value's bytes in native order, without padding.
RecordBuilder& RecordBuilder::I32(int32_t v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), b, b + sizeof v);
    return *this;
}

RecordBuilder& RecordBuilder::F64(double v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), b, b + sizeof v);
    return *this;
}

RecordBuilder& RecordBuilder::U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
}

// storedLength is written as given, independent of the text, so a restore can be fed a length that
// disagrees with it. The block is always 1024 bytes: shorter text is zero-padded, longer text is
// cut and leaves no terminator.
RecordBuilder& RecordBuilder::Path(const std::string& text, int32_t storedLength) {
    I32(storedLength);
    std::vector<uint8_t> block(1024, 0);
    std::memcpy(block.data(), text.data(), std::min<size_t>(text.size(), block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
    return *this;
}

// The order is the record's layout: f2 precedes f1 and f4 precedes f3. fs is present only when
// hostFs is 0, so a record is 1107 bytes with it and 1099 without.
std::vector<uint8_t> BuildRecord(const RecordValues& v) {
    RecordBuilder r;
    r.I32(v.bypass).F64(v.f2).F64(v.f1).F64(v.f4).F64(v.f3).F64(v.aPass).F64(v.aStop);
    r.I32(v.type).I32(v.capacity).U8(v.gang12).U8(v.gang34).U8(v.graphShown).I32(v.hostFs);
    if (v.hostFs == 0) r.F64(v.fs);
    r.I32(v.writeIr).Path(v.path, static_cast<int32_t>(v.path.size()));
    return r.bytes;
}

}  // namespace vardex::test
