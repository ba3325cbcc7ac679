// CheckResult: one check's outcome, the figure it measured, and on failure the smallest reproducer.
#pragma once

#include <string>
#include <vector>

enum class Outcome { Passed, Failed, Skipped };

struct CheckResult {
    std::string name;
    Outcome outcome = Outcome::Passed;
    std::string figure;      // what was measured: calls, cases, bytes
    std::string reproducer;  // on failure: seed, parameters, bytes
    double seconds = 0.0;
    bool tolerated = false;  // a failure the caller named as known
};

// Several independent faults of one check, in one reproducer.
inline constexpr const char* kFaultSeparator = " | ";
inline std::string JoinFaults(const std::vector<std::string>& faults) {
    std::string joined;
    for (const std::string& f : faults) joined += (joined.empty() ? "" : kFaultSeparator) + f;
    return joined;
}

inline CheckResult Failed(std::string name, std::string figure, std::string reproducer) {
    return {std::move(name), Outcome::Failed, std::move(figure), std::move(reproducer)};
}
inline CheckResult Passed(std::string name, std::string figure) {
    return {std::move(name), Outcome::Passed, std::move(figure), {}};
}
inline CheckResult Skipped(std::string name, std::string why) {
    return {std::move(name), Outcome::Skipped, std::move(why), {}};
}
