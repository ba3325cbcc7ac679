// Dialog templates as data (geometry in dialog units), their registry by id, and dialog units to pixels.
#pragma once

#include <cstddef>
#include <span>

#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/Types.h"

enum class DialogControlKind {
    Button,   // push button, check box, radio button or group box, by its BS_ style
    Edit,
    Static,
    ComboBox,
    Custom,   // className names a registered class
};

// One control. The toolkit adds WS_CHILD | WS_VISIBLE to style; everything
// else (WS_TABSTOP, WS_GROUP, WS_DISABLED, BS_/ES_/SS_/CBS_ bits) is given here.
struct DialogItemTemplate {
    DialogControlKind kind = DialogControlKind::Static;
    int id = IDC_STATIC;
    const char* caption = "";
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    const char* className = nullptr; // Custom only
};

// The dialog: its client size in dialog units, its style and caption, its font
// (recorded; the base units below are those of 8-point "MS Sans Serif" at
// 96 dpi), and its controls in creation and tab order. `items` must refer to
// storage that outlives the registration (a static array).
struct DialogTemplate {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    const char* caption = "";
    const char* fontName = "MS Sans Serif";
    WORD pointSize = 8;
    std::span<const DialogItemTemplate> items;
};

// Registers (or replaces) the template with this id. Any thread.
void RegisterDialogTemplate(UINT id, const DialogTemplate& dialogTemplate);
// The registered template, or null.
const DialogTemplate* FindDialogTemplate(UINT id);

// Dialog units to pixels: x = du * 6 / 4, y = du * 13 / 8 (integer division).
constexpr int DialogUnitsToPixelsX(int du) { return du * 6 / 4; }
constexpr int DialogUnitsToPixelsY(int du) { return du * 13 / 8; }
// Each edge mapped on its own, as a dialog maps a rectangle.
constexpr RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
    return RECT{DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(x + cx),
                DialogUnitsToPixelsY(y + cy)};
}
