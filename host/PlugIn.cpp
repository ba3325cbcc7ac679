// PlugIn: construction, teardown, the host slots and the host requests it makes.
#include "host/PlugIn.h"

#include <cstdio>
#include <cstring>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"

namespace {

// Fills all 12 bytes of the host's field. At most 11 are copied, so a longer name is cut and a
// zero always ends it.
void CopyName(char* text, const char* name) {
    std::memset(text, 0, 12);
    std::strncpy(text, name, 11);
}

}  // namespace

PlugIn::PlugIn(HostCallback callback, uint32_t secondWord, uint32_t thirdWord)
    : QVEffect(callback, secondWord, thirdWord) {
    m_irPath.clear();
    m_running = 0;
    m_hostCallback(this, OpSetInputCount, 0, nullptr);
    m_hostCallback(this, OpSetOutputCount, 1, nullptr);
    m_beta = m_f1 = m_f2 = m_f3 = m_f4 = m_aPass = m_aStop = 0.0;
    m_bypass = 0;
    m_length = 0;
    m_gang12 = m_gang34 = 0;
    // Set before Create, so that dialog code running during creation finds its instance, with the
    // settings above already zeroed.
    m_dialog.m_plugIn = this;
    m_dialog.Create(IDD_PROPERTIES, nullptr);
}

PlugIn::~PlugIn() {
    FreeBuffers();
    m_irPath.clear();
    // m_dialog goes with the members, its window and graph with it.
}

int32_t PlugIn::HostValue(int32_t index) {
    return m_hostCallback(this, OpGetHostValue, index, reinterpret_cast<void*>(1));
}

PinBuffer PlugIn::QueryOutputPin() {
    // Zeroed first: if the host fills in nothing, the flags match no format and AllocateOutput
    // keeps the buffers it has.
    PinBuffer pin{};
    m_hostCallback(this, OpGetOutputPin, 0, &pin);
    return pin;
}

void PlugIn::GetEffectName(char* name) { CopyName(name, "Vardex"); }

void PlugIn::StartProcessing() {
    m_running = 1;
    const int32_t blockSize = HostValue(0);
    // Comes before AllocateBuffers because it may call FreeBuffers, which drops the design arrays
    // as well. The design is then computed anew into what was allocated.
    AllocateOutput();
    AllocateBuffers(blockSize);
    UpdateDesign(m_filterType);
    m_dialog.GetDlgItem(IDC_LENGTH)->EnableWindow(FALSE);
    m_dialog.GetDlgItem(IDC_SAMPLE_TYPE)->EnableWindow(FALSE);
    m_dialog.GetDlgItem(IDC_FORMAT)->EnableWindow(FALSE);
}

void PlugIn::StopProcessing() {
    m_running = 0;
    m_dialog.m_comboFormat.EnableWindow(TRUE);
    const int selected = m_dialog.m_comboFormat.GetCurSel();
    const auto format = static_cast<uint32_t>(m_dialog.m_comboFormat.GetItemData(selected));
    // PlayBuffer is tested first and so wins over other bits. Its blocks take the host's size,
    // which leaves no length to edit.
    if (format & PlayBuffer) {
        m_dialog.m_comboSampleType.EnableWindow(FALSE);
        m_dialog.m_editLength.EnableWindow(FALSE);
    } else if (format & (SampleBlock | VarLen)) {
        m_dialog.m_editLength.EnableWindow(TRUE);
    } else {
        m_dialog.m_editLength.EnableWindow(FALSE);
    }
}

bool PlugIn::GetPinName(int32_t index, int32_t direction, char* text) {
    if (direction == 0) {
        // The 12 bytes include the closing zero, so "Out[%d]" has room for an index of six digits;
        // a longer text is cut.
        std::snprintf(text, 12, "In[%d]", index);
    } else if (direction == 1) {
        std::snprintf(text, 12, "Out[%d]", index);
    }
    return true;
}

int32_t PlugIn::GetPinFormat(int32_t, int32_t direction, PinBuffer* record) {
    const int32_t blockSize = HostValue(0);
    // Only the output has a format; for any other direction the record stays untouched.
    if (direction != 1) return -1;
    record->flags = PlayBuffer;
    record->flagByte = 0;
    record->count = blockSize;
    record->capacity = blockSize;
    return 1;
}

HWND PlugIn::GetPropertyWindow() { return m_dialog.GetSafeHwnd(); }

void PlugIn::HostValueChanged(int32_t value, int32_t index) {
    // Index 1 carries the sampling rate. It replaces m_fs only while the host's rate is ticked,
    // and is stored before the redesign, which runs either way.
    if (index != 1) return;
    if (m_dialog.IsDlgButtonChecked(IDC_HOST_FS)) {
        m_dialog.m_graph->SetSampleRate(value);
        m_fs = value;
    }
    UpdateDesign(m_filterType);
}
