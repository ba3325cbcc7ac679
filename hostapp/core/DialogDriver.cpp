// DialogDriver: clicks, typing and list choices through the input path.
#include "hostapp/core/DialogDriver.h"

#include <vector>

#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

// Turns control ids into window handles and sends input to them. Each action pumps the message
// queue before it returns, even when the input was refused, so a query made next sees what the
// posted messages changed. Control handles are looked up on every call, not kept.
HWND DialogDriver::Control(int id) const { return GetDlgItem(m_dialog, id); }

bool DialogDriver::Click(int id) {
    const bool done = InputClick(Control(id)) != FALSE;
    PumpMessages();
    return done;
}

bool DialogDriver::TypeAndEnter(int id, const std::string& text) {
    HWND field = Control(id);
    // Enter is sent only when the field took the text.
    const bool done = InputSetEditText(field, text.c_str()) && InputKey(field, VK_RETURN);
    PumpMessages();
    return done;
}

bool DialogDriver::SelectListItem(int id, int index) {
    const bool done = InputSelectCombo(Control(id), index) != FALSE;
    PumpMessages();
    return done;
}

std::string DialogDriver::Text(int id) const {
    HWND control = Control(id);
    // One byte beyond the text length holds the terminating zero.
    std::vector<char> buffer(static_cast<size_t>(GetWindowTextLength(control)) + 1, '\0');
    GetWindowText(control, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

bool DialogDriver::Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }

bool DialogDriver::Checked(int id) const { return IsDlgButtonChecked(m_dialog, id) == BST_CHECKED; }
