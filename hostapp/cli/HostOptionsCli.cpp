// The options every command takes: --plugin, --block and --host-fs, the numbers read strictly.
#include <CLI/CLI.hpp>

#include "hostapp/cli/Commands.h"
#include "hostapp/cli/OptionValues.h"

namespace {

// Binds the shared host options to a command, with both numbers passing through ParseWholeOption
// and its range before they are stored. The upper limit fits in int32_t, so the narrowing cast
// keeps the value.
constexpr int32_t kMaxHostFs = 100000000;

}  // namespace

void AddHostOptions(CLI::App& command, HostOptions& options) {
    command.add_option("--plugin", options.pluginPath,
                       "Effect library to load: a path, or an effect's name on the effect search path (see list); "
                       "default: the libvardex.so built or installed with vardex-host");
    // The callback holds a reference and runs when the command line is parsed, so the options
    // object must still exist then. The default in the help text is read now, at registration.
    command.add_option_function<std::string>(
        "--block",
        [&options](const std::string& text) {
            options.blockSize = static_cast<int32_t>(ParseWholeOption("--block", text, 1, kMaxHostBlockSize));
        },
        "Host block size in samples, 1 to " + std::to_string(kMaxHostBlockSize) + " (default " +
            std::to_string(options.blockSize) + ")")
        ->type_name("N");
    command.add_option_function<std::string>(
        "--host-fs",
        [&options](const std::string& text) {
            options.hostFs = static_cast<int32_t>(ParseWholeOption("--host-fs", text, 1, kMaxHostFs));
        },
        "Host sampling frequency in whole Hz, 1 to " + std::to_string(kMaxHostFs) + " (default " +
            std::to_string(options.hostFs) + ")")
        ->type_name("HZ");
}
