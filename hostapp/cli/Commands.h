// The vardex-host commands; each returns the process's exit code.
#pragma once

#include <cstdint>
#include <string>

#include "hostapp/core/HostOptions.h"
#include "hostapp/core/HostSession.h"

namespace CLI {
class App;
}

// Adds --plugin, --block and --host-fs to a command.
void AddHostOptions(CLI::App& command, HostOptions& options);

int RunInfo(const HostOptions& options);

struct RunOptions {
    int64_t blocks = 16;
    bool realtime = false;
};
int RunProcessing(const HostOptions& options, const RunOptions& run);

struct ServeOptions {
    int port = 8472;
    std::string project;
    bool stopped = false;
};
void AddServeOptions(CLI::App& command, ServeOptions& serve);
int RunServe(const HostOptions& options, const ServeOptions& serve);
