// The state check.
#include "hostapp/validate/Checks.h"

CheckResult CheckState(const CheckContext&) { return Skipped("state", "not built yet"); }
