// HostSession: plug-in loading and instance creation for the commands.
#include "hostapp/HostSession.h"

#include "platform/window/MessageQueue.h"

HostSession::HostSession(const HostOptions& options) {
    const std::string path = options.pluginPath.empty() ? PluginLibrary::DefaultPath() : options.pluginPath;
    m_library = std::make_unique<PluginLibrary>(path);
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
