// Snapshots of window trees under one lock, the list of top-level windows, and the version with its long poll.
#include "platform/window/Snapshot.h"

#include <chrono>

#include "platform/window/Styles.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Copies window records into plain values that a viewer can keep after the lock is gone.
// SnapshotWindowTree looks up the root and its thread's focus under the store's mutex, and
// SnapshotLocked recurses through the children with that mutex still held, so the tree and its
// version belong to one moment. The same version drives the long poll, which sleeps on the store's
// condition variable until the number differs.
static WindowSnapshot SnapshotLocked(const WindowRecord& r, HWND focus) {
    WindowSnapshot s;
    s.hwnd = r.handle;
    s.className = r.className;
    s.kind = KindOfLocked(r);
    s.style = r.style;
    s.exStyle = r.exStyle;
    s.id = r.id;
    s.text = r.text;
    s.rect = r.rect;
    s.screenRect = ScreenRectLocked(r);
    s.clientRect = ClientScreenRectLocked(r);
    s.enabled = !(r.style & WS_DISABLED);
    s.visible = (r.style & WS_VISIBLE) != 0;
    s.focused = focus == r.handle;
    s.check = r.check;
    for (const ComboItem& item : r.items) s.items.push_back({item.text, item.data});
    s.selection = r.selection;
    s.droppedHeight = r.droppedHeight;
    if (s.kind == WindowKind::Edit) {
        s.textLimit = r.textLimit;
        s.readOnly = (r.style & ES_READONLY) != 0;
        s.selStart = r.selStart;
        s.selEnd = r.selEnd;
    }
    s.hasPixels = r.pixels.has_value();
    s.pixelsVersion = r.pixels ? r.pixels->version : 0;
    for (HWND child : r.children)
        if (WindowRecord* c = FindLocked(child)) s.children.push_back(SnapshotLocked(*c, focus));
    return s;
}

std::optional<WindowTreeSnapshot> SnapshotWindowTree(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    if (!r) return std::nullopt;
    // Focus is kept per thread. Using find instead of operator[] keeps this read from adding an
    // entry for a thread without one.
    auto focus = TheStore().focus.find(r->threadId);
    WindowTreeSnapshot tree;
    tree.version = TheStore().version;
    tree.root = SnapshotLocked(*r, focus == TheStore().focus.end() ? nullptr : focus->second);
    return tree;
}

std::vector<HWND> GetTopLevelWindows() {
    std::lock_guard lock(TheStore().mutex);
    return TheStore().topLevel;
}

uint64_t GetWindowSystemVersion() {
    std::lock_guard lock(TheStore().mutex);
    return TheStore().version;
}

uint64_t WaitForWindowSystemChange(uint64_t seen, int timeoutMs) {
    std::unique_lock lock(TheStore().mutex);
    // The predicate is tested before sleeping, so a caller with an outdated number returns at
    // once. The mutex is released during the wait, which lets writers in.
    TheStore().changed.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                [seen] { return TheStore().version != seen; });
    return TheStore().version;
}
