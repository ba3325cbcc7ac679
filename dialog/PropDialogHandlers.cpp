// PropDialog's event table and handlers: filter type, edges and gangs, sampling frequency, format, path, layout, close.
#include <string>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"
#include "dialog/FieldText.h"
#include "dialog/PropDialog.h"
#include "host/PlugIn.h"
#include "platform/ui/FileDialog.h"

using vardex::dialog::FieldInteger;
using vardex::dialog::FieldValue;
using vardex::dialog::FormatG;
using vardex::dialog::WholeHertz;

namespace {

// ReadParameters codes.
constexpr int32_t kReadF2 = 1;
// The codes do not follow the edge numbers: F2 is 1, F4 is 2, F1 is 3 and F3 is 4.
constexpr int32_t kReadF4 = 2;
constexpr int32_t kReadF1 = 3;
constexpr int32_t kReadF3 = 4;
constexpr int32_t kReadAPass = 5;
constexpr int32_t kReadAStop = 6;
constexpr int32_t kReadFs = 9;
constexpr int32_t kReadAll = 25;

// The Length field's text is read up to this many characters for the pin format.
constexpr int kLengthChars = 15;

}  // namespace

// The edit fields have no entries here: their commits arrive as WM_EDITEXT_COMMIT, which
// WindowProc picks out.
BEGIN_MESSAGE_MAP(PropDialog, CDialog)
    ON_WM_CLOSE()
    ON_CBN_SELCHANGE(IDC_FORMAT, &PropDialog::OnFormatChange)
    ON_CBN_SELCHANGE(IDC_SAMPLE_TYPE, &PropDialog::OnFormatChange)
    ON_BN_CLICKED(IDC_BYPASS, &PropDialog::OnBypass)
    ON_BN_CLICKED(IDC_UPDATE, &PropDialog::OnUpdate)
    ON_BN_CLICKED(IDC_LOW_PASS, &PropDialog::OnLowPass)
    ON_BN_CLICKED(IDC_HIGH_PASS, &PropDialog::OnHighPass)
    ON_BN_CLICKED(IDC_BAND_PASS, &PropDialog::OnBandPass)
    ON_BN_CLICKED(IDC_BAND_STOP, &PropDialog::OnBandStop)
    ON_BN_CLICKED(IDC_HOST_FS, &PropDialog::OnHostFs)
    ON_BN_CLICKED(IDC_DIFFERENTIATOR, &PropDialog::OnDifferentiator)
    ON_BN_CLICKED(IDC_HILBERT, &PropDialog::OnHilbert)
    ON_BN_CLICKED(IDC_SET_PATH, &PropDialog::OnSetPath)
    ON_BN_CLICKED(IDC_GANG12, &PropDialog::OnGang12)
    ON_BN_CLICKED(IDC_GANG34, &PropDialog::OnGang34)
    ON_BN_CLICKED(IDC_FFT, &PropDialog::OnFFT)
    ON_BN_CLICKED(IDC_WRITE_IR, &PropDialog::OnWriteIR)
END_MESSAGE_MAP()

LRESULT PropDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the id of the committed field. The message still goes on to the base class
    // afterwards.
    if (message == WM_EDITEXT_COMMIT) OnFieldCommit(static_cast<int>(wParam));
    return CDialog::WindowProc(message, wParam, lParam);
}

// Chooses the route of a field commit. A running but bypassed effect counts as inactive, so its
// changes go through UpdateDesign as if it were stopped.
bool PropDialog::RunningActive() const {
    return m_plugIn->m_running && m_plugIn->m_bypass != PlugIn::kBypassed;
}

void PropDialog::Redesign(int32_t code) {
    if (RunningActive()) {
        m_plugIn->ReadParameters(code, m_plugIn->m_filterType);
    } else {
        m_plugIn->UpdateDesign(m_plugIn->m_filterType);
    }
}

