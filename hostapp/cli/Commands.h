// The vardex-host commands; each returns the process's exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct ValidateCommandOptions {
    std::string plugin;
    int level = 5;
    uint64_t seed = 1;
    bool json = false;
    std::vector<std::string> only;
    std::vector<std::string> tolerated;
};
void AddValidateOptions(CLI::App& command, ValidateCommandOptions& options);
// Exit code 0 when every check passed (or failed as tolerated), 1 otherwise.
int RunValidate(const ValidateCommandOptions& options);
