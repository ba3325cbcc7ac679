// DialogSpecification: the filter specification as the effect's dialog shows it, read from its windows.
//
// The host never asks the plug-in what it designed: it reads the dialog's own
// controls (the checked type button, the fields' texts, the host-Fs box, the
// format list, the tap count and the status line) through the window system,
// as a user reads the screen. Reading takes one snapshot of the dialog's
// window tree under the window system's lock, so it is consistent and may be
// called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/Snapshot.h"
#include "platform/window/Types.h"

enum class FilterType { LowPass, HighPass, BandPass, BandStop, Differentiator, Hilbert };

// What an edge frequency is for the chosen type. For low and high pass and the
// two band types, each pair (f1, f2) and (f3, f4) holds one pass-band and one
// stop-band edge, decided by which of the two is larger (the order of entry
// does not matter); the differentiator and the Hilbert transformer take their
// one band edge from f1.
enum class EdgeRole { PassBand, StopBand, BandEdge, Unused };

// The status line read as a verdict: disabled (greyed) means the design stands.
enum class DesignStatus { Ok, InvalidParameters, FilterTooLong };

// One numeric field as the dialog shows it.
struct DialogNumber {
    std::string text;      // exactly what the field shows
    double value = 0.0;    // its leading decimal number, as the dialog reads it (0 when none)
    bool enabled = false;  // whether the field takes input now
};

struct DialogEdge : DialogNumber {
    EdgeRole role = EdgeRole::Unused;
};

struct DialogSpecification {
    std::optional<FilterType> type;  // none when no type button is checked
    std::array<DialogEdge, 4> edges;  // f1, f2, f3, f4
    DialogNumber aPass;               // pass-band ripple, dB (unused by the differentiator and Hilbert)
    DialogNumber aStop;               // stop-band attenuation, dB

    bool hostFs = true;   // the host-Fs box is checked: the design uses the host's sampling frequency
    double fs = 0.0;      // the sampling frequency in Hz the design uses
    std::string fsText;   // what the typed sampling-frequency field shows (in use only when !hostFs)

    bool varLen = false;     // the format list shows "VarLen" (else "PlayBuffer")
    std::string format;      // the format list's selected entry, as shown
    int32_t length = 0;      // block length the chosen format asks for: the Length field (VarLen) or the host's block size

    std::optional<int32_t> taps;  // the "Filt Len" field; none before the first design

    std::string statusText;       // the status line's literal text
    bool statusEnabled = false;   // enabled: its message applies
    DesignStatus status = DesignStatus::Ok;
};

// The host's own values that the dialog refers to without showing them: the
// host's sampling frequency (host-Fs box checked) and block size ("PlayBuffer").
struct HostFacts {
    int32_t blockSize = 0;
    int32_t sampleRate = 0;
};

// Reads the dialog whose window is `dialog`. A handle that is no window gives
// a specification with no type and no taps.
DialogSpecification ReadDialogSpecification(HWND dialog, const HostFacts& host);
// The same from a snapshot already taken of the dialog's window tree.
DialogSpecification ReadDialogSpecification(const WindowSnapshot& dialog, const HostFacts& host);

// The role of edge index 0..3 (f1..f4) for a type, given the four values.
EdgeRole RoleOfEdge(FilterType type, const std::array<double, 4>& values, int index);

// Names for reports. Type keys are the command line's words ("lowpass", ...);
// type captions are the type buttons' texts ("Low Pass", ...).
const char* FilterTypeKey(FilterType type);
const char* FilterTypeCaption(FilterType type);
std::optional<FilterType> FilterTypeFromKey(const std::string& key);
int FilterTypeButtonId(FilterType type);  // the type's radio button in the dialog
const char* EdgeRoleName(EdgeRole role);        // "pass-band edge", "stop-band edge", "band edge", "unused"
const char* DesignStatusName(DesignStatus status);  // "ok", "Invalid Parameters !!", "Filter too Long"
