// Ending a dialog, and running one modally as a nested loop with its owner disabled.
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ModalLoop.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Ends a modal dialog through a flag in its window record, which the nested loop in RunModalDialog
// tests. Result and flag are stored in one change, and the owning thread is then woken to see
// them.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DWORD owner = 0;
    bool known = ChangeWindow(dialog, [&](WindowRecord& r) {
        r.dialogResult = result;
        r.dialogEnded = true;
        owner = r.threadId;
    });
    if (!known) return FALSE;
    ShowWindow(dialog, SW_HIDE);
    WakeThread(owner);
    return TRUE;
}

INT_PTR RunModalDialog(HWND dialog) {
    if (!ChangeWindow(dialog, [](WindowRecord& r) { r.dialogEnded = false; })) return -1;
    HWND owner = GetParent(dialog);
    // An owner that was already disabled is left so afterwards.
    bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    bool ended = RunLoopUntil([dialog] {
        // A dialog that no longer exists counts as ended; the result read below is then -1.
        return ReadWindow(dialog, true, [](WindowRecord& r) { return r.dialogEnded; });
    });
    if (disableOwner) EnableWindow(owner, TRUE);
    if (!ended) return -1;
    return ReadWindow(dialog, INT_PTR{-1}, [](WindowRecord& r) { return r.dialogResult; });
}
