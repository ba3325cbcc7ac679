// HostOptions: what every vardex-host command shares (the plug-in, block size, sampling frequency).
#pragma once

#include <cstdint>
#include <string>

// The largest block size the host runs.
inline constexpr int32_t kMaxHostBlockSize = 1 << 20;

struct HostOptions {
    std::string pluginPath;
    int32_t blockSize = 512;
    int32_t hostFs = 48000;
};

// A failure to report as one line and a non-zero exit code.
struct CommandError {
    std::string message;
    int exitCode = 1;
};
