// The fixture table: vardex-host validate on small effect libraries of our own,
// each with one fault; exactly the check that looks for that fault fails, with
// a line that names it, and the sound fixture passes everything it can run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/BuiltFile.h"

namespace {

struct ValidateRun {
    int exitCode = -1;
    nlohmann::json report;
};

ValidateRun Validate(const std::string& fixture) {
    const std::string command = BuiltFile("vardex-host") + " validate --level 2 --json --plugin " +
                                BuiltFile("libfixture-" + fixture + ".so") + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    ValidateRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = nlohmann::json::parse(out, nullptr, false);
    return run;
}

struct FixtureCase {
    const char* fixture;
    const char* failingCheck;  // empty: every check passes or is skipped
    const char* reproducerPart;
};

class FixtureTable : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTable, ExactlyItsCheckFails) {
    const FixtureCase& c = GetParam();
    const ValidateRun run = Validate(c.fixture);
    ASSERT_TRUE(run.report.is_object()) << "no JSON report from vardex-host validate";
    const std::string failing = c.failingCheck;
    EXPECT_EQ(run.exitCode, failing.empty() ? 0 : 1);
    ASSERT_EQ(run.report["checks"].size(), 6u);
    for (const auto& check : run.report["checks"]) {
        const std::string name = check["name"];
        const std::string outcome = check["outcome"];
        if (name == failing) {
            EXPECT_EQ(outcome, "failed") << name << ": " << check["figure"];
            const std::string reproducer = check.value("reproducer", "");
            EXPECT_NE(reproducer.find(c.reproducerPart), std::string::npos) << name << " reproducer: " << reproducer;
        } else {
            EXPECT_NE(outcome, "failed") << name << " failed: " << check.value("reproducer", "");
        }
    }
    // Only the input check, which drives a dialog these fixtures lack, may skip.
    for (const auto& check : run.report["checks"]) {
        if (check["outcome"] == "skipped") {
            EXPECT_EQ(check["name"], "input");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureTable,
    ::testing::Values(FixtureCase{"sound", "", ""},
                      FixtureCase{"relies-on-result", "state", "result=0"},
                      FixtureCase{"past-capacity", "processing", "last case: block 1, fs 1, pin PlayBuffer capacity 1"},
                      FixtureCase{"allocates", "processing", "Process called malloc"},
                      FixtureCase{"tears", "concurrency", "no design the effect made"},
                      FixtureCase{"leaks", "lifecycle", "heap grew by"},
                      FixtureCase{"trusts-length", "state", "truncated record"}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        for (char& ch : name) ch = ch == '-' ? '_' : ch;
        return name;
    });

}  // namespace
