// HostSession: plug-in loading and instance creation for the commands.
#include "hostapp/core/HostSession.h"

#include <chrono>

#include "hostapp/core/PluginChoice.h"
#include "hostapp/core/ProcessingEngine.h"
#include "platform/window/MessageQueue.h"

HostSession::HostSession(const HostOptions& options) {
    m_library = std::make_unique<PluginLibrary>(ChoosePlugin(options.pluginPath));
    if (!m_library->Loaded()) throw CommandError{m_library->Error(), 2};
    m_values.blockSize = options.blockSize;
    m_values.sampleRate = options.hostFs;
}

HostSession::~HostSession() {
    // Instances go before the library that holds their code.
    m_instances.clear();
    PumpUi();
}

HostInstance& HostSession::CreateInstance() {
    auto instance = std::make_unique<HostInstance>(*m_library, m_values);
    if (!instance->Created()) throw CommandError{"the plug-in could not create an instance", 1};
    m_instances.push_back(std::move(instance));
    PumpUi();
    return *m_instances.back();
}

void HostSession::PumpUi() { PumpMessages(); }

int64_t HostSession::ProcessBlocks(HostInstance& instance, int64_t blocks, bool realtime) {
    ProcessingEngine engine(instance, m_values);
    engine.Start(realtime, blocks);
    // The windows answer at least every 200 us; the wait ends as soon as the last block is done.
    while (!engine.WaitUntilFinished(std::chrono::microseconds(200))) PumpUi();
    engine.Stop();
    PumpUi();
    return engine.BlocksProcessed();
}
