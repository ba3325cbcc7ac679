// DialogDriver: works the effect's dialog through the window system's input
// path, as a user at the keyboard and mouse would, on the UI thread.
#pragma once

#include <string>

#include "platform/window/Types.h"

class DialogDriver {
public:
    explicit DialogDriver(HWND dialog) : m_dialog(dialog) {}

    HWND Dialog() const { return m_dialog; }
    HWND Control(int id) const;

    // Each action returns false when the control is missing, disabled or hidden
    // (it takes no input then), and runs what the input posted before returning.
    bool Click(int id);
    bool TypeAndEnter(int id, const std::string& text);
    bool SelectListItem(int id, int index);

    std::string Text(int id) const;
    bool Enabled(int id) const;
    bool Checked(int id) const;

private:
    HWND m_dialog;
};
