// vardex-host apply: filters an audio file with a design, into a file of the same container and sample format.
#pragma once

#include <optional>
#include <string>

#include "hostapp/cli/DesignCommand.h"
#include "hostapp/core/HostOptions.h"

struct ApplyOptions {
    std::string in, out;
    std::optional<std::string> project;  // the design of this project, else the design options
    DesignOptions design;
};

void AddApplyOptions(CLI::App& command, ApplyOptions& apply);
// Exit codes: 0 done (clipped samples are reported, not failed), 1 the output could not be
// written, 2 bad options, an input that is not audio or no folder to write to, 3 the design does not stand.
int RunApply(const HostOptions& options, const ApplyOptions& apply);
