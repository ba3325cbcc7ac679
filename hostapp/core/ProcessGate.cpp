// ProcessGate: the hold-off between an effect's begin and end of an output update.
#include "hostapp/core/ProcessGate.h"

void ProcessGate::BeginUpdate() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_processing; });
    ++m_openUpdates;
}

void ProcessGate::EndUpdate() {
    {
        std::lock_guard lock(m_mutex);
        if (m_openUpdates > 0) --m_openUpdates;
    }
    m_changed.notify_all();
}
