// PlugIn's length estimate, its design arrays and their installation, on the free functions of design/.
#include <algorithm>
#include <new>

#include "design/KaiserEstimate.h"
#include "host/PlugIn.h"
#include "platform/memory/LargeArray.h"

namespace {

// An array of `count` doubles, zero-filled when asked (a design writes every element of its
// arrays, so it takes them as they come), on huge pages when large.
double* NewArray(size_t count, bool zeroed) {
    double* array = new (std::nothrow) double[count];
    if (array == nullptr) return nullptr;
    vardex::memory::AdviseHugePages(array, count * sizeof(double));
    if (zeroed) std::fill_n(array, count, 0.0);
    return array;
}

// Three arrays of n doubles, or nothing when any of them cannot be allocated.
std::optional<PlugIn::DesignDraft> AllocateDraft(int32_t n, bool zeroed) {
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    PlugIn::DesignDraft draft;
    draft.window.reset(NewArray(count, zeroed));
    draft.impulse.reset(NewArray(count, zeroed));
    draft.ideal.reset(NewArray(count, zeroed));
    if (!draft.window || !draft.impulse || !draft.ideal) return std::nullopt;
    draft.length = static_cast<int32_t>(count);
    return draft;
}

// Releases the instance's three arrays and gives it those of the draft.
void ReplaceArrays(PlugIn& p, PlugIn::DesignDraft& arrays) {
    delete[] p.m_window;
    delete[] p.m_impulse;
    delete[] p.m_ideal;
    p.m_window = arrays.window.release();
    p.m_impulse = arrays.impulse.release();
    p.m_ideal = arrays.ideal.release();
    p.m_arraySize = arrays.length;
}

}  // namespace

std::optional<PlugIn::DesignDraft> PlugIn::EstimateLength(double df, double attenuationDb) {
    const vardex::design::KaiserEstimate estimate = vardex::design::EstimateKaiser(df, attenuationDb);
    const std::optional<int32_t> taps = vardex::design::CheckedTapCount(estimate);
    if (!taps) return std::nullopt;
    std::optional<DesignDraft> draft = AllocateDraft(*taps, false);
    if (draft) draft->beta = estimate.beta;
    return draft;
}

bool PlugIn::AllocateBuffers(int32_t n) {
    // Allocate first, so that a failure keeps the arrays there are.
    std::optional<DesignDraft> arrays = AllocateDraft(n, true);
    if (!arrays) return false;
    ReplaceArrays(*this, *arrays);
    return true;
}

void PlugIn::InstallDesign(DesignDraft&& draft) {
    ReplaceArrays(*this, draft);
    m_beta = draft.beta;
    m_length = draft.length;
}
