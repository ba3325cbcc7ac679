// SaveSettings and LoadSettings: the settings record item by item through the host, and the restore of fields and controls.
#include <algorithm>
#include <array>
#include <cstring>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"
#include "dialog/FieldText.h"
#include "host/PlugIn.h"
#include "host/SettingsRecord.h"

using vardex::dialog::FormatG;
using vardex::dialog::FormatInt;
using vardex::settings::kPathBlockBytes;
using vardex::settings::kSettingsItems;
using vardex::settings::SettingsItem;
using vardex::settings::SettingsValues;

namespace {

// The length of a text in a block of `size` bytes: up to its first zero byte, or the whole block.
size_t BoundedLength(const char* block, size_t size) {
    const void* zero = std::memchr(block, 0, size);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - block) : size;
}

unsigned char* ItemBytes(SettingsValues& values, const SettingsItem& item) {
    return reinterpret_cast<unsigned char*>(&values) + item.offset;
}

// Reads the items in record order. Each read lands in a buffer cleared
// beforehand, and the item takes the buffer whatever the host answers: the
// result of a read names nothing, so a host that copies every byte and returns
// 0 restores the same record as one that returns the byte count, and a short
// read leaves the rest of the item zero.
SettingsValues ReadRecord(PlugIn& p) {
    SettingsValues values;
    std::array<unsigned char, kPathBlockBytes> scratch{};
    for (const SettingsItem& item : kSettingsItems) {
        if (!vardex::settings::ItemPresent(item, values.hostFsChecked)) continue;
        std::fill(scratch.begin(), scratch.end(), 0);
        p.m_hostCallback(&p, OpReadSetting, item.bytes, scratch.data());
        std::memcpy(ItemBytes(values, item), scratch.data(), static_cast<size_t>(item.bytes));
    }
    return values;
}

void WriteRecord(PlugIn& p, SettingsValues& values) {
    for (const SettingsItem& item : kSettingsItems) {
        if (!vardex::settings::ItemPresent(item, values.hostFsChecked)) continue;
        p.m_hostCallback(&p, OpWriteSetting, item.bytes, ItemBytes(values, item));
    }
}

