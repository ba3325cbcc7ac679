// vardex-host validate: runs the validator's checks on an effect library and prints one line per check.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "hostapp/cli/Commands.h"
#include "hostapp/core/PluginChoice.h"
#include "hostapp/validate/Validator.h"

// Registers the options of the validate command, then hands them to the validator and turns its
// report into output and an exit code. RunValidate settles which library is meant before anything
// runs. Results reach stdout through a callback while the checks run, and the summary or the JSON
// report follows once Validate returns.
void AddValidateOptions(CLI::App& command, ValidateCommandOptions& options) {
    command.add_option("--plugin", options.plugin, "Effect library to validate: a path or an effect's name (default: the one that ships with this program)");
    command.add_option("--level", options.level, "Strictness 1..10: more cases and longer soaks (default 5)")
        ->check(CLI::Range(1, 10));
    command.add_option("--seed", options.seed, "Seed of the random cases (default 1)");
    command.add_flag("--json", options.json, "Print the report as JSON");
    command.add_option("--only", options.only, "Run only this check (repeatable): exports, lifecycle, processing, "
                                               "concurrency, state, input");
    command.add_option("--tolerate", options.tolerated,
                       "A known failure: CHECK, or CHECK:TEXT for one whose every fault contains TEXT; reported, but the "
                       "exit code stays 0 (repeatable)");
}

int RunValidate(const ValidateCommandOptions& command) {
    ValidateOptions options;
    options.plugin = ChoosePlugin(command.plugin);
    // Tested after ChoosePlugin, because the option may hold an effect's name instead of a path;
    // the message shows the path chosen.
    if (!std::filesystem::exists(options.plugin)) throw CommandError{"plug-in not found: " + options.plugin, 2};
    // An absolute path keeps naming the same file if the working directory changes.
    options.plugin = std::filesystem::absolute(options.plugin).string();
    options.level = command.level;
    options.seed = command.seed;
    options.only = command.only;
    options.tolerated = command.tolerated;
    // With --json the callback prints no lines, so stdout carries the JSON report alone and can be
    // parsed whole.
    const ValidationReport report = Validate(options, [&](const CheckResult& result) {
        if (!command.json) std::printf("%s\n", FormatLine(result).c_str());
        std::fflush(stdout);
    });
    if (command.json) {
        std::printf("%s\n", FormatJson(options, report).c_str());
    } else {
        std::printf("%s\n", FormatSummary(report).c_str());
    }
    return report.AllPassed() ? 0 : 1;
}
