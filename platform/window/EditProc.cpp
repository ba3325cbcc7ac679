// The edit class: a single line of text with a caret and selection, a text limit, read-only mode and EN_ notifications.
#include <algorithm>
#include <string>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/Notify.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Runs the single-line edit control on the text, selection, limit and style kept in its
// WindowRecord. EditWindowProc sends typed characters and deletions through ReplaceSelection,
// whose Edited result decides whether the parent gets EN_CHANGE, EN_MAXTEXT or nothing. The caret
// is selEnd, and an empty selection has selStart equal to selEnd. Read-only mode and the disabled
// state stop the user's typing and deleting, but not EM_REPLACESEL or WM_SETTEXT. Notifications go
// out after the record has been changed, so the parent can read the new text.
enum class Edited { No, Yes, Refused };

bool IsReadOnly(HWND hwnd) {
    return ReadWindow(hwnd, true, [](WindowRecord& r) { return (r.style & ES_READONLY) != 0; });
}

// Replaces the selection with `insert`. A user's insertion that would pass the
// limit is refused; a program's is cut to fit.
Edited ReplaceSelection(HWND hwnd, const std::string& insert, bool byUser) {
    Edited result = Edited::No;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        int size = static_cast<int>(r.text.size());
        // The ends may be in either order and are clamped to the text, because
        // std::string::replace throws on a start past the end.
        int from = std::clamp(std::min(r.selStart, r.selEnd), 0, size);
        int to = std::clamp(std::max(r.selStart, r.selEnd), 0, size);
        std::string piece = insert;
        // The selected text counts as free room: with 10 characters, 2 of them selected, and a
        // limit of 10, there is room for 2. A 3-character piece is then refused from the user and
        // cut to 2 for a program.
        int room = r.textLimit - (size - (to - from));
        // A deletion is always taken, even from a text that a program set past the limit.
        if (!piece.empty() && static_cast<int>(piece.size()) > room) {
            if (byUser) {
                result = Edited::Refused;
                return;
            }
            // Room is negative when WM_SETTEXT has stored a text beyond the limit.
            piece.resize(std::max(room, 0));
        }
        // Nothing to insert and nothing to remove is no edit, so no EN_CHANGE follows.
        if (piece.empty() && from == to) return;
        r.text.replace(from, to - from, piece);
        r.selStart = r.selEnd = from + static_cast<int>(piece.size());
        result = Edited::Yes;
    });
    return result;
}

// Selects the character before (or after) the caret when nothing is selected.
void SelectNeighbour(HWND hwnd, bool after) {
    ChangeWindow(hwnd, [after](WindowRecord& r) {
        // An existing selection is itself what gets deleted. At the edge of the text the clamp
        // leaves the selection empty, and ReplaceSelection then answers Edited::No.
        if (r.selStart != r.selEnd) return;
        int size = static_cast<int>(r.text.size());
        if (after) r.selEnd = std::min(r.selEnd + 1, size);
        else r.selStart = std::max(r.selStart - 1, 0);
    });
}

