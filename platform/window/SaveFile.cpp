// The save-file dialog: the installed provider, the one answer per query, and the modal nested loop.
#include "platform/window/SaveFile.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ModalLoop.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Hands a save-file query to the installed provider and runs the calling thread's queue until an
// answer settles the shared outcome. The outcome has its own mutex because the answer may come
// from another thread, which then wakes the waiting one. Provider and pending query sit in a
// separate process-wide record. While the dialog is open its owner window is disabled; the focus
// is restored at the end.
struct Outcome {
    std::mutex mutex;
    bool answered = false;
    bool confirmed = false;
    std::string path;
    DWORD thread = 0;
};

void Settle(Outcome& outcome, bool confirmed, const std::string& path) {
    {
        std::lock_guard lock(outcome.mutex);
        // The first answer wins. After a Confirm, the cancel from the last dropped copy ends here
        // and the path is kept.
        if (outcome.answered) return;
        outcome.answered = true;
        outcome.confirmed = confirmed;
        outcome.path = path;
    }
    // Woken after the lock is released, as the waiting loop's condition takes the same mutex.
    WakeThread(outcome.thread);
}

struct Shared {
    std::mutex mutex;
    SaveFileProvider provider;
    std::optional<SaveFileQuery> pending;
};

Shared& TheShared() {
    static Shared* shared = new Shared;
    return *shared;
}

void SetPending(std::optional<SaveFileQuery> query) {
    {
        std::lock_guard lock(TheShared().mutex);
        TheShared().pending = std::move(query);
    }
    // The shared mutex is already released here, so the two locks are never held together in this
    // function.
    std::lock_guard lock(TheStore().mutex);
    TouchLocked();
}

// Reads at most max bytes, so a buffer without a terminator is not overrun; null gives an empty
// string.
std::string Bounded(const char* text, size_t max) { return text ? std::string(text, strnlen(text, max)) : ""; }

SaveFileQuery QueryOf(const OPENFILENAME& request) {
    SaveFileQuery query;
    query.owner = request.hwndOwner;
    query.title = Bounded(request.lpstrTitle, 4096);
    query.initialDir = Bounded(request.lpstrInitialDir, 4096);
    query.initialFile = Bounded(request.lpstrFile, request.nMaxFile);
    query.flags = request.Flags;
    query.defaultExtension = Bounded(request.lpstrDefExt, 4096);
    return query;
}

// Disables the owner for the dialog's time and gives the focus back afterwards.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner) : m_owner(owner), m_focus(GetFocus()) {
        // Remembers whether this object did the disabling, so an owner disabled by an outer dialog
        // is not enabled too early.
        m_disabled = m_owner && IsWindowEnabled(m_owner);
        if (m_disabled) EnableWindow(m_owner, FALSE);
    }
    ~OwnerDisabled() {
        // Either window may have been destroyed while the nested loop ran, hence the IsWindow
        // checks.
        if (m_disabled && IsWindow(m_owner)) EnableWindow(m_owner, TRUE);
        if (m_focus && IsWindow(m_focus) && GetFocus() != m_focus) SetFocus(m_focus);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_owner;
    HWND m_focus;
    bool m_disabled = false;
};

} // namespace

struct SaveFileAnswer::State {
    std::shared_ptr<Outcome> outcome;
    explicit State(std::shared_ptr<Outcome> o) : outcome(std::move(o)) {}
    // Runs when the last copy of the answer goes; without it a provider that drops the answer
    // would leave the dialog waiting forever.
    ~State() { Settle(*outcome, false, {}); }
};

SaveFileAnswer::SaveFileAnswer(std::shared_ptr<State> state) : m_state(std::move(state)) {}
void SaveFileAnswer::Confirm(const std::string& path) const { Settle(*m_state->outcome, true, path); }
void SaveFileAnswer::Cancel() const { Settle(*m_state->outcome, false, {}); }

void SetSaveFileProvider(SaveFileProvider provider) {
    std::lock_guard lock(TheShared().mutex);
    TheShared().provider = std::move(provider);
}

bool GetPendingSaveFileQuery(SaveFileQuery* out) {
    std::lock_guard lock(TheShared().mutex);
    if (!TheShared().pending) return false;
    if (out) *out = *TheShared().pending;
    return true;
}

BOOL GetSaveFileName(OPENFILENAME* request) {
    if (!request || !request->lpstrFile || request->nMaxFile == 0) return FALSE;
    SaveFileProvider provider;
    {
        std::lock_guard lock(TheShared().mutex);
        // Copied so that the provider is called outside the lock and may itself use the functions
        // that take it.
        provider = TheShared().provider;
    }
    if (!provider) return FALSE;
    // Makes sure this thread has a queue before the answer is handed out; otherwise a quick answer
    // from another thread would find nothing to wake.
    CurrentQueue();
    auto outcome = std::make_shared<Outcome>();
    outcome->thread = GetCurrentThreadId();
    SaveFileQuery query = QueryOf(*request);
    {
        OwnerDisabled ownerDisabled(request->hwndOwner);
        SetPending(query);
        provider(query, SaveFileAnswer(std::make_shared<SaveFileAnswer::State>(outcome)));
        // An answer given inside the provider call ends this at once. False means WM_QUIT arrived:
        // the query is settled as cancelled, and a later Confirm has no effect.
        if (!RunLoopUntil([&] {
                std::lock_guard lock(outcome->mutex);
                return outcome->answered;
            }))
            Settle(*outcome, false, {});
        SetPending(std::nullopt);
    }
    std::lock_guard lock(outcome->mutex);
    // The extra byte is the terminator: with nMaxFile 8, a path of 7 bytes fits and one of 8 is
    // refused.
    if (!outcome->confirmed || outcome->path.size() + 1 > request->nMaxFile) return FALSE;
    std::memcpy(request->lpstrFile, outcome->path.c_str(), outcome->path.size() + 1);
    return TRUE;
}
