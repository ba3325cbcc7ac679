// DialogSpecification: reads type, edges, dB values, sampling frequency, format, taps and status from the dialog's windows.
#include "hostapp/core/DialogSpecification.h"

#include <algorithm>
#include <climits>

#include "hostapp/core/DecimalText.h"
#include "hostapp/core/DialogControls.h"
#include "platform/window/Messages.h"

namespace dc = dialog_controls;

namespace {

// The dialog reads at most this many characters of a field.
constexpr size_t kReadChars = 31;

// One row ties a filter type to its radio button's id, its key and its caption.
struct TypeButton {
    FilterType type;
    int id;
    const char* key;
    const char* caption;
};

// Each FilterType needs a row here, because ButtonOf dereferences its search result without
// comparing it to the end. The row order also decides which type CheckedType reports if several
// buttons are checked.
constexpr TypeButton kTypeButtons[] = {
    {FilterType::LowPass, dc::kLowPass, "lowpass", "Low Pass"},
    {FilterType::HighPass, dc::kHighPass, "highpass", "High Pass"},
    {FilterType::BandPass, dc::kBandPass, "bandpass", "Band Pass"},
    {FilterType::BandStop, dc::kBandStop, "bandstop", "Band Stop"},
    {FilterType::Differentiator, dc::kDifferentiator, "differentiator", "Differentiator"},
    {FilterType::Hilbert, dc::kHilbert, "hilbert", "Hilbert"},
};

const TypeButton& ButtonOf(FilterType type) {
    return *std::find_if(std::begin(kTypeButtons), std::end(kTypeButtons),
                         [type](const TypeButton& button) { return button.type == type; });
}

// Searches depth first and returns the first match, so with duplicate ids the earlier window wins.
// Only descendants are compared, not the window passed in. The result points into the snapshot and
// lives as long as it does.
const WindowSnapshot* FindControl(const WindowSnapshot& window, int id) {
    for (const WindowSnapshot& child : window.children) {
        if (child.id == id) return &child;
        if (const WindowSnapshot* found = FindControl(child, id)) return found;
    }
    return nullptr;
}

double LeadingNumber(const std::string& text) { return LeadingDecimal(std::string_view(text).substr(0, kReadChars)); }

// Saturates instead of wrapping: a parsed value of 3000000000 becomes 2147483647.
int32_t LeadingInteger(const std::string& text) {
    const int64_t value = LeadingWhole(std::string_view(text).substr(0, kReadChars));
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Looks controls up by id in a snapshot held by reference, so the snapshot must outlive the
// reader. A control that is not found reads as empty text, disabled and unchecked, which spares
// the callers a null test except where they use Control itself.
class DialogReader {
public:
    explicit DialogReader(const WindowSnapshot& dialog) : m_dialog(dialog) {}

    std::string Text(int id) const {
        const WindowSnapshot* control = FindControl(m_dialog, id);
        return control ? control->text : std::string();
    }
    bool Enabled(int id) const {
        const WindowSnapshot* control = FindControl(m_dialog, id);
        return control && control->enabled;
    }
    bool Checked(int id) const {
        const WindowSnapshot* control = FindControl(m_dialog, id);
        return control && control->check == BST_CHECKED;
    }
    const WindowSnapshot* Control(int id) const { return FindControl(m_dialog, id); }

    DialogNumber Number(int id) const {
        DialogNumber number;
        number.text = Text(id);
        number.value = LeadingNumber(number.text);
        number.enabled = Enabled(id);
        return number;
    }

private:
    const WindowSnapshot& m_dialog;
};

// Takes the first checked button in table order; none checked gives nullopt, and the edges then
// keep the role Unused.
std::optional<FilterType> CheckedType(const DialogReader& dialog) {
    for (const TypeButton& button : kTypeButtons) {
        if (dialog.Checked(button.id)) return button.type;
    }
    return std::nullopt;
}

// Without a valid selection the format text stays empty and varLen false, so the length falls back
// to the host's block size.
void ReadFormat(const DialogReader& dialog, const HostFacts& host, DialogSpecification& spec) {
    const WindowSnapshot* list = dialog.Control(dc::kFormat);
    if (list && list->selection >= 0 && static_cast<size_t>(list->selection) < list->items.size()) {
        const ComboItemSnapshot& item = list->items[static_cast<size_t>(list->selection)];
        spec.format = item.text;
        // Only the 8192 bit of the item's data decides: 8193 gives true, 4097 gives false.
        spec.varLen = (static_cast<uint32_t>(item.data) & 8192u) != 0;
    }
    spec.length = spec.varLen ? LeadingInteger(dialog.Text(dc::kLength)) : host.blockSize;
}

// The enabled state outranks the text: a disabled line means Ok whatever it says, and so does a
// missing one, since that reads as disabled. An enabled line whose text is not exactly the "too
// long" message, even an empty one, counts as InvalidParameters.
void ReadStatus(const DialogReader& dialog, DialogSpecification& spec) {
    spec.statusText = dialog.Text(dc::kStatus);
    spec.statusEnabled = dialog.Enabled(dc::kStatus);
    if (!spec.statusEnabled) {
        spec.status = DesignStatus::Ok;
    } else if (spec.statusText == DesignStatusName(DesignStatus::FilterTooLong)) {
        spec.status = DesignStatus::FilterTooLong;
    } else {
        spec.status = DesignStatus::InvalidParameters;
    }
}

// Of a pair of edges, which one is the pass-band edge: the lower or the higher.
void AssignPair(std::array<DialogEdge, 4>& edges, int first, bool passIsLower) {
    // With passIsLower, 1000 and 1200 make the first edge the pass-band edge; entered as 1200 and
    // 1000, the second one gets that role. On equal values the first edge is the pass-band edge in
    // both modes, so a pair always holds one of each.
    DialogEdge& a = edges[static_cast<size_t>(first)];
    DialogEdge& b = edges[static_cast<size_t>(first + 1)];
    const bool aIsPass = passIsLower ? a.value <= b.value : a.value >= b.value;
    a.role = aIsPass ? EdgeRole::PassBand : EdgeRole::StopBand;
    b.role = aIsPass ? EdgeRole::StopBand : EdgeRole::PassBand;
}

}  // namespace

// Works out the roles of all four edges and returns the one asked for, since a role depends on the
// other value of its pair. Band pass with 900, 1000, 2000, 2200 gives stop, pass, pass, stop.
// Edges the type does not use, such as f3 and f4 for low pass, keep the default Unused.
EdgeRole RoleOfEdge(FilterType type, const std::array<double, 4>& values, int index) {
    std::array<DialogEdge, 4> edges;
    for (size_t i = 0; i < 4; ++i) edges[i].value = values[i];
    switch (type) {
    case FilterType::LowPass: AssignPair(edges, 0, true); break;
    case FilterType::HighPass: AssignPair(edges, 0, false); break;
    case FilterType::BandPass:
        AssignPair(edges, 0, false);  // the lower transition band: its pass-band edge is the higher
        AssignPair(edges, 2, true);   // the upper one: its pass-band edge is the lower
        break;
    // The mirror of band pass: 900, 1000, 2000, 2200 gives pass, stop, stop, pass.
    case FilterType::BandStop:
        AssignPair(edges, 0, true);
        AssignPair(edges, 2, false);
        break;
    case FilterType::Differentiator:
    case FilterType::Hilbert: edges[0].role = EdgeRole::BandEdge; break;
    }
    // An index outside 0..3 yields Unused rather than reading past the array.
    return index >= 0 && index < 4 ? edges[static_cast<size_t>(index)].role : EdgeRole::Unused;
}

// Everything comes from the one snapshot passed in, so the fields belong to the same moment. Only
// the sampling frequency and the block length may come from the host's facts instead.
DialogSpecification ReadDialogSpecification(const WindowSnapshot& window, const HostFacts& host) {
    const DialogReader dialog(window);
    DialogSpecification spec;
    spec.type = CheckedType(dialog);

    constexpr int kEdgeIds[4] = {dc::kF1, dc::kF2, dc::kF3, dc::kF4};
    // All four values are collected before any role is assigned, because RoleOfEdge compares the
    // edges of a pair with each other.
    std::array<double, 4> values{};
    for (size_t i = 0; i < 4; ++i) {
        // The cast assigns just the DialogNumber part of the edge and leaves its role alone.
        static_cast<DialogNumber&>(spec.edges[i]) = dialog.Number(kEdgeIds[i]);
        values[i] = spec.edges[i].value;
    }
    if (spec.type) {
        for (int i = 0; i < 4; ++i) spec.edges[static_cast<size_t>(i)].role = RoleOfEdge(*spec.type, values, i);
    }
    spec.aPass = dialog.Number(dc::kAPass);
    spec.aStop = dialog.Number(dc::kAStop);

    spec.hostFs = dialog.Checked(dc::kHostFs);
    spec.fsText = dialog.Text(dc::kFs);
    // fsText is kept even when the host's rate is used, so a report can still show what the field
    // holds.
    spec.fs = spec.hostFs ? static_cast<double>(host.sampleRate) : LeadingNumber(spec.fsText);

    ReadFormat(dialog, host, spec);

    const std::string taps = dialog.Text(dc::kFiltLen);
    // An empty field leaves taps unset, which FitHintFor tells apart from a number, zero included.
    if (!taps.empty()) spec.taps = LeadingInteger(taps);
    ReadStatus(dialog, spec);
    return spec;
}

DialogSpecification ReadDialogSpecification(HWND dialog, const HostFacts& host) {
    const std::optional<WindowTreeSnapshot> tree = SnapshotWindowTree(dialog);
    if (!tree) return DialogSpecification{};
    return ReadDialogSpecification(tree->root, host);
}

const char* FilterTypeKey(FilterType type) { return ButtonOf(type).key; }

const char* FilterTypeCaption(FilterType type) { return ButtonOf(type).caption; }

int FilterTypeButtonId(FilterType type) { return ButtonOf(type).id; }

// The match is exact and case-sensitive: "lowpass" is found, "LowPass" gives nullopt.
std::optional<FilterType> FilterTypeFromKey(const std::string& key) {
    for (const TypeButton& button : kTypeButtons) {
        if (key == button.key) return button.type;
    }
    return std::nullopt;
}

const char* EdgeRoleName(EdgeRole role) {
    switch (role) {
    case EdgeRole::PassBand: return "pass-band edge";
    case EdgeRole::StopBand: return "stop-band edge";
    case EdgeRole::BandEdge: return "band edge";
    case EdgeRole::Unused: break;
    }
    return "unused";
}

// ReadStatus compares the dialog's status line with the FilterTooLong text, so that string must
// stay identical to what the dialog shows; a changed character would turn the verdict into
// InvalidParameters.
const char* DesignStatusName(DesignStatus status) {
    switch (status) {
    case DesignStatus::Ok: return "ok";
    case DesignStatus::InvalidParameters: return "Invalid Parameters !!";
    case DesignStatus::FilterTooLong: break;
    }
    return "Filter too Long";
}
