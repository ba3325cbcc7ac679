// The design driver: validation, the four design steps, the tap count, the staging of the output, ReadParameters.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "design/DesignPlan.h"
#include "design/IdealResponse.h"
#include "design/KaiserEstimate.h"
#include "design/KaiserWindow.h"
#include "dialog/ControlIds.h"
#include "dialog/FieldText.h"
#include "host/PlugIn.h"

#include "controls/Graph.h"

namespace {

using vardex::dialog::FieldValue;
using vardex::dialog::WholeHertz;

using vardex::design::DesignPlan;
using vardex::design::PlanBand;
using vardex::design::PlanLowHigh;
using vardex::design::PlanWide;

// The largest window shape parameter designed. I0(700) is about 1.5e302, so the
// window's division I0(x) / I0(beta) stays finite with a wide margin; beta = 700
// means an attenuation of about 6360 dB, far beyond what doubles resolve.
constexpr double kMaxBeta = 700.0;

// Whether a plan gives finite coefficients: every derived number finite (the
// band's centre tap also needs w2 - w1), and a window whose I0(beta) is finite.
bool Representable(const DesignPlan& plan) {
    if (!std::isfinite(plan.df) || !std::isfinite(plan.attenuation) || !std::isfinite(plan.w1) ||
        !std::isfinite(plan.w2) || !std::isfinite(plan.w2 - plan.w1)) {
        return false;
    }
    const double beta = vardex::design::EstimateKaiser(plan.df, plan.attenuation).beta;
    return std::isfinite(beta) && beta <= kMaxBeta;
}

bool IsFilterType(int32_t type) {
    return type == PlugIn::kLowPass || type == PlugIn::kHighPass || type == PlugIn::kBandPass ||
           type == PlugIn::kBandStop || type == PlugIn::kDifferentiator || type == PlugIn::kHilbert;
}
bool IsLowHigh(int32_t type) { return type == PlugIn::kLowPass || type == PlugIn::kHighPass; }
bool IsBand(int32_t type) { return type == PlugIn::kBandPass || type == PlugIn::kBandStop; }

// The validation table. Every value a rule names must also be finite: NaN
// fails every comparison by itself, but an infinite sampling frequency would
// make every edge pass "f <= half".
bool RulesHold(const PlugIn& p, int32_t type) {
    if (!(std::isfinite(p.m_fs) && p.m_fs > 0)) return false;
    const double half = 0.5 * p.m_fs;
    const auto edge = [half](double f, bool zeroAllowed) {
        return std::isfinite(f) && (zeroAllowed ? f >= 0 : f > 0) && f <= half;
    };
    if (!edge(p.m_f1, false)) return false;
    if (IsLowHigh(type) || IsBand(type)) {
        if (!edge(p.m_f2, true) || p.m_f1 == p.m_f2) return false;
        if (!(std::isfinite(p.m_aPass) && p.m_aPass > 0)) return false;
    }
    if (IsBand(type)) {
        if (!edge(p.m_f3, false) || !edge(p.m_f4, true) || p.m_f3 == p.m_f4) return false;
        if (!(p.m_f1 < p.m_f4 && p.m_f2 < p.m_f4)) return false;
    }
    return std::isfinite(p.m_aStop) && p.m_aStop > 0;
}

// The design step of a type with its arguments: the edges ordered so that the
// order in which the user entered a pair does not matter.
struct DesignStep {
    int32_t type = 0;
    int32_t s = 1;
    double c = 0.0, d = 0.0, e = 0.0, f = 0.0;  // fa, fb (low/high); c, d, e, f (band); f (c) otherwise
};

DesignStep StepFor(const PlugIn& p, int32_t type) {
    const double lo12 = std::min(p.m_f1, p.m_f2), hi12 = std::max(p.m_f1, p.m_f2);
    const double lo34 = std::min(p.m_f3, p.m_f4), hi34 = std::max(p.m_f3, p.m_f4);
    switch (type) {
    case PlugIn::kLowPass: return {type, +1, lo12, hi12, 0.0, 0.0};
    case PlugIn::kHighPass: return {type, -1, hi12, lo12, 0.0, 0.0};
    case PlugIn::kBandPass: return {type, +1, hi12, lo34, lo12, hi34};
    case PlugIn::kBandStop: return {type, -1, lo12, hi34, hi12, lo34};
    default: return {type, 1, p.m_f1, 0.0, 0.0, 0.0};
    }
}

DesignPlan PlanOf(const PlugIn& p, const DesignStep& step) {
    if (IsLowHigh(step.type)) return PlanLowHigh(step.s, p.m_fs, step.c, step.d, p.m_aPass, p.m_aStop);
    if (IsBand(step.type)) return PlanBand(step.s, p.m_fs, step.c, step.d, step.e, step.f, p.m_aPass, p.m_aStop);
    return PlanWide(p.m_fs, step.c, p.m_aStop);
}

bool RunStep(PlugIn& p, const DesignStep& step) {
    switch (step.type) {
    case PlugIn::kLowPass:
    case PlugIn::kHighPass: return p.DesignLowHigh(step.s, p.m_fs, step.c, step.d, p.m_aPass, p.m_aStop);
    case PlugIn::kBandPass:
    case PlugIn::kBandStop:
        return p.DesignBand(step.s, p.m_fs, step.c, step.d, step.e, step.f, p.m_aPass, p.m_aStop);
    case PlugIn::kDifferentiator: return p.DesignDifferentiator(p.m_fs, step.c, p.m_aStop);
    default: return p.DesignHilbert(p.m_fs, step.c, p.m_aStop);
    }
}

bool AllFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// One design step after its plan: beta, N and the window and ideal response in fresh arrays,
// which become the instance's design only when every value is finite. Until then, and
// whenever it fails, the previous design stays everywhere.
template <typename WriteIdeal>
bool DesignFromPlan(PlugIn& p, const DesignPlan& plan, WriteIdeal writeIdeal) {
    if (!Representable(plan)) return false;
    std::optional<PlugIn::DesignDraft> draft = p.EstimateLength(plan.df, plan.attenuation);
    if (!draft) return false;
    const auto n = static_cast<size_t>(draft->length);
    const std::span<double> ideal(draft->ideal.get(), n);
    const std::span<double> window(draft->window.get(), n);
    writeIdeal(ideal);
    vardex::design::ComputeKaiserWindow(window, draft->beta);
    if (!AllFinite(window) || !AllFinite(ideal)) return false;
    p.InstallDesign(std::move(*draft));
    p.PublishResponse();
    return true;
}

void ShowStatus(PropDialog& dialog, const char* text, bool applies) {
    dialog.SetDlgItemText(IDC_STATUS, text);
    if (CWnd* line = dialog.GetDlgItem(IDC_STATUS)) line->EnableWindow(applies ? TRUE : FALSE);
}

// The sampling frequency by the host-Fs box: the host's value (the field then
// disabled) or the typed one. Returns what the graph is to be given.
int32_t ReadSampleFrequency(PlugIn& p) {
    if (p.m_dialog.IsDlgButtonChecked(IDC_HOST_FS) == BST_CHECKED) {
        p.m_fs = p.HostValue(1);
        if (CWnd* field = p.m_dialog.GetDlgItem(IDC_FS)) field->EnableWindow(FALSE);
        return p.HostValue(1);
    }
    p.m_fs = FieldValue(p.m_dialog.GetSafeHwnd(), IDC_FS);
    return WholeHertz(p.m_fs);
}

}  // namespace

