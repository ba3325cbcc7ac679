// HostSession: the loaded plug-in, the host's values and its instances, on the UI thread.
#pragma once

#include <memory>
#include <vector>

#include "hostapp/core/HostInstance.h"
#include "hostapp/core/HostOptions.h"
#include "hostapp/core/PluginLibrary.h"

class HostSession {
public:
    // Loads the plug-in; throws CommandError when it cannot.
    explicit HostSession(const HostOptions& options);
    ~HostSession();

    PluginLibrary& Library() { return *m_library; }
    HostValues& Values() { return m_values; }

    // Creates an instance on this (the UI) thread; throws CommandError on failure.
    HostInstance& CreateInstance();

    // Runs the window system's queued messages of this thread until none is left.
    void PumpUi();

    // Starts the instance, processes `blocks` blocks on the processing thread
    // while this thread keeps its windows answering, and stops it again.
    // Returns the number of blocks processed.
    int64_t ProcessBlocks(HostInstance& instance, int64_t blocks, bool realtime);

private:
    std::unique_ptr<PluginLibrary> m_library;
    HostValues m_values;
    std::vector<std::unique_ptr<HostInstance>> m_instances;
};
