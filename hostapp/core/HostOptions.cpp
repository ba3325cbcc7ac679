// HostOptions: the options every command takes.
#include "hostapp/core/HostOptions.h"

#include <CLI/CLI.hpp>

// Binds three options straight to this object's fields, so an option left out keeps its field's
// default, and a --block outside 1 to 1048576 is rejected.
void HostOptions::AddTo(CLI::App& command) {
    command.add_option("--plugin", pluginPath, "Effect library to load (default: the one built beside vardex-host)");
    command.add_option("--block", blockSize, "Host block size in elements")->check(CLI::Range(1, 1 << 20));
    command.add_option("--host-fs", hostFs, "Host sampling frequency in Hz")->check(CLI::Range(1, 100000000));
}
