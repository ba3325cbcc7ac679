// The impulse-response text file: one "%23.20f" line per tap, replaced whole or not at all, and never over a file of another kind unless the user chose it.
#pragma once

#include <istream>
#include <span>
#include <string>

namespace vardex::design {

// Which existing file a write may replace.
enum class IrReplace {
    AnyFile,              // the user chose this path in the save dialog, which asked before replacing
    OnlyImpulseResponse,  // a path the user did not choose here (restored, or the default)
};

// Writes taps to the file that `path` names (its symbolic links followed), one
// line per tap in index order, each "%23.20f\n" (fixed point, 20 decimals, at
// least 23 characters). The lines go to a fresh temporary file beside it, which
// is then renamed over it: an existing file is replaced only by a complete one,
// and a failed write leaves it as it was. With OnlyImpulseResponse an existing
// file is replaced only when it already holds an impulse response
// (HoldsImpulseResponse); anything else there stays as it is. Returns whether
// the file now holds the taps.
bool WriteImpulseResponseFile(const std::string& path, std::span<const double> taps, IrReplace replace);

// Whether a text is an impulse response as WriteImpulseResponseFile writes one:
// every line (CR LF or LF) 23 characters long and one fixed-point number with 20
// decimals, the last one ended too. An empty text counts: it holds nothing to lose.
bool HoldsImpulseResponse(std::istream& text);

}  // namespace vardex::design