void PropDialog::OnFieldCommit(int id) {
    PlugIn& p = *m_plugIn;
    switch (id) {
    // Each edge is passed with its partner and their shared gang flag: F1 pairs with F2, F3 with
    // F4. Swapping the two references would store the typed value in the wrong edge.
    case IDC_F2: CommitEdge(id, p.m_f2, p.m_f1, m_editF1, p.m_gang12, kReadF2); break;
    case IDC_F4: CommitEdge(id, p.m_f4, p.m_f3, m_editF3, p.m_gang34, kReadF4); break;
    case IDC_F1: CommitEdge(id, p.m_f1, p.m_f2, m_editF2, p.m_gang12, kReadF1); break;
    case IDC_F3: CommitEdge(id, p.m_f3, p.m_f4, m_editF4, p.m_gang34, kReadF3); break;
    case IDC_APASS:
    case IDC_ASTOP: {
        const int32_t code = id == IDC_APASS ? kReadAPass : kReadAStop;
        // On the active route the member is not written here; only the code tells ReadParameters
        // which field changed. On the other route the value must be stored before UpdateDesign,
        // which is given nothing but the type.
        if (RunningActive()) {
            p.ReadParameters(code, p.m_filterType);
        } else {
            (id == IDC_APASS ? p.m_aPass : p.m_aStop) = FieldValue(m_hWnd, id);
            p.UpdateDesign(p.m_filterType);
        }
        break;
    }
    case IDC_FS: CommitSampleFrequency(); break;
    case IDC_LENGTH: ApplyPinFormat(); break;
    default: break;
    }
}

// own and partner refer to the effect's own members, so assigning them changes the design
// parameters directly. With F1 at 2000, F2 at 1000 and the gang on, typing 2500 in F1 gives 2500 -
// 2000 + 1000 = 1500 for F2. Typing 900 would give -100, so F2 stays at 1000 and only F1 changes.
void PropDialog::CommitEdge(int id, double& own, double& partner, CEditExt& partnerField, uint8_t gang,
                            int32_t code) {
    const double typed = FieldValue(m_hWnd, id);
    if (gang) {
        // Move the partner by the same difference, keeping the transition
        // width, unless that would bring it to zero or below (or to no number).
        const double moved = typed - own + partner;
        if (moved > 0) {
            partner = moved;
            partnerField.SetText(FormatG(moved).c_str());
        }
    }
    // Must follow the gang step, which needs the old value to work out the difference.
    own = typed;
    Redesign(code);
}

void PropDialog::CommitSampleFrequency() {
    PlugIn& p = *m_plugIn;
    const double typed = FieldValue(m_hWnd, IDC_FS);
    // Written as a negation so that NaN is refused along with zero, negative numbers and text
    // without a number. The field then shows the rate still in use.
    if (!(typed > 0)) {
        m_editFs.SetText(FormatG(p.m_fs).c_str());
        return;
    }
    if (RunningActive()) {
        p.ReadParameters(kReadFs, p.m_filterType);
        return;
    }
    // Whole hertz: typed decimals are dropped.
    p.m_fs = FieldInteger(m_hWnd, IDC_FS);
    if (m_graph) m_graph->SetSampleRate(WholeHertz(p.m_fs));
    p.UpdateDesign(p.m_filterType);
}

