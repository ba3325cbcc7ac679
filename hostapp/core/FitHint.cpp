// FitHint: the two remedies for "Filter too Long" and their one-line text.
#include "hostapp/core/FitHint.h"

// Works out which output pin settings would hold a design that is too long and puts them into
// words. FitHintFor passes on only a FilterTooLong verdict with a tap count, MakeFitHint tests
// both remedies, and FitHintText renders them. A zero in a remedy field means that this remedy
// cannot reach the tap count, and the text leaves it out.
FitHint MakeFitHint(int32_t taps, int32_t capacity, bool varLen, int32_t maxBlockSize) {
    FitHint hint;
    hint.taps = taps;
    hint.capacity = capacity;
    hint.varLen = varLen;
    hint.varLenLength = taps <= kMaxVarLenLength ? taps : 0;
    hint.blockSize = taps <= maxBlockSize ? taps : 0;
    return hint;
}

std::optional<FitHint> FitHintFor(const DialogSpecification& spec, int32_t capacity, int32_t maxBlockSize) {
    if (spec.status != DesignStatus::FilterTooLong || !spec.taps) return std::nullopt;
    return MakeFitHint(*spec.taps, capacity, spec.varLen, maxBlockSize);
}

std::string FitHintText(const FitHint& hint) {
    std::string text = "N = " + std::to_string(hint.taps) + " taps, the pin carries " + std::to_string(hint.capacity) + ": ";
    const std::string length = std::to_string(hint.varLenLength);
    const std::string block = std::to_string(hint.blockSize);
    if (hint.varLenLength == 0 && hint.blockSize == 0) {
        return text + "no pin of this host is that long: widen the narrowest transition band or lower Astop";
    }
    // The wording follows the current format: a VarLen pin only needs a larger Length, while a
    // PlayBuffer pin must change format first.
    if (hint.varLenLength != 0) {
        text += hint.varLen ? "set Length ≥ " + length : "choose VarLen with Length ≥ " + length;
        if (hint.blockSize == 0) return text;
        text += ", or ";
    }
    if (hint.varLen) {
        text += "choose PlayBuffer with a block size ≥ " + block;
    } else {
        text += (hint.varLenLength != 0 ? "a block size ≥ " : "choose a block size ≥ ") + block;
    }
    if (hint.varLenLength == 0) text += " (Length goes up to " + std::to_string(kMaxVarLenLength) + ")";
    return text;
}
