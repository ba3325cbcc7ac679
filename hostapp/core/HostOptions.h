// HostOptions: what every vardex-host command shares (the plug-in, block size, sampling frequency).
#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

struct HostOptions {
    std::string pluginPath;
    int32_t blockSize = 512;
    int32_t hostFs = 48000;

    // Adds --plugin, --block and --host-fs to a command.
    void AddTo(CLI::App& command);
};

// A failure to report as one line and a non-zero exit code.
struct CommandError {
    std::string message;
    int exitCode = 1;
};
