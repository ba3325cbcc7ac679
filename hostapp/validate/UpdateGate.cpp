// UpdateGate: the hold-off, with waiting updates served before new Process calls.
#include "hostapp/validate/UpdateGate.h"

void UpdateGate::BeginUpdate() {
    std::unique_lock lock(m_mutex);
    ++m_waitingUpdates;
    m_changed.wait(lock, [this] { return !m_processing; });
    --m_waitingUpdates;
    ++m_openUpdates;
}

void UpdateGate::EndUpdate() {
    {
        std::lock_guard lock(m_mutex);
        if (m_openUpdates > 0) --m_openUpdates;
    }
    m_changed.notify_all();
}
