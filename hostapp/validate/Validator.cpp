// Validator: the table of checks, running each in isolation, and the report's text and JSON forms.
#include "hostapp/validate/Validator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "hostapp/validate/Checks.h"
#include "hostapp/validate/IsolatedRun.h"

const std::vector<CheckDefinition>& AllChecks() {
    static const std::vector<CheckDefinition> checks = {
        {"exports", 30, &CheckExports},   {"lifecycle", 120, &CheckLifecycle}, {"processing", 240, &CheckProcessing},
        {"concurrency", 240, &CheckConcurrency}, {"state", 300, &CheckState}, {"input", 180, &CheckInput},
    };
    return checks;
}

namespace {

bool Named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const char* Word(const CheckResult& r) {
    if (r.outcome == Outcome::Passed) return "passed";
    if (r.outcome == Outcome::Skipped) return "skipped";
    return r.tolerated ? "failed (known, tolerated)" : "failed";
}

}  // namespace

bool Tolerated(const CheckResult& result, const std::vector<std::string>& tolerated) {
    for (const std::string& entry : tolerated) {
        const size_t colon = entry.find(':');
        if (entry.substr(0, colon) != result.name) continue;
        if (colon == std::string::npos) return true;
        const std::string text = entry.substr(colon + 1);
        bool all = true;
        for (size_t start = 0; start <= result.reproducer.size();) {
            const size_t end = std::min(result.reproducer.find(kFaultSeparator, start), result.reproducer.size());
            if (result.reproducer.substr(start, end - start).find(text) == std::string::npos) all = false;
            start = end + std::char_traits<char>::length(kFaultSeparator);
        }
        if (all) return true;
    }
    return false;
}

ValidationReport Validate(const ValidateOptions& options, const std::function<void(const CheckResult&)>& onResult) {
    const auto started = std::chrono::steady_clock::now();
    ValidationReport report;
    const CheckContext context{options.plugin, options.level, options.seed};
    std::vector<std::string> pending = options.only;
    for (const CheckDefinition& check : AllChecks()) {
        if (!options.only.empty() && !Named(options.only, check.name)) continue;
        pending.erase(std::remove(pending.begin(), pending.end(), check.name), pending.end());
        const double limit = check.timeLimitSeconds * std::max(1, options.level) / 5.0 * 4.0;
        CheckResult result = RunIsolated(check.name, limit, [&] { return check.run(context); });
        if (result.outcome == Outcome::Failed) result.tolerated = Tolerated(result, options.tolerated);
        report.results.push_back(result);
        if (onResult) onResult(result);
    }
    for (const std::string& unknown : pending) {
        CheckResult result = Failed(unknown, "", "no check of this name (checks: exports, lifecycle, processing, concurrency, state, input)");
        report.results.push_back(result);
        if (onResult) onResult(result);
    }
    for (const CheckResult& r : report.results) {
        if (r.outcome == Outcome::Passed) ++report.passed;
        if (r.outcome == Outcome::Skipped) ++report.skipped;
        if (r.outcome == Outcome::Failed) ++(r.tolerated ? report.tolerated : report.failed);
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::string FormatLine(const CheckResult& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", r.seconds);
    std::string line = r.name + ": " + Word(r);
    if (!r.figure.empty()) line += " - " + r.figure;
    if (r.outcome == Outcome::Failed) line += " - reproduce: " + r.reproducer;
    return line + " [" + seconds + "]";
}

std::string FormatSummary(const ValidationReport& report) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", report.seconds);
    std::string line = "validate: " + std::to_string(report.passed) + " passed, " + std::to_string(report.failed) +
                       " failed, " + std::to_string(report.skipped) + " skipped";
    if (report.tolerated > 0) line += ", " + std::to_string(report.tolerated) + " known failure(s) tolerated";
    return line + " in " + seconds;
}

std::string FormatJson(const ValidateOptions& options, const ValidationReport& report) {
    nlohmann::json checks = nlohmann::json::array();
    for (const CheckResult& r : report.results) {
        const char* outcome = r.outcome == Outcome::Passed ? "passed" : r.outcome == Outcome::Skipped ? "skipped" : "failed";
        nlohmann::json entry = {{"name", r.name}, {"outcome", outcome}, {"figure", r.figure}, {"seconds", r.seconds}};
        if (r.outcome == Outcome::Failed) {
            entry["reproducer"] = r.reproducer;
            entry["tolerated"] = r.tolerated;
        }
        checks.push_back(entry);
    }
    const nlohmann::json json = {
        {"plugin", options.plugin}, {"level", options.level},   {"seed", options.seed},
        {"checks", checks},         {"passed", report.passed}, {"failed", report.failed},
        {"skipped", report.skipped}, {"tolerated", report.tolerated}, {"seconds", report.seconds},
        {"ok", report.AllPassed()},
    };
    return json.dump(2);
}