void SetChecked(PropDialog& dialog, int id, bool checked) {
    dialog.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableItem(PropDialog& dialog, int id, bool enable) {
    if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

struct TypeButton {
    int32_t type;
    int id;
};
constexpr TypeButton kTypeButtons[] = {
    {PlugIn::kLowPass, IDC_LOW_PASS},   {PlugIn::kHighPass, IDC_HIGH_PASS},
    {PlugIn::kBandPass, IDC_BAND_PASS}, {PlugIn::kBandStop, IDC_BAND_STOP},
    {PlugIn::kDifferentiator, IDC_DIFFERENTIATOR}, {PlugIn::kHilbert, IDC_HILBERT},
};

bool IsFilterType(int32_t type) {
    return std::any_of(std::begin(kTypeButtons), std::end(kTypeButtons),
                       [type](const TypeButton& b) { return b.type == type; });
}

// The type's button checked and the other five cleared; the design fields
// enabled as the type buttons enable them. An unknown code checks none and
// leaves the fields as they are.
void ShowFilterType(PropDialog& dialog, int32_t type) {
    for (const TypeButton& button : kTypeButtons) SetChecked(dialog, button.id, button.type == type);
    if (!IsFilterType(type)) return;
    const bool lowHigh = type == PlugIn::kLowPass || type == PlugIn::kHighPass;
    const bool band = type == PlugIn::kBandPass || type == PlugIn::kBandStop;
    EnableItem(dialog, IDC_F2, lowHigh || band);
    EnableItem(dialog, IDC_APASS, lowHigh || band);
    EnableItem(dialog, IDC_F4, band);
    EnableItem(dialog, IDC_F3, band);
}

}  // namespace

void PlugIn::SaveSettings() {
    const PinBuffer pin = QueryOutputPin();
    SettingsValues values;
    values.bypassChecked = static_cast<int32_t>(m_dialog.IsDlgButtonChecked(IDC_BYPASS));
    values.f2 = m_f2;
    values.f1 = m_f1;
    values.f4 = m_f4;
    values.f3 = m_f3;
    values.aPass = m_aPass;
    values.aStop = m_aStop;
    values.filterType = m_filterType;
    values.capacity = pin.capacity;
    values.gang12 = m_gang12;
    values.gang34 = m_gang34;
    values.graphShown = m_dialog.m_graphShown ? 1 : 0;
    values.hostFsChecked = static_cast<int32_t>(m_dialog.IsDlgButtonChecked(IDC_HOST_FS));
    values.fs = m_fs;
    values.writeIrChecked = static_cast<int32_t>(m_dialog.IsDlgButtonChecked(IDC_WRITE_IR));
    // At most kMaxPathLength bytes, so the block always ends in a zero byte.
    const size_t pathBytes = std::min(m_irPath.size(), kMaxPathLength);
    std::memcpy(values.path, m_irPath.data(), pathBytes);
    values.pathLength = static_cast<int32_t>(BoundedLength(values.path, sizeof values.path));
    WriteRecord(*this, values);
}

void PlugIn::LoadSettings() {
    const uint32_t pinFlags = QueryOutputPin().flags;
    const SettingsValues values = ReadRecord(*this);
    const bool ownFs = values.hostFsChecked == 0;

    m_f2 = values.f2;
    m_f1 = values.f1;
    m_f4 = values.f4;
    m_f3 = values.f3;
    m_aPass = values.aPass;
    m_aStop = values.aStop;
    m_filterType = values.filterType;
    m_gang12 = values.gang12 != 0 ? 1 : 0;
    m_gang34 = values.gang34 != 0 ? 1 : 0;

    if (ownFs) {
        SetChecked(m_dialog, IDC_HOST_FS, false);
        m_fs = values.fs;
        m_dialog.m_editFs.SetText(FormatG(m_fs).c_str());
        EnableItem(m_dialog, IDC_FS, true);
        if (m_dialog.m_graph) m_dialog.m_graph->SetSampleRate(vardex::dialog::WholeHertz(m_fs));
        UpdateDesign(m_filterType);
    }

    const bool bypassed = values.bypassChecked == 1;
    SetChecked(m_dialog, IDC_BYPASS, bypassed);
    m_bypass = bypassed ? kBypassed : 0;

    m_dialog.m_editF2.SetText(FormatG(m_f2).c_str());
    m_dialog.m_editF1.SetText(FormatG(m_f1).c_str());
    m_dialog.m_editF4.SetText(FormatG(m_f4).c_str());
    m_dialog.m_editF3.SetText(FormatG(m_f3).c_str());
    m_dialog.m_editAPass.SetText(FormatG(m_aPass).c_str());
    m_dialog.m_editAStop.SetText(FormatG(m_aStop).c_str());
    m_dialog.m_editLength.SetText(FormatInt(values.capacity).c_str());

    ShowFilterType(m_dialog, m_filterType);

    // The boxes show the flags.
    SetChecked(m_dialog, IDC_GANG12, m_gang12 != 0);
    SetChecked(m_dialog, IDC_GANG34, m_gang34 != 0);

    m_dialog.ShowGraphLayout(values.graphShown != 0);

    SetChecked(m_dialog, IDC_WRITE_IR, values.writeIrChecked == 1);

    // The stored length places the terminating zero; one outside the block
    // (a damaged record) gives the longest path the block holds.
    std::array<char, kPathBlockBytes> block{};
    std::memcpy(block.data(), values.path, block.size());
    const int32_t end = values.pathLength >= 0 && values.pathLength < kPathBlockBytes ? values.pathLength
                                                                                      : kPathBlockBytes - 1;
    block[static_cast<size_t>(end)] = '\0';
    m_irPath.assign(block.data(), BoundedLength(block.data(), block.size()));
    m_irPathChosen = false;  // a project's path replaces only an impulse-response file
    m_dialog.SetDlgItemText(IDC_PATH, m_irPath.c_str());

    UpdateDesign(m_filterType);
    if (!IsFilterType(m_filterType)) {
        // A type code outside the six designs nothing; say so.
        m_dialog.SetDlgItemText(IDC_STATUS, kStatusInvalid);
        EnableItem(m_dialog, IDC_STATUS, true);
    }

    if (pinFlags & PlayBuffer) {
        m_dialog.m_comboFormat.SetCurSel(0);
        m_dialog.m_comboSampleType.SetCurSel(0);
        m_dialog.m_comboSampleType.EnableWindow(FALSE);
        m_dialog.m_editLength.EnableWindow(FALSE);
    } else if (pinFlags & VarLen) {
        m_dialog.m_comboFormat.SetCurSel(1);
        m_dialog.m_editLength.EnableWindow(TRUE);
        m_dialog.m_editLength.SetText(FormatInt(values.capacity).c_str());
    }
    if (pinFlags & SampleFormat64) m_dialog.m_comboSampleType.SetCurSel(0);
}