void PlugIn::UpdateDesign(int32_t type) {
    const PinBuffer pin = QueryOutputPin();
    const int32_t capacity = pin.capacity;
    if (!IsFilterType(type)) return;

    const DesignStep step = StepFor(*this, type);
    if (!RulesHold(*this, type) || !Representable(PlanOf(*this, step))) {
        ShowStatus(m_dialog, kStatusInvalid, true);
        return;
    }
    ShowStatus(m_dialog, kStatusInvalid, false);
    if (!RunStep(*this, step)) {
        // The tap count cannot be held: the previous design stays everywhere.
        ShowStatus(m_dialog, kStatusTooLong, true);
        return;
    }

    const int32_t length = m_length;
    m_dialog.m_editFiltLen.SetText(vardex::dialog::FormatInt(length).c_str());

    if (length > capacity) {
        ShowStatus(m_dialog, kStatusTooLong, true);
        return;
    }
    if (m_outBuffer != nullptr && !StageOutput(length, capacity, (pin.flags & VarLen) != 0)) {
        // The design cannot be held: a block shorter than it, or no memory for a staging buffer.
        ShowStatus(m_dialog, kStatusTooLong, true);
    }
}

bool PlugIn::StageOutput(int32_t length, int32_t capacity, bool varLen) {
    // For "VarLen" the staging buffer follows the pin's capacity: a design longer than the
    // buffer gets a new one of that capacity, made and filled before the bracket, so that inside
    // it only the buffers are exchanged. A "PlayBuffer" block cannot carry more than the block.
    double* replaced = nullptr;
    if (length > m_outBufferSize) {
        if (!varLen) return false;
        replaced = new (std::nothrow) double[static_cast<size_t>(capacity)];
        if (replaced == nullptr) return false;
        std::copy_n(m_impulse, length, replaced);
        std::fill(replaced + length, replaced + capacity, 0.0);
    }
    m_hostCallback(this, OpBeginOutputUpdate, 0, nullptr);
    if (replaced != nullptr) {
        std::swap(m_outBuffer, replaced);
        m_outBufferSize = capacity;
    } else {
        std::fill_n(m_outBuffer, m_outBufferSize, 0.0);
        std::copy_n(m_impulse, length, m_outBuffer);
    }
    m_outLength = length;
    m_hostCallback(this, OpEndOutputUpdate, 0, nullptr);
    delete[] replaced;  // the previous buffer, once Process can no longer be reading it
    return true;
}

