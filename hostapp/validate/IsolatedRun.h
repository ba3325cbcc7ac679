// IsolatedRun: runs one check in a child process, so that a crash or a hang of
// the library under test becomes a failed line instead of the validator's end.
#pragma once

#include <functional>
#include <string>

#include "hostapp/validate/CheckResult.h"

// The child's record of the case it is working on, kept in memory the parent
// can read after the child died.
class CaseTracker {
public:
    // Names the case that runs now (short text: parameters, seed, bytes).
    static void Enter(const std::string& description);
};

// Runs check in a forked child with a time limit in seconds. A child that
// crashes, exits without a result or overruns the limit yields a failed
// result naming the signal or exit status and the last case it entered.
CheckResult RunIsolated(const std::string& name, double timeLimitSeconds, const std::function<CheckResult()>& check);
