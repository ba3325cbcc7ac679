// The impulse-response text file: one "%23.20f" line per tap, replaced whole or not at all.
#pragma once

#include <span>
#include <string>

namespace vardex::design {

// Writes taps to `path`, one line per tap in index order, each "%23.20f\n"
// (fixed point, 20 decimals, at least 23 characters). The lines go to a
// temporary file beside `path`, which is then renamed over it: an existing file
// is replaced only by a complete one, and a failed write leaves it as it was
// and removes the temporary file. Nothing is written through a file that failed
// to open. Returns whether the file now holds the taps.
bool WriteImpulseResponseFile(const std::string& path, std::span<const double> taps);

// The temporary file that WriteImpulseResponseFile writes before the rename.
std::string ImpulseResponseTempPath(const std::string& path);

}  // namespace vardex::design
