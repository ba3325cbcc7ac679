// vardex-host: the stand-in host that loads the Vardex effect, runs it and shows its dialog.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "hostapp/cli/Commands.h"
#include "hostapp/cli/DesignCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"vardex-host: loads the Vardex effect plug-in, runs it and shows its dialog"};
    app.require_subcommand(1);

    HostOptions infoOptions;
    CLI::App* info = app.add_subcommand("info", "Print what the plug-in reports about itself and its pins");
    AddHostOptions(*info, infoOptions);

    HostOptions runOptions;
    RunOptions run;
    CLI::App* runCommand = app.add_subcommand("run", "Create an instance, process blocks, stop, and summarise");
    AddHostOptions(*runCommand, runOptions);
    runCommand->add_option("--blocks", run.blocks, "Number of blocks to process")->check(CLI::Range(1, 100000000));
    runCommand->add_flag("--realtime", run.realtime, "Pace processing at the block rate");

    HostOptions designHost;
    DesignOptions design;
    CLI::App* designCommand =
        app.add_subcommand("design", "Enter one design through the dialog, process one block and report it");
    AddHostOptions(*designCommand, designHost);
    AddDesignOptions(*designCommand, design);

    HostOptions serveHost;
    ServeOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "Show the dialog in a browser, processing live, with projects");
    AddHostOptions(*serveCommand, serveHost);
    AddServeOptions(*serveCommand, serve);

    try {
        app.parse(argc, argv);
        if (serveCommand->parsed()) return RunServe(serveHost, serve);
        if (designCommand->parsed()) return RunDesign(designHost, design);
        if (info->parsed()) return RunInfo(infoOptions);
        if (runCommand->parsed()) return RunProcessing(runOptions, run);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.what());
        return 2;
    } catch (const CommandError& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.message.c_str());
        return e.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vardex-host: %s\n", e.what());
        return 1;
    }
    return 0;
}
