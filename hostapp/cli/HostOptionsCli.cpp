// The options every command takes: --plugin, --block and --host-fs.
#include <CLI/CLI.hpp>

#include "hostapp/cli/Commands.h"

void AddHostOptions(CLI::App& command, HostOptions& options) {
    command.add_option("--plugin", options.pluginPath, "Effect library to load (default: the one built beside vardex-host)");
    command.add_option("--block", options.blockSize, "Host block size in elements")->check(CLI::Range(1, kMaxHostBlockSize));
    command.add_option("--host-fs", options.hostFs, "Host sampling frequency in Hz")->check(CLI::Range(1, 100000000));
}