bool PlugIn::DesignLowHigh(int32_t s, double fs, double fa, double fb, double aPass, double aStop) {
    const DesignPlan plan = PlanLowHigh(s, fs, fa, fb, aPass, aStop);
    return DesignFromPlan(*this, plan, [&](std::span<double> ideal) { vardex::design::IdealLowHigh(ideal, s, plan.w1); });
}

bool PlugIn::DesignBand(int32_t s, double fs, double c, double d, double e, double f, double aPass, double aStop) {
    const DesignPlan plan = PlanBand(s, fs, c, d, e, f, aPass, aStop);
    return DesignFromPlan(*this, plan,
                          [&](std::span<double> ideal) { vardex::design::IdealBand(ideal, s, plan.w1, plan.w2); });
}

bool PlugIn::DesignDifferentiator(double fs, double f, double aStop) {
    const DesignPlan plan = PlanWide(fs, f, aStop);
    return DesignFromPlan(*this, plan,
                          [&](std::span<double> ideal) { vardex::design::IdealDifferentiator(ideal, plan.w1); });
}

bool PlugIn::DesignHilbert(double fs, double f, double aStop) {
    const DesignPlan plan = PlanWide(fs, f, aStop);
    return DesignFromPlan(*this, plan, [&](std::span<double> ideal) { vardex::design::IdealHilbert(ideal, plan.w1); });
}

void PlugIn::ReadParameters(int32_t which, int32_t type) {
    const HWND dialog = m_dialog.GetSafeHwnd();
    const bool known = IsFilterType(type);
    const bool withF2 = IsLowHigh(type) || IsBand(type);
    switch (which) {
    case 25:
        m_f2 = FieldValue(dialog, IDC_F2);
        m_f1 = FieldValue(dialog, IDC_F1);
        m_f4 = FieldValue(dialog, IDC_F4);
        m_f3 = FieldValue(dialog, IDC_F3);
        m_aPass = FieldValue(dialog, IDC_APASS);
        m_aStop = FieldValue(dialog, IDC_ASTOP);
        ReadSampleFrequency(*this);
        break;
    case 9: {
        const int32_t rate = ReadSampleFrequency(*this);
        if (m_dialog.m_graph) m_dialog.m_graph->SetSampleRate(rate);
        break;
    }
    case 1:
        if (!withF2) return;
        m_f2 = FieldValue(dialog, IDC_F2);
        break;
    case 2:
        if (!IsBand(type)) return;
        m_f4 = FieldValue(dialog, IDC_F4);
        break;
    case 3:
        if (!known) return;
        m_f1 = FieldValue(dialog, IDC_F1);
        break;
    case 4:
        if (!IsBand(type)) return;
        m_f3 = FieldValue(dialog, IDC_F3);
        break;
    case 5:
        if (!withF2) return;
        m_aPass = FieldValue(dialog, IDC_APASS);
        break;
    case 6:
        if (!known) return;
        m_aStop = FieldValue(dialog, IDC_ASTOP);
        break;
    default: return;
    }
    UpdateDesign(m_filterType);
    // The output follows the bypass box: a re-read while it is checked (a type
    // or host-Fs change during a bypassed run) keeps the output silent.
    m_bypass = m_dialog.IsDlgButtonChecked(IDC_BYPASS) == BST_CHECKED ? kBypassed : 0;
}
