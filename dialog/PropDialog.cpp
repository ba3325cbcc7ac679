// PropDialog: construction, the binding of members to controls, the initial state and the two layouts.
#include "dialog/PropDialog.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"
#include "dialog/FieldText.h"
#include "dialog/PropDialogTemplate.h"
#include "host/PlugIn.h"

namespace {

// Where the graph sits in the dialog's client area, in pixels: right of the
// narrow layout's edge, so only the wide layout shows it.
constexpr int kGraphLeft = 430;
constexpr int kGraphTop = 24;
constexpr int kGraphRight = 738;
constexpr int kGraphBottom = 224;

constexpr const char* kFileName = "IROut.txt";

// The current directory joined with the file name; empty when the directory
// cannot be read or the path would not fit m_irPath.
std::string DefaultPath() {
    // The error_code overload reports a failure in error instead of throwing, so an unreadable
    // directory ends as an empty path.
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    if (error || directory.empty()) return {};
    std::string path = (directory / kFileName).string();
    if (path.size() > PlugIn::kMaxPathLength) return {};
    return path;
}

}  // namespace

PropDialog::PropDialog() : CDialog(IDD_PROPERTIES, nullptr) {}

PropDialog::~PropDialog() {
    // A destructor's body runs before its members and base are destroyed, so the graph goes while
    // the dialog it was given is still whole.
    delete m_graph;
    m_graph = nullptr;
}

BOOL PropDialog::Create(UINT templateId, CWnd* parent) {
    vardex::dialog::RegisterPropertiesTemplate();
    return CDialog::Create(templateId, parent);
}

// Binds members to controls and transfers no values; the handlers read the fields' text
// themselves. Controls without a member, such as the other filter-type buttons, are reached by id.
void PropDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT, m_comboFormat);
    DDX_Control(pDX, IDC_SAMPLE_TYPE, m_comboSampleType);
    DDX_Control(pDX, IDC_BYPASS, m_checkBypass);
    DDX_Control(pDX, IDC_F2, m_editF2);
    DDX_Control(pDX, IDC_F1, m_editF1);
    DDX_Control(pDX, IDC_APASS, m_editAPass);
    DDX_Control(pDX, IDC_ASTOP, m_editAStop);
    DDX_Control(pDX, IDC_LOW_PASS, m_radioLowPass);
    DDX_Control(pDX, IDC_F4, m_editF4);
    DDX_Control(pDX, IDC_F3, m_editF3);
    DDX_Control(pDX, IDC_FILT_LEN, m_editFiltLen);
    DDX_Control(pDX, IDC_HOST_FS, m_checkHostFs);
    DDX_Control(pDX, IDC_FS, m_editFs);
    DDX_Control(pDX, IDC_LENGTH, m_editLength);
    DDX_Control(pDX, IDC_WRITE_IR, m_checkWriteIR);
    DDX_Control(pDX, IDC_GANG12, m_checkGang12);
    DDX_Control(pDX, IDC_GANG34, m_checkGang34);
    DDX_Control(pDX, IDC_FFT, m_buttonFFT);
}

BOOL PropDialog::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

// Needs m_plugIn set beforehand: host values are read from it and the starting parameters written
// to it.
BOOL PropDialog::OnInitDialog() {
    using vardex::dialog::FormatInt;
    CDialog::OnInitDialog();

    // The item data holds the format flag that ApplyPinFormat reads back, so the pin format does
    // not depend on the shown text.
    m_comboFormat.SetItemData(m_comboFormat.AddString("PlayBuffer"), PlayBuffer);
    m_comboFormat.SetItemData(m_comboFormat.AddString("VarLen"), VarLen);
    m_comboFormat.SetCurSel(0);

    m_comboSampleType.SetItemData(m_comboSampleType.AddString("Double 64bit"), SampleFormat64);
    m_comboSampleType.SetCurSel(0);

    // PlayBuffer is the starting format, and AnnouncePin keeps both controls off for it too.
    m_comboSampleType.EnableWindow(FALSE);
    m_editLength.EnableWindow(FALSE);

    const int32_t blockSize = m_plugIn->HostValue(0);
    const int32_t hostFs = m_plugIn->HostValue(1);

    m_editLength.SetLimitText(7);
    m_editLength.SetMax(999999);
    // AnnouncePin applies the same floor of 2 to the typed length.
    m_editLength.SetMin(2);
    m_editLength.SetText(FormatInt(blockSize).c_str());

    m_radioLowPass.SetCheck(BST_CHECKED);

    m_editAPass.SetAllowDecimals(true);
    m_editAStop.SetAllowDecimals(true);
    m_editF2.SetAllowDecimals(true);
    m_editF4.SetAllowDecimals(true);
    m_editF1.SetAllowDecimals(true);
    m_editF3.SetAllowDecimals(true);

    m_editF4.EnableWindow(FALSE);
    m_editF3.EnableWindow(FALSE);

    m_editF2.SetText("1000");
    m_editF1.SetText("2000");
    m_editAPass.SetText("0.1");
    m_editAStop.SetText("80");
    m_editFs.SetText(FormatInt(hostFs).c_str());

    m_checkHostFs.SetCheck(BST_CHECKED);

    // These repeat the numbers put in the fields above and must change with them. CommitEdge
    // measures a ganged move from the member, so a mismatch would shift the partner edge by the
    // wrong amount.
    m_plugIn->m_f2 = 1000;
    m_plugIn->m_f1 = 2000;
    m_plugIn->m_aPass = 0.1;
    m_plugIn->m_aStop = 80;
    m_plugIn->m_filterType = PlugIn::kLowPass;
    m_plugIn->m_fs = static_cast<double>(hostFs);

    m_plugIn->m_irPath = DefaultPath();
    SetDlgItemText(IDC_PATH, m_plugIn->m_irPath.empty() ? "....Set Path.." : m_plugIn->m_irPath.c_str());

    // The template's width is the wide layout; start narrow.
    m_graphShown = true;
    // ShowGraphLayout returns at once when the layout already matches, so with m_graphShown at its
    // default of false this call would not narrow the window.
    ShowGraphLayout(false);

    // Comes after m_fs is set, because the graph starts with that rate. Until here m_graph is
    // null, which is why its users test it.
    m_graph = new Graph(this, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, m_plugIn->m_fs);
    return TRUE;
}

void PropDialog::ShowGraphLayout(bool wide) {
    // Without this test, asking twice for the same layout would change the width by another 348
    // pixels.
    if (wide == m_graphShown) return;
    CRect frame;
    GetWindowRect(&frame);
    const int width = frame.Width() + (wide ? kGraphWidth : -kGraphWidth);
    SetWindowPos(nullptr, 0, 0, width, frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_graphShown = wide;
}
