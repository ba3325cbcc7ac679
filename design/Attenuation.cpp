// The required attenuation from the ripple specification.
#include "design/Attenuation.h"

#include <cmath>

namespace vardex::design {

double AttenuationDb(double aPassDb, double aStopDb) {
    const double passGain = std::pow(10.0, aPassDb / 20.0);
    const double deltaPass = (passGain - 1.0) / (passGain + 1.0);
    const double deltaStop = std::pow(10.0, -aStopDb / 20.0);
    const double delta = deltaStop < deltaPass ? deltaStop : deltaPass;
    return -20.0 * std::log10(delta);
}

}  // namespace vardex::design
