// The concurrency check.
#include "hostapp/validate/Checks.h"

CheckResult CheckConcurrency(const CheckContext&) { return Skipped("concurrency", "not built yet"); }
