// Validator: runs the named checks against one effect library and reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostapp/validate/CheckContext.h"
#include "hostapp/validate/CheckResult.h"

struct ValidateOptions {
    std::string plugin;
    int level = 5;
    uint64_t seed = 1;
    std::vector<std::string> only;       // check names; empty: all
    // Known failures that do not fail the run: "CHECK" tolerates any failure of
    // that check, "CHECK:TEXT" only one each of whose faults contains TEXT.
    std::vector<std::string> tolerated;
};

struct CheckDefinition {
    const char* name;
    double timeLimitSeconds;  // at level 5; scaled with the level
    CheckResult (*run)(const CheckContext&);
};

// Every check in the order they run.
const std::vector<CheckDefinition>& AllChecks();

struct ValidationReport {
    std::vector<CheckResult> results;
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    int tolerated = 0;
    double seconds = 0.0;
    bool AllPassed() const { return failed == 0; }
};

// Runs the checks; onResult sees each as it finishes. An unknown name in
// options.only is reported as a failed check of that name.
ValidationReport Validate(const ValidateOptions& options, const std::function<void(const CheckResult&)>& onResult);

// Whether a failed result is one that `tolerated` names.
bool Tolerated(const CheckResult& result, const std::vector<std::string>& tolerated);

// One line per check, the summary line, and the report as JSON.
std::string FormatLine(const CheckResult& result);
std::string FormatSummary(const ValidationReport& report);
std::string FormatJson(const ValidateOptions& options, const ValidationReport& report);
