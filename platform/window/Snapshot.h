// Snapshots of window trees and the window system's version, for views that draw the windows elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/Types.h"

enum class WindowKind {
    Dialog,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    ComboBox,
    Static,
    Custom,
};

struct ComboItemSnapshot {
    std::string text;
    LPARAM data = 0;
};

// Every field of one window record, with its geometry in pixels.
struct WindowSnapshot {
    HWND hwnd = nullptr;
    std::string className;
    WindowKind kind = WindowKind::Custom;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string text;
    RECT rect;        // in the parent's client area (screen for a top-level window)
    RECT screenRect;  // the whole window, screen pixels
    RECT clientRect;  // the client area, screen pixels
    bool enabled = true;
    bool visible = false; // its own WS_VISIBLE
    bool focused = false;
    UINT check = 0;       // BST_* for buttons
    std::vector<ComboItemSnapshot> items;
    int selection = -1;   // combo box selection, -1 none
    int droppedHeight = 0; // a combo box's height with its list open
    int textLimit = 0;    // edits
    bool readOnly = false;
    int selStart = 0;     // edits: the selection (caret at selEnd)
    int selEnd = 0;
    bool hasPixels = false;
    uint64_t pixelsVersion = 0;
    std::vector<WindowSnapshot> children; // creation order
};

struct WindowTreeSnapshot {
    uint64_t version = 0; // the version the snapshot was taken at
    WindowSnapshot root;
};

// The window and all its descendants, read under one lock (consistent). Any thread.
std::optional<WindowTreeSnapshot> SnapshotWindowTree(HWND hwnd);

// Windows without a parent, in creation order. Any thread.
std::vector<HWND> GetTopLevelWindows();

// Grows with every change to any window record (text, state, geometry,
// focus, pixels, creation, destruction) and with modal save-file requests.
uint64_t GetWindowSystemVersion();

// Waits until the version differs from `seen` or timeoutMs passes; returns
// the version then. For long polling.
uint64_t WaitForWindowSystemChange(uint64_t seen, int timeoutMs);
