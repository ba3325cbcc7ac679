// vardex-host: the stand-in host that loads the Vardex effect, runs it and shows its dialog.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "hostapp/Commands.h"

// Declares the two subcommands, lets CLI11 fill the option structs while it parses, then runs the
// subcommand that was given and returns its exit code. CLI11 keeps references to infoOptions,
// runOptions and run, so they must stay in scope until parse has returned. Failures from parsing
// and from the commands end in the handlers below as an exit code.
int main(int argc, char** argv) {
    CLI::App app{"vardex-host: loads the Vardex effect plug-in, runs it and shows its dialog"};
    app.require_subcommand(1);

    HostOptions infoOptions;
    CLI::App* info = app.add_subcommand("info", "Print what the plug-in reports about itself and its pins");
    infoOptions.AddTo(*info);

    HostOptions runOptions;
    RunOptions run;
    CLI::App* runCommand = app.add_subcommand("run", "Create an instance, process blocks, stop, and summarise");
    runOptions.AddTo(*runCommand);
    runCommand->add_option("--blocks", run.blocks, "Number of blocks to process")->check(CLI::Range(1, 100000000));
    runCommand->add_flag("--realtime", run.realtime, "Pace processing at the block rate");

    try {
        app.parse(argc, argv);
        if (info->parsed()) return RunInfo(infoOptions);
        if (runCommand->parsed()) return RunProcessing(runOptions, run);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws ParseError for --help, and exit prints the help or the error and
        // returns the matching code.
        return app.exit(e);
    } catch (const CommandError& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.message.c_str());
        return e.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.what());
        return 1;
    }
    return 0;
}
