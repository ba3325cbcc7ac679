// Creating and destroying windows, and the creation hooks.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace wsys {
// Creates and destroys window records and sends the messages that belong to each step. Creation
// inserts the record under the store's mutex, then runs the hooks and sends the creation messages
// with that mutex released, so they can call back into the window system. Destruction marks the
// whole subtree, sends WM_DESTROY from the top down, then WM_NCDESTROY from the bottom up,
// removing each record right after its last message.
void EnsureStandardClassesLocked();
}

namespace {

struct CreateHooks {
    std::mutex mutex;
    std::vector<CREATEHOOKPROC> hooks;
};

CreateHooks& TheCreateHooks() {
    // The object is never deleted, so it stays usable while other statics are torn down at exit.
    static CreateHooks* hooks = new CreateHooks;
    return *hooks;
}

void RunCreateHooks(HWND hwnd, const CREATESTRUCT* cs) {
    std::vector<CREATEHOOKPROC> hooks;
    {
        std::lock_guard lock(TheCreateHooks().mutex);
        // The hooks run from a copy with the mutex released, so a hook can register or unregister
        // hooks without deadlock. One removed during the run is still called this time.
        hooks = TheCreateHooks().hooks;
    }
    for (CREATEHOOKPROC hook : hooks) hook(hwnd, cs);
}

std::unique_ptr<WindowRecord> NewRecord(DWORD exStyle, const char* className, const char* text, DWORD style,
                                        RECT rect, int id, WNDPROC proc) {
    auto record = std::make_unique<WindowRecord>();
    record->className = className;
    record->style = style;
    // The class test is needed because style bits are reused between classes: 0x80 is
    // DS_MODALFRAME on a dialog but ES_AUTOHSCROLL on an edit.
    record->exStyle = exStyle | ((style & DS_MODALFRAME) && record->className == WC_DIALOG ? DWORD{WS_EX_DLGMODALFRAME} : DWORD{0});
    record->id = id;
    record->text = text ? text : "";
    record->rect = rect;
    record->proc = proc;
    record->threadId = GetCurrentThreadId();
    record->needsPaint = true;
    if (record->className == WC_EDIT) {
        if (static_cast<int>(record->text.size()) > record->textLimit) record->text.resize(record->textLimit);
    }
    if (record->className == WC_COMBOBOX) {
        // The height passed for a combo box is the one with its list open. With top 10 and bottom
        // 110, droppedHeight becomes 100 and the record's bottom 10 + kComboClosedHeight.
        record->droppedHeight = rect.bottom - rect.top;
        record->rect.bottom = rect.top + kComboClosedHeight;
    }
    return record;
}

// Adds the record to the store and to its parent's children; null if the class or the parent is unknown.
HWND InsertRecord(DWORD exStyle, const char* className, const char* text, DWORD style, RECT rect, HWND parent,
                  int id) {
    std::lock_guard lock(TheStore().mutex);
    Store& store = TheStore();
    EnsureStandardClassesLocked();
    auto cls = store.classes.find(className ? className : "");
    if (cls == store.classes.end()) return nullptr;
    WindowRecord* parentRecord = parent ? FindLocked(parent) : nullptr;
    if (parent && !parentRecord) return nullptr;
    if ((style & WS_CHILD) && !parentRecord) return nullptr;
    // The checks that can refuse come before this point, so a refused creation uses up no handle
    // and links nothing.
    auto record = NewRecord(exStyle, className, text, style, rect, id, cls->second);
    HWND hwnd = ToHwnd(store.nextHandle);
    store.nextHandle += 4;
    record->handle = hwnd;
    if (style & WS_CHILD) {
        record->parent = parent;
        parentRecord->children.push_back(hwnd);
    } else {
        // Without WS_CHILD the given parent is only an owner. The window is not among its
        // children, so destroying the owner does not reach it through that list.
        record->owner = parent;
        store.topLevel.push_back(hwnd);
    }
    store.windows[FromHwnd(hwnd)] = std::move(record);
    TouchLocked();
    return hwnd;
}

void SendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // The list is read after the window's own WM_DESTROY and copied, since handlers may destroy or
    // add children meanwhile.
    std::vector<HWND> children = ReadWindow(hwnd, std::vector<HWND>{}, [](WindowRecord& r) { return r.children; });
    for (HWND child : children) SendDestroy(child);
}

void RemoveRecord(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    Store& store = TheStore();
    WindowRecord* record = FindLocked(hwnd);
    if (!record) return;
    if (WindowRecord* parent = FindLocked(record->parent)) std::erase(parent->children, hwnd);
    std::erase(store.topLevel, hwnd);
    // Every thread's entry is checked, not just the owner's, so no focus keeps pointing at a
    // removed handle.
    for (auto& [thread, focus] : store.focus)
        if (focus == hwnd) focus = nullptr;
    // This frees the record, so the uses of its fields must come before it.
    store.windows.erase(FromHwnd(hwnd));
    TouchLocked();
}

void SendNcDestroy(HWND hwnd) {
    std::vector<HWND> children = ReadWindow(hwnd, std::vector<HWND>{}, [](WindowRecord& r) { return r.children; });
    for (HWND child : children) SendNcDestroy(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    RemoveRecord(hwnd);
}

// Marks the window and its descendants as going; false if it already was.
bool MarkDestroying(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* record = FindLocked(hwnd);
    // A handler that calls DestroyWindow again during the teardown stops here, so the messages are
    // not sent twice.
    if (!record || record->destroying) return false;
    std::vector<HWND> pending{hwnd};
    while (!pending.empty()) {
        WindowRecord* r = FindLocked(pending.back());
        pending.pop_back();
        if (!r) continue;
        r->destroying = true;
        pending.insert(pending.end(), r->children.begin(), r->children.end());
    }
    // Focus inside the subtree is dropped before the first destroy message, and no WM_KILLFOCUS is
    // sent for it here.
    auto& focus = TheStore().focus[record->threadId];
    if (focus && IsSelfOrDescendantLocked(hwnd, focus)) focus = nullptr;
    TouchLocked();
    return true;
}

} // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, int id, void* createParams) {
    CurrentQueue();
    // Negative sizes become 0 in the record, while the CREATESTRUCT below carries them unchanged:
    // cx -5 gives a width of 0 but cs.cx stays -5.
    RECT rect{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    HWND hwnd = InsertRecord(exStyle, className, text, style, rect, parent, id);
    if (!hwnd) return nullptr;
    // This lives on the stack and borrows the caller's strings, so hooks and procedures must not
    // keep the pointer.
    CREATESTRUCT cs{createParams, parent, id, x, y, cx, cy, style, exStyle, text, className};
    RunCreateHooks(hwnd, &cs);
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return FALSE;
    if (owner != GetCurrentThreadId()) {
        BOOL result = FALSE;
        // The result is captured by reference, which works only because the call waits for the
        // owner thread.
        RunOnThread(owner, [&] { result = DestroyWindow(hwnd); });
        return result;
    }
    if (!MarkDestroying(hwnd)) return TRUE;
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return ReadWindow(hwnd, FALSE, [](WindowRecord&) { return TRUE; });
}

void RegisterCreateHook(CREATEHOOKPROC hook) {
    std::lock_guard lock(TheCreateHooks().mutex);
    TheCreateHooks().hooks.push_back(hook);
}

void UnregisterCreateHook(CREATEHOOKPROC hook) {
    std::lock_guard lock(TheCreateHooks().mutex);
    // This removes every registration of the hook, even if it was added twice.
    std::erase(TheCreateHooks().hooks, hook);
}
