// EffectProbe: whether a file is an effect library, asked in a child process so that no library can harm the asker.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

struct EffectProbeResult {
    bool isEffect = false;
    std::string name;    // GetInfoEffect's name, non-printable bytes as '?'
    int32_t number = 0;  // GetInfoEffect's number
    std::string reason;  // why the file is not an effect library, one line
};

// Loads `path` in a child process, looks up GetInfoEffect and LoadEffect and
// calls GetInfoEffect. A library that fails to load, lacks an export, crashes
// or hangs in its constructors (longer than `timeout`) is refused with the
// reason; the caller is never affected. Call it while the process has one thread.
EffectProbeResult ProbeEffect(const std::filesystem::path& path,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10));
