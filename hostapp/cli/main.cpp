// vardex-host: the stand-in host that loads the Vardex effect, runs it and shows its dialog.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "hostapp/cli/ApplyCommand.h"
#include "hostapp/cli/Commands.h"
#include "hostapp/cli/DesignCommand.h"
#include "hostapp/cli/ListCommand.h"
#include "hostapp/cli/OptionValues.h"

namespace {

// Declares the subcommands, parses the command line and runs the one that was named. Each
// subcommand fills option objects that live in main, since the parser writes into them during
// parse and the Run functions read them afterwards. Failures travel as exceptions from the parser,
// the option callbacks and the commands alike, and the handlers at the end turn them into one
// stderr line and an exit code.
constexpr const char* kExitCodes =
    "Exit codes: 0 done; 2 a usage error, a plug-in that cannot be loaded or a file that cannot be\n"
    "written; 1 anything else.";

// The exit codes become a std::string first, because two plain C strings cannot be joined with +.
std::string Footer(const char* examples) { return std::string(kExitCodes) + "\n\nExamples:\n" + examples; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vardex-host: loads the Vardex effect plug-in, runs it and shows its dialog"};
    // Exactly one subcommand must be given; with none, parse throws and the program exits with 2.
    app.require_subcommand(1);

    HostOptions infoOptions;
    CLI::App* info = app.add_subcommand("info", "Print what the plug-in reports about itself and its pins");
    AddHostOptions(*info, infoOptions);
    info->footer(Footer("  vardex-host info\n  vardex-host info --block 1024 --host-fs 44100"));

    HostOptions runOptions;
    RunOptions run;
    CLI::App* runCommand = app.add_subcommand("run", "Create an instance, process blocks, stop, and summarise");
    AddHostOptions(*runCommand, runOptions);
    // Read as text and passed to ParseWholeOption, so the strict number syntax and the range
    // apply: "--blocks 0" ends with exit code 2 and the message --blocks "0": out of range (1 to
    // 100000000). The help text takes its default from run.blocks, so the two cannot drift apart.
    runCommand->add_option_function<std::string>(
        "--blocks", [&run](const std::string& text) { run.blocks = ParseWholeOption("--blocks", text, 1, 100000000); },
        "Number of blocks to process, 1 to 100000000 (default " + std::to_string(run.blocks) + ")")
        ->type_name("N");
    runCommand->add_flag("--realtime", run.realtime, "Pace processing at the block rate (default: as fast as it goes)");
    runCommand->footer(Footer("  vardex-host run --blocks 100\n  vardex-host run --blocks 480 --realtime --host-fs 44100"));

    HostOptions designHost;
    DesignOptions design;
    CLI::App* designCommand =
        app.add_subcommand("design", "Enter one design through the dialog, process one block and report it");
    AddHostOptions(*designCommand, designHost);
    AddDesignOptions(*designCommand, design);

    HostOptions applyHost;
    ApplyOptions apply;
    CLI::App* applyCommand = app.add_subcommand("apply", "Filter an audio file with a design, keeping its format");
    AddHostOptions(*applyCommand, applyHost);
    AddApplyOptions(*applyCommand, apply);

    HostOptions serveHost;
    ServeOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "Show the dialog in a browser, processing live, with projects");
    AddHostOptions(*serveCommand, serveHost);
    AddServeOptions(*serveCommand, serve);
    serveCommand->footer(Footer("  vardex-host serve\n  vardex-host serve --port 8080 --project my.vdx --block 1024"));

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand("list", "List the effect libraries found, with their names and numbers");
    AddListOptions(*listCommand, list);
    listCommand->footer(Footer("  vardex-host list\n  VARDEX_EFFECT_PATH=$HOME/effects vardex-host list\n"
                               "  vardex-host list ./my-effects"));
    ValidateCommandOptions validate;
    CLI::App* validateCommand =
        app.add_subcommand("validate", "Hold an effect library to the interface's contract; exit 0 only when all checks pass");
    AddValidateOptions(*validateCommand, validate);
    validateCommand->footer(Footer("  vardex-host validate\n  vardex-host validate --plugin ./libeffect.so --level 8 --seed 7\n"
                                   "  vardex-host validate --only state --json"));

    try {
        app.parse(argc, argv);
        // The order of these tests does not matter, as just one subcommand can have been parsed.
        // They stay inside the try block so that errors thrown while a command runs reach the
        // handlers too.
        if (serveCommand->parsed()) return RunServe(serveHost, serve);
        if (designCommand->parsed()) return RunDesign(designHost, design);
        if (applyCommand->parsed()) return RunApply(applyHost, apply);
        if (info->parsed()) return RunInfo(infoOptions);
        if (runCommand->parsed()) return RunProcessing(runOptions, run);
        if (listCommand->parsed()) return RunList(list);
        if (validateCommand->parsed()) return RunValidate(validate);
    } catch (const CLI::CallForHelp& e) {
        // A request for help is a ParseError as well, so this handler must come before the general
        // one; otherwise --help would be reported as an error with exit code 2. Here exit prints
        // the help and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.what());
        // Replaces the parser library's own error numbers with the 2 that the footer promises.
        return 2;
    } catch (const CommandError& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.message.c_str());
        // The thrower picks the code, such as 2 for a malformed number or a plug-in path that does
        // not exist.
        return e.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.what());
        return 1;
    }
    return 0;
}
