// The combo box class: a drop-down list of texts with item data and one selection.
#include <cstring>
#include <string>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ComboSelection.h"
#include "platform/window/detail/Notify.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Stores a combo box's items, selection and shown text in its WindowRecord, and answers the CB_
// messages from there. ComboBoxWindowProc routes each message to a helper that works inside a
// ChangeWindow or ReadWindow callback and returns CB_ERR for a bad index. The helpers keep
// `selection` pointing at the same item as the list grows or shrinks, with -1 for none, and `text`
// follows the selected item. User choices come in through SelectComboItem instead, which also
// reports whether the selection changed.
const char* TextOf(LPARAM lParam) { return lParam ? reinterpret_cast<const char*>(lParam) : ""; }

// WPARAM is unsigned, so an index of -1 arrives as a huge value and fails this one comparison.
bool ValidIndex(const WindowRecord& r, WPARAM index) { return index < r.items.size(); }

LRESULT Insert(HWND hwnd, WPARAM index, LPARAM text) {
    LRESULT result = CB_ERR;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        // A negative index, as CB_ADDSTRING passes, or one past the end appends.
        size_t at = static_cast<intptr_t>(index) < 0 || index > r.items.size() ? r.items.size() : index;
        r.items.insert(r.items.begin() + static_cast<long>(at), ComboItem{TextOf(text), 0});
        // Keeps the same item selected: with selection 2, an insertion at 1 makes it 3. With no
        // selection, -1 is below every position and stays.
        if (r.selection >= static_cast<int>(at)) ++r.selection;
        result = static_cast<LRESULT>(at);
    });
    return result;
}

LRESULT Delete(HWND hwnd, WPARAM index) {
    LRESULT result = CB_ERR;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        if (!ValidIndex(r, index)) return;
        r.items.erase(r.items.begin() + static_cast<long>(index));
        // Deleting the selected item leaves nothing selected and clears the shown text; deleting
        // an earlier one moves the selection down, so selection 3 becomes 2 after item 1 goes.
        if (r.selection == static_cast<int>(index)) {
            r.selection = -1;
            r.text.clear();
        } else if (r.selection > static_cast<int>(index)) {
            --r.selection;
        }
        result = static_cast<LRESULT>(r.items.size());
    });
    return result;
}

LRESULT SetSelection(HWND hwnd, WPARAM index) {
    LRESULT result = CB_ERR;
    ChangeWindow(hwnd, [&](WindowRecord& r) {
        // An invalid index, including the usual -1, clears the selection and still returns CB_ERR,
        // so that result does not mean that nothing changed.
        if (!ValidIndex(r, index)) {
            r.selection = -1;
            r.text.clear();
            return;
        }
        r.selection = static_cast<int>(index);
        r.text = r.items[index].text;
        result = static_cast<LRESULT>(index);
    });
    return result;
}

LRESULT ItemText(HWND hwnd, WPARAM index, LPARAM buffer) {
    std::string text;
    bool valid = ReadWindow(hwnd, false, [&](WindowRecord& r) {
        if (!ValidIndex(r, index)) return false;
        text = r.items[index].text;
        return true;
    });
    if (!valid) return CB_ERR;
    // The message carries no buffer size: the caller must provide the length from CB_GETLBTEXTLEN
    // plus one byte for the terminator. A null buffer just gets the length.
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

template <class F> LRESULT ReadItem(HWND hwnd, WPARAM index, F read) {
    return ReadWindow(hwnd, CB_ERR, [&](WindowRecord& r) { return ValidIndex(r, index) ? read(r.items[index]) : CB_ERR; });
}

} // namespace

namespace wsys {

bool SelectComboItem(HWND combo, int index, bool* changed) {
    bool valid = false;
    ChangeWindow(combo, [&](WindowRecord& r) {
        // Unlike CB_SETCURSEL, a bad index leaves the selection alone, and `*changed` is not
        // written.
        if (index < 0 || !ValidIndex(r, static_cast<WPARAM>(index))) return;
        valid = true;
        *changed = r.selection != index;
        r.selection = index;
        r.text = r.items[index].text;
    });
    return valid;
}

} // namespace wsys

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING: return Insert(hwnd, static_cast<WPARAM>(-1), lParam);
    case CB_INSERTSTRING: return Insert(hwnd, wParam, lParam);
    case CB_DELETESTRING: return Delete(hwnd, wParam);
    case CB_RESETCONTENT:
        ChangeWindow(hwnd, [](WindowRecord& r) {
            r.items.clear();
            r.selection = -1;
            r.text.clear();
        });
        return 0;
    case CB_GETCOUNT: return ReadWindow(hwnd, LRESULT{0}, [](WindowRecord& r) { return static_cast<LRESULT>(r.items.size()); });
    case CB_GETCURSEL:
        return ReadWindow(hwnd, CB_ERR, [](WindowRecord& r) { return r.selection < 0 ? CB_ERR : r.selection; });
    case CB_SETCURSEL: return SetSelection(hwnd, wParam);
    case CB_GETLBTEXT: return ItemText(hwnd, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ReadItem(hwnd, wParam, [](ComboItem& item) { return static_cast<LRESULT>(item.text.size()); });
    case CB_GETITEMDATA: return ReadItem(hwnd, wParam, [](ComboItem& item) { return item.data; });
    case CB_SETITEMDATA: {
        LRESULT result = CB_ERR;
        ChangeWindow(hwnd, [&](WindowRecord& r) {
            if (!ValidIndex(r, wParam)) return;
            // Item data is an opaque value here; Insert starts it at 0.
            r.items[wParam].data = lParam;
            result = 0;
        });
        return result;
    }
    case WM_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, CBN_KILLFOCUS); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