void Delete(HWND hwnd, bool forward) {
    if (IsReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    SelectNeighbour(hwnd, forward);
    if (ReplaceSelection(hwnd, "", true) == Edited::Yes) NotifyParent(hwnd, EN_CHANGE);
}

void TypeCharacter(HWND hwnd, unsigned char ch) {
    if (IsReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    Edited edited = ReplaceSelection(hwnd, std::string(1, static_cast<char>(ch)), true);
    // A refused character leaves the text and the selection as they were.
    if (edited == Edited::Refused) {
        MessageBeep(0);
        NotifyParent(hwnd, EN_MAXTEXT);
    } else if (edited == Edited::Yes) {
        NotifyParent(hwnd, EN_CHANGE);
    }
}

LRESULT OnChar(HWND hwnd, WPARAM ch) {
    if (!IsWindowEnabled(hwnd)) return 0;
    // Backspace is handled here and Delete in OnKeyDown. One key press can bring both WM_KEYDOWN
    // and WM_CHAR, so handling a key in both places would delete twice. Other control characters,
    // such as Tab and Escape, are ignored.
    if (ch == VK_BACK) Delete(hwnd, false);
    else if (ch == VK_RETURN) MessageBeep(0);
    else if (ch >= 32 && ch != 127 && ch < 256) TypeCharacter(hwnd, static_cast<unsigned char>(ch));
    return 0;
}

void MoveCaret(HWND hwnd, WPARAM vk) {
    ChangeWindow(hwnd, [vk](WindowRecord& r) {
        int size = static_cast<int>(r.text.size());
        int low = std::min(r.selStart, r.selEnd);
        int high = std::max(r.selStart, r.selEnd);
        int caret = r.selEnd;
        // Left and Right first collapse a selection to its edge: with 2 to 4 selected, Left goes
        // to 2 and Right to 4. Only without a selection do they step by one character.
        if (vk == VK_HOME) caret = 0;
        else if (vk == VK_END) caret = size;
        else if (vk == VK_LEFT) caret = low != high ? low : std::max(caret - 1, 0);
        else if (vk == VK_RIGHT) caret = low != high ? high : std::min(caret + 1, size);
        r.selStart = r.selEnd = caret;
    });
}

LRESULT OnKeyDown(HWND hwnd, WPARAM vk) {
    if (!IsWindowEnabled(hwnd)) return 0;
    if (vk == VK_DELETE) Delete(hwnd, true);
    else if (vk == VK_HOME || vk == VK_END || vk == VK_LEFT || vk == VK_RIGHT) MoveCaret(hwnd, vk);
    return 0;
}

LRESULT SetText(HWND hwnd, LPARAM lParam) {
    // The whole text: the limit applies to what the user types, not to what a program sets.
    std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        r.text = text;
        // The old offsets may lie outside the new text, so the caret returns to the start.
        r.selStart = r.selEnd = 0;
    });
    // Sent on every WM_SETTEXT, even when the text is the same, so a parent that sets the text
    // while handling EN_CHANGE causes another one.
    NotifyParent(hwnd, EN_CHANGE);
    return TRUE;
}

void SetSelection(HWND hwnd, WPARAM start, LPARAM end) {
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        int size = static_cast<int>(r.text.size());
        int from = static_cast<int>(static_cast<intptr_t>(start));
        int to = static_cast<int>(end);
        // A negative start drops the selection and leaves the caret at its end.
        if (from < 0) {
            r.selStart = r.selEnd = std::clamp(r.selEnd, 0, size);
            return;
        }
        // A negative end means the end of the text: 0 and -1 on 5 characters select 0 to 5.
        // Reversed ends are swapped, so 4 and 2 select 2 to 4.
        if (to < 0 || to > size) to = size;
        from = std::min(from, size);
        r.selStart = std::min(from, to);
        r.selEnd = std::max(from, to);
    });
}

LRESULT GetSelection(HWND hwnd, WPARAM startOut, LPARAM endOut) {
    auto [from, to] = ReadWindow(hwnd, std::pair{0, 0}, [](WindowRecord& r) {
        return std::pair{std::min(r.selStart, r.selEnd), std::max(r.selStart, r.selEnd)};
    });
    if (startOut) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(from);
    if (endOut) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(to);
    // The result packs each position into 16 bits; positions above 65535 come whole only through
    // the two pointers.
    return MAKELPARAM(static_cast<unsigned>(from), static_cast<unsigned>(to));
}

} // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: return SetText(hwnd, lParam);
    case WM_CHAR: return OnChar(hwnd, wParam);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    // The click position is not used: a click only drops the selection.
    case WM_LBUTTONDOWN: SetSelection(hwnd, static_cast<WPARAM>(-1), 0); return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL: SetSelection(hwnd, wParam, lParam); return 0;
    case EM_GETSEL: return GetSelection(hwnd, wParam, lParam);
    case EM_REPLACESEL: {
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (ReplaceSelection(hwnd, text, false) == Edited::Yes) NotifyParent(hwnd, EN_CHANGE);
        return 0;
    }
    case EM_LIMITTEXT:
        ChangeWindow(hwnd, [wParam](WindowRecord& r) {
            // Zero or an oversized value selects the maximum. A text already longer than the new
            // limit is not cut.
            r.textLimit = wParam == 0 || wParam > static_cast<WPARAM>(kMaxTextLimit) ? kMaxTextLimit
                                                                                     : static_cast<int>(wParam);
        });
        return 0;
    case EM_GETLIMITTEXT: return ReadWindow(hwnd, 0, [](WindowRecord& r) { return r.textLimit; });
    case EM_SETREADONLY:
        ChangeWindow(hwnd, [wParam](WindowRecord& r) {
            if (wParam) r.style |= ES_READONLY;
            else r.style &= ~ES_READONLY;
        });
        return TRUE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
