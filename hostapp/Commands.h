// The vardex-host commands; each returns the process's exit code.
#pragma once

#include <cstdint>

#include "hostapp/HostOptions.h"
#include "hostapp/HostSession.h"

int RunInfo(const HostOptions& options);

struct RunOptions {
    int64_t blocks = 16;
    bool realtime = false;
};
int RunProcessing(const HostOptions& options, const RunOptions& run);
