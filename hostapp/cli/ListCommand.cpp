// vardex-host list: one line per library found: "effect NAME NUMBER PATH" or "refused PATH: REASON".
#include "hostapp/cli/ListCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "hostapp/core/EffectProbe.h"
#include "hostapp/core/EffectSearchPath.h"

// Registers the arguments of the list command, then probes each candidate library and prints the
// verdict. RunList takes its candidates from the given places or, when there are none, from the
// program's own search path; the two are never merged. A refused library does not end the loop or
// change the exit code.
void AddListOptions(CLI::App& command, ListOptions& list) {
    command.add_option("places", list.places,
                       "Folders or files to look at instead of the effect search path: VARDEX_EFFECT_PATH "
                       "(colon-separated), ~/.local/lib/vardex/effects, then the effects folder installed "
                       "with vardex-host");
}

int RunList(const ListOptions& list) {
    EffectSearchPath searchPath;
    if (list.places.empty()) {
        searchPath = EffectSearchPath::OfThisProgram();
    } else {
        searchPath.folders.assign(list.places.begin(), list.places.end());
    }
    const auto candidates = searchPath.Candidates();
    for (const auto& candidate : candidates) {
        const EffectProbeResult probe = ProbeEffect(candidate);
        if (probe.isEffect) {
            std::printf("effect %s %d %s\n", probe.name.empty() ? "(unnamed)" : probe.name.c_str(), probe.number,
                        candidate.c_str());
        } else {
            std::printf("refused %s: %s\n", candidate.c_str(), probe.reason.c_str());
        }
        // Pushes each verdict out before the next library is probed, even when stdout is a pipe
        // and fully buffered.
        std::fflush(stdout);
    }
    // Goes to stderr, so a script reading stdout sees no lines; the exit code is still 0.
    if (candidates.empty()) std::fprintf(stderr, "vardex-host: no effect libraries found\n");
    return 0;
}