void PropDialog::EnableItem(int id, bool enable) {
    // An id with no control in the dialog is skipped.
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Stores the type first, since the design calls below read it back. Types that are neither
// low/high pass nor band lose the edge and APass fields; those fields are only disabled, so their
// texts and the members behind them keep their values.
void PropDialog::SelectType(int32_t type) {
    PlugIn& p = *m_plugIn;
    p.m_filterType = type;
    const bool lowHigh = type == PlugIn::kLowPass || type == PlugIn::kHighPass;
    const bool band = type == PlugIn::kBandPass || type == PlugIn::kBandStop;
    if (lowHigh || band) {
        EnableItem(IDC_F2, true);
        EnableItem(IDC_F1, true);
        EnableItem(IDC_APASS, true);
        // Passing band rather than true also switches F3 and F4 off again when going from a band
        // type to low or high pass.
        EnableItem(IDC_F4, band);
        EnableItem(IDC_F3, band);
    } else {
        EnableItem(IDC_F2, false);
        EnableItem(IDC_F4, false);
        EnableItem(IDC_F3, false);
        EnableItem(IDC_APASS, false);
    }
    // Low and high pass run UpdateDesign in either state and add a full read when running; the
    // other types do one or the other. The test is m_running alone, so bypass does not alter the
    // route here, unlike in Redesign.
    if (lowHigh) {
        p.UpdateDesign(p.m_filterType);
        if (p.m_running) p.ReadParameters(kReadAll, 0);
    } else if (p.m_running) {
        p.ReadParameters(kReadAll, 0);
    } else {
        p.UpdateDesign(p.m_filterType);
    }
}

void PropDialog::OnLowPass() { SelectType(PlugIn::kLowPass); }
void PropDialog::OnHighPass() { SelectType(PlugIn::kHighPass); }
void PropDialog::OnBandPass() { SelectType(PlugIn::kBandPass); }
void PropDialog::OnBandStop() { SelectType(PlugIn::kBandStop); }
void PropDialog::OnDifferentiator() { SelectType(PlugIn::kDifferentiator); }
void PropDialog::OnHilbert() { SelectType(PlugIn::kHilbert); }

void PropDialog::OnBypass() {
    PlugIn& p = *m_plugIn;
    // Switching bypass on only sets the flag, which RunningActive reads. Switching it off clears
    // the flag first and then redesigns.
    if (IsDlgButtonChecked(IDC_BYPASS) == BST_CHECKED) {
        p.m_bypass = PlugIn::kBypassed;
        return;
    }
    p.m_bypass = 0;
    p.UpdateDesign(p.m_filterType);
}

void PropDialog::OnHostFs() {
    PlugIn& p = *m_plugIn;
    const bool checked = IsDlgButtonChecked(IDC_HOST_FS) == BST_CHECKED;
    // While running, this handler changes only the field's enabling and leaves the rate to
    // ReadParameters; m_fs and the graph are not touched here.
    if (p.m_running) {
        EnableItem(IDC_FS, !checked);
        p.ReadParameters(kReadFs, 0);
        return;
    }
    if (checked) {
        p.m_fs = p.HostValue(1);
        EnableItem(IDC_FS, false);
    } else {
        EnableItem(IDC_FS, true);
        const int32_t typed = FieldInteger(m_hWnd, IDC_FS);
        // A typed value of zero or less, or no number at all, keeps the previous rate.
        if (typed > 0) p.m_fs = typed;
    }
    if (m_graph) m_graph->SetSampleRate(WholeHertz(p.m_fs));
    p.UpdateDesign(p.m_filterType);
}

// Only records the flag: no edge moves until the next CommitEdge on that pair.
void PropDialog::OnGang12() { m_plugIn->m_gang12 = IsDlgButtonChecked(IDC_GANG12) == BST_CHECKED ? 1 : 0; }
void PropDialog::OnGang34() { m_plugIn->m_gang34 = IsDlgButtonChecked(IDC_GANG34) == BST_CHECKED ? 1 : 0; }

void PropDialog::OnUpdate() { m_plugIn->UpdateDesign(m_plugIn->m_filterType); }

void PropDialog::OnFFT() { ShowGraphLayout(!m_graphShown); }

void PropDialog::OnSetPath() {
    PlugIn& p = *m_plugIn;
    // m_ofn keeps a bare pointer to this text, so the copy has to live until DoModal returns.
    const std::string initialDir = p.m_irPath;
    // OFN_OVERWRITEPROMPT makes the dialog ask before an existing file is chosen. PublishResponse
    // relies on that when m_irPathChosen lets it replace any file.
    CFileDialog dialog(FALSE, nullptr, "IROut.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this, 0, TRUE);
    dialog.m_ofn.lpstrInitialDir = initialDir.c_str();
    dialog.m_ofn.lpstrTitle = "Set the Saving path..";

    CWnd* owner = GetParent();
    // The owner is disabled and the host told 0 before the modal loop; both are undone in reverse
    // order after it. An early return in between would leave the owner disabled.
    if (owner) owner->EnableWindow(FALSE);
    p.m_hostCallback(&p, OpModalDialog, 0, nullptr);
    if (dialog.DoModal() == IDOK) {
        // A path that m_irPath cannot hold whole is refused, not cut: a cut
        // path would name some other file.
        const std::string chosen = dialog.GetPathName();
        // A refused path leaves both members alone, so m_irPathChosen keeps describing the path
        // that m_irPath really holds.
        if (chosen.size() <= PlugIn::kMaxPathLength) {
            p.m_irPath = chosen;
            p.m_irPathChosen = true;
        }
    }
    p.m_hostCallback(&p, OpModalDialog, 1, nullptr);
    if (owner) owner->EnableWindow(TRUE);
    SetDlgItemText(IDC_PATH, p.m_irPath.c_str());
}

void PropDialog::OnWriteIR() {
    // The box is read when a design is published and saved with the settings.
}

// flags and length are references shared by the whole run over the pins: what one pin adds or sets
// is the starting point of the next.
void PropDialog::AnnouncePin(int32_t opcode, int32_t pin, bool input, uint32_t& flags, int32_t& length) {
    PlugIn& p = *m_plugIn;
    if (flags & PlayBuffer) {
        m_comboSampleType.EnableWindow(FALSE);
        m_editLength.EnableWindow(FALSE);
        length = p.HostValue(0);
    } else {
        if (input) m_comboSampleType.EnableWindow(TRUE);
        if (flags & (SampleBlock | VarLen)) {
            m_editLength.EnableWindow(TRUE);
            const int32_t typed = FieldInteger(m_hWnd, IDC_LENGTH, kLengthChars);
            // The field is rewritten too, so it shows the length that is announced. Typing 1, or
            // nothing, gives 2.
            if (typed < 2) {
                length = 2;
                m_editLength.SetText("2");
            } else {
                length = typed;
            }
        } else {
            // length is not set on this path: it stays at the 1 from ApplyPinFormat or at the
            // previous pin's value.
            m_editLength.EnableWindow(FALSE);
        }
        const int sampleType = m_comboSampleType.GetCurSel();
        // With no selection there is no item data to read, so flags stay as they are. Repeating
        // the OR for later pins changes nothing.
        if (sampleType != CB_ERR) flags |= static_cast<uint32_t>(m_comboSampleType.GetItemData(sampleType));
    }
    PinBuffer record{};
    record.flags = flags;
    record.count = length;
    record.capacity = length;
    // Read as signed, flags are positive only when some bit is set and the top bit is clear;
    // otherwise the host is not called. record is a local, so the pointer is valid only during the
    // call.
    if (static_cast<int32_t>(flags) > 0) p.m_hostCallback(&p, opcode, pin, &record);
}

void PropDialog::ApplyPinFormat() {
    PlugIn& p = *m_plugIn;
    const int selected = m_comboFormat.GetCurSel();
    uint32_t flags = selected == CB_ERR ? 0u : static_cast<uint32_t>(m_comboFormat.GetItemData(selected));
    int32_t length = 1;
    const int32_t inputs = p.GetInputCount();
    const int32_t outputs = p.GetOutputCount();
    // Inputs go before outputs, so the outputs start from the flags and length the inputs left
    // behind.
    for (int32_t i = 0; i < inputs; ++i) AnnouncePin(OpSetInputFormat, i, true, flags, length);
    for (int32_t i = 0; i < outputs; ++i) AnnouncePin(OpSetOutputFormat, i, false, flags, length);
}

void PropDialog::OnFormatChange() { ApplyPinFormat(); }

// The flag has to be set before Default, whose standard handling of WM_CLOSE in a dialog leads to
// a cancel command and so to OnCancel.
void PropDialog::OnClose() {
    m_closeRequested = true;
    Default();
}

// Does not call the base class, so Enter leaves the dialog open; it also drops a pending close
// request.
void PropDialog::OnOK() { m_closeRequested = false; }

void PropDialog::OnCancel() {
    // Escape arrives here as well, but without OnClose having set the flag, so it does not end the
    // dialog. Clearing the flag afterwards keeps one close request from serving a later Escape.
    if (m_closeRequested) EndDialog(IDCANCEL);
    m_closeRequested = false;
}
