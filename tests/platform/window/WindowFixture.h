// A test dialog made with the window system's own functions, whose procedure records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/WindowSystem.h"

// One message the dialog received: WM_COMMAND with id and code, or an application message.
struct Received {
    UINT message = 0;
    int id = 0;    // WM_COMMAND: the control id; application messages: wParam
    UINT code = 0; // WM_COMMAND: the notification code
    bool operator==(const Received&) const = default;
};

inline Received Command(int id, UINT code) { return {WM_COMMAND, id, code}; }
inline Received App(UINT message, int wParam = 0) { return {message, wParam, 0}; }

inline void PrintTo(const Received& r, std::ostream* os) {
    *os << "{msg 0x" << std::hex << r.message << std::dec << ", id " << r.id << ", code 0x" << std::hex << r.code
        << std::dec << "}";
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = CreateWindowEx(0, WC_DIALOG, "Test", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 50, 400,
                                300, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
    }

    void TearDown() override {
        DestroyWindow(dialog);
        PumpMessages();
    }

    HWND Child(const char* className, const char* text, DWORD style, int id, RECT r = {10, 10, 90, 30}) {
        return CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, dialog, id);
    }

    // WM_COMMAND notifications with these codes are left out of `received`.
    virtual bool Ignored(UINT) const { return false; }
    // Called for every message the dialog receives, before the default processing.
    virtual void OnMessage(UINT, WPARAM, LPARAM) {}

    static LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<WindowTest*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (message == WM_COMMAND && !self->Ignored(HIWORD(wParam)))
            self->received.push_back(Command(LOWORD(wParam), HIWORD(wParam)));
        if (message >= WM_APP) self->received.push_back(App(message, static_cast<int>(wParam)));
        self->OnMessage(message, wParam, lParam);
        return DefDlgProc(hwnd, message, wParam, lParam);
    }

    static std::string TextOf(HWND hwnd) {
        char text[256];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    HWND dialog = nullptr;
    std::vector<Received> received;
};
