// I0 by its power series.
#include "design/Bessel.h"

#include "design/BesselSeries.h"

namespace vardex::design {

double BesselI0(double x) { return detail::SumBesselI0SeriesInline(x).value; }

BesselI0Sum SumBesselI0Series(double x) { return detail::SumBesselI0SeriesInline(x); }

}  // namespace vardex::design
