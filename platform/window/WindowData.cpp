// A window's procedure, user data, properties, class name, family and thread.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Reads and edits single fields of a window's record by handle, and walks the links between
// records. One-field access passes a lambda to ReadWindow or ChangeWindow, while functions that
// follow several records hold the store's mutex themselves so the links cannot shift midway.
// Parent and owner are separate links: GetParent falls back to the owner, but the walks follow the
// parent alone.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    return ReadWindow(hwnd, LONG_PTR{0}, [index](WindowRecord& r) -> LONG_PTR {
        switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(r.proc);
        case GWLP_USERDATA: return r.userData;
        case GWL_STYLE: return static_cast<LONG_PTR>(r.style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(r.exStyle);
        case GWLP_ID: return r.id;
        default: return 0;
        }
    });
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR previous = 0;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        switch (index) {
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(r.proc);
            // A null value leaves the procedure as it is, yet the current one is still returned.
            if (value) r.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_USERDATA: previous = std::exchange(r.userData, value); break;
        // Only the low 32 bits are stored, and nothing else follows from them here: flipping
        // WS_CHILD does not move the window between its parent's children and the top-level list.
        case GWL_STYLE: previous = static_cast<LONG_PTR>(std::exchange(r.style, static_cast<DWORD>(value))); break;
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(std::exchange(r.exStyle, static_cast<DWORD>(value)));
            break;
        case GWLP_ID: previous = std::exchange(r.id, static_cast<int>(value)); break;
        default: break;
        }
    });
    return previous;
}

BOOL SetProp(HWND hwnd, const char* name, void* value) {
    if (!name) return FALSE;
    // An existing value under the name is overwritten. The pointer is stored as given and
    // RemoveProp hands it back without freeing it, so the object stays the caller's to release.
    return ChangeWindow(hwnd, [&](WindowRecord& r) { r.props[name] = value; }) ? TRUE : FALSE;
}

void* GetProp(HWND hwnd, const char* name) {
    if (!name) return nullptr;
    return ReadWindow(hwnd, static_cast<void*>(nullptr), [&](WindowRecord& r) -> void* {
        auto it = r.props.find(name);
        // Null means either no such property or a property stored as null.
        return it == r.props.end() ? nullptr : it->second;
    });
}

void* RemoveProp(HWND hwnd, const char* name) {
    void* previous = nullptr;
    if (!name) return nullptr;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        auto it = r.props.find(name);
        if (it == r.props.end()) return;
        previous = it->second;
        r.props.erase(it);
    });
    return previous;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

int GetClassName(HWND hwnd, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    std::string name = ReadWindow(hwnd, std::string{}, [](WindowRecord& r) { return r.className; });
    // One byte is kept for the terminator: "Button" with maxCount 4 is copied as "But" and gives
    // 3.
    size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

HWND GetParent(HWND hwnd) {
    return ReadWindow(hwnd, HWND{nullptr}, [](WindowRecord& r) { return r.parent ? r.parent : r.owner; });
}

// The climb ignores owners, so an owned dialog is its own root although GetParent names its owner.
HWND GetAncestorRoot(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    while (r && r->parent) r = FindLocked(r->parent);
    return r ? r->handle : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    if (!r) return nullptr;
    if (relation == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
    // Top-level windows are siblings of one another, whatever their owners.
    const std::vector<HWND>& siblings = r->parent ? FindLocked(r->parent)->children : TheStore().topLevel;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return nullptr;
    // With siblings A, B, C, the next of B is C and the next of C is null; there is no wrapping.
    if (relation == GW_HWNDNEXT) return (it + 1) == siblings.end() ? nullptr : *(it + 1);
    if (relation == GW_HWNDPREV) return it == siblings.begin() ? nullptr : *(it - 1);
    return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    // The helper also accepts the window itself, so equality is ruled out first.
    return parent != hwnd && FindLocked(parent) && IsSelfOrDescendantLocked(parent, hwnd) ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
    return ReadWindow(hwnd, 0, [](WindowRecord& r) { return r.id; });
}

HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(dialog);
    if (!r) return nullptr;
    // Only direct children are searched, and with duplicate ids the one created first wins.
    for (HWND child : r->children)
        if (WindowRecord* c = FindLocked(child); c && c->id == id) return child;
    return nullptr;
}

DWORD GetWindowThreadId(HWND hwnd) {
    return ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
}
