// The input check.
#include "hostapp/validate/Checks.h"

CheckResult CheckInput(const CheckContext&) { return Skipped("input", "not built yet"); }
