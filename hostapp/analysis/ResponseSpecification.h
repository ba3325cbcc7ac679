// ResponseSpecification: the bands a filter must meet, in Hz, with the ripple and attenuation asked for.
#pragma once

#include <vector>

// What a band asks of the response.
enum class BandKind {
    Pass,            // gain within the ripple corridor: max - min <= aPass dB
    Stop,            // gain at least aStop dB below the pass-band gain
    Differentiator,  // the ideal j w (w in radians per sample), band-limited at `edge`
    Hilbert,         // the ideal -j sgn(w), band-limited at `edge`
};

struct SpecifiedBand {
    BandKind kind = BandKind::Pass;
    double lo = 0.0;    // Hz
    double hi = 0.0;    // Hz, lo <= hi
    double edge = 0.0;  // Hz: where the ideal of a differentiator or Hilbert band ends (unused otherwise)
};

struct ResponseSpecification {
    double fs = 0.0;     // sampling frequency, Hz
    double aPass = 0.0;  // dB, pass-band ripple allowed (max - min)
    double aStop = 0.0;  // dB, stop-band attenuation asked for; also the deviation limit of the ideal bands
    std::vector<SpecifiedBand> bands;  // in frequency order
};
