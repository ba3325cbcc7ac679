// The window records and the one lock over them; handles, version, classes and per-thread focus.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/Snapshot.h"
#include "platform/window/Types.h"

namespace wsys {

// The text limit of an edit that nobody has limited, and EM_LIMITTEXT 0's.
inline constexpr int kDefaultTextLimit = 30000;
inline constexpr int kMaxTextLimit = 0x7FFFFFFE;
// The height of a closed drop-down list, whatever height it was created with.
inline constexpr int kComboClosedHeight = 21;

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint64_t version = 0;
};

struct ComboItem {
    std::string text;
    LPARAM data = 0;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr; // WS_CHILD windows
    HWND owner = nullptr;  // top-level windows created with a parent
    std::vector<HWND> children; // z-order and tab order, first on top
    std::string text;
    RECT rect; // in the parent's client area, screen for top-level windows
    UINT check = 0;
    std::vector<ComboItem> items;
    int selection = -1;
    int droppedHeight = 0;
    int textLimit = kDefaultTextLimit;
    int selStart = 0;
    int selEnd = 0;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    std::map<std::string, void*> props;
    DWORD threadId = 0;
    bool needsPaint = false;
    bool destroying = false;
    std::optional<PixelBuffer> pixels;
    INT_PTR dialogResult = 0;
    bool dialogEnded = false;
};

struct Store {
    std::mutex mutex;
    std::condition_variable changed; // notified with every version change
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows; // by handle: parents before children
    std::vector<HWND> topLevel;
    std::unordered_map<DWORD, HWND> focus; // per UI thread
    std::map<std::string, WNDPROC> classes;
    uintptr_t nextHandle = 0x100;
    uint64_t version = 1;
};

// The process's store (never destroyed, so late destructors may still use it).
Store& TheStore();

// The rest need TheStore().mutex held.
WindowRecord* FindLocked(HWND hwnd);
void TouchLocked();
WindowKind KindOfLocked(const WindowRecord& record);
bool IsSelfOrDescendantLocked(HWND ancestor, HWND hwnd);
RECT ScreenRectLocked(const WindowRecord& record);
RECT ClientScreenRectLocked(const WindowRecord& record);
// The window's frame widths: left, top, right, bottom.
RECT FrameInsets(DWORD style, DWORD exStyle);

// Reads from a record under the lock; fallback if the window is unknown.
template <class R, class F> R ReadWindow(HWND hwnd, R fallback, F read) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* record = FindLocked(hwnd);
    return record ? read(*record) : fallback;
}

// Changes a record under the lock and raises the version; false if unknown.
template <class F> bool ChangeWindow(HWND hwnd, F change) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* record = FindLocked(hwnd);
    if (!record) return false;
    change(*record);
    TouchLocked();
    return true;
}

inline HWND ToHwnd(uintptr_t value) { return reinterpret_cast<HWND>(value); }
inline uintptr_t FromHwnd(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

} // namespace wsys
