// libFuzzer target: the numeric edit field under typed texts, Enter, focus loss and the wheel, with each of the
// dialog's kinds of bounds; whatever it is given, the committed text is a finite number within the bounds.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/CEditExt.h"
#include "platform/ui/Toolkit.h"
#include "platform/window/Input.h"

namespace {

constexpr UINT kTemplate = 7190;
constexpr int kField = 100;
constexpr int kNeighbour = 101;

const DialogItemTemplate kItems[] = {
    {DialogControlKind::Edit, kField, "", 10, 10, 42, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::Edit, kNeighbour, "", 60, 10, 42, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
};
const DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 120, 40, "", "MS Sans Serif", 8, kItems};

class FieldDialog : public CDialog {
public:
    FieldDialog() : CDialog(kTemplate) {}
    CEditExt m_field;
    CEditExt m_neighbour;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kField, m_field);
        DDX_Control(pDX, kNeighbour, m_neighbour);
    }
};

struct Bounds {
    double min;
    double max;
    bool decimals;
};
// As the dialog sets them: unbounded frequencies and dB values, the "VarLen" length, a narrow range.
constexpr Bounds kBounds[] = {{-DBL_MAX, DBL_MAX, true}, {2, 999999, false}, {0, 1e6, true}, {-10, 10, true}};

FieldDialog& Dialog() {
    static FieldDialog* dialog = [] {
        RegisterDialogTemplate(kTemplate, kDialog);
        auto* d = new FieldDialog;
        d->Create(kTemplate, nullptr);
        d->ShowWindow(SW_SHOW);
        PumpMessages();
        return d;
    }();
    return *dialog;
}

bool NonFiniteText(const char* text) {
    for (const char* p = text; *p; ++p) {
        const char c = static_cast<char>(*p | 0x20);
        if ((c == 'n' && (p[1] | 0x20) == 'a' && (p[2] | 0x20) == 'n') || (c == 'i' && (p[1] | 0x20) == 'n' && (p[2] | 0x20) == 'f')) {
            return true;
        }
    }
    return false;
}

// What a committed text must be, whatever led to it.
void CheckCommitted(const CEditExt& field, const Bounds& bounds) {
    const char* text = field.GetCommittedText();
    if (std::strlen(text) >= CEditExt::kTextSize) __builtin_trap();
    if (text[0] == '\0') return;  // nothing committed yet
    if (NonFiniteText(text)) __builtin_trap();
    const double value = std::strtod(text, nullptr);
    if (!std::isfinite(value)) __builtin_trap();
    const double slack = 1e-9 * std::max(std::fabs(bounds.min), std::fabs(bounds.max));
    if (value < bounds.min - slack || value > bounds.max + slack) __builtin_trap();
}

}  // namespace

// Input: one byte of bounds, then operations [kind][length code][text].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FieldDialog& dialog = Dialog();
    if (size == 0) return 0;
    const Bounds& bounds = kBounds[data[0] % std::size(kBounds)];
    CEditExt& field = dialog.m_field;
    field.SetMin(bounds.min);
    field.SetMax(bounds.max);
    field.SetAllowDecimals(bounds.decimals);
    field.SetText("");
    HWND hwnd = field.m_hWnd;
    for (size_t i = 1; i + 1 < size;) {
        const uint8_t kind = data[i] % 4;
        const uint8_t b = data[i + 1];
        // Short texts byte by byte, long ones (to the field's limit and past it) in steps of 32.
        const size_t length = std::min<size_t>(b < 128 ? b : (b - 128u) * 32u, size - i - 2);
        std::string text(reinterpret_cast<const char*>(data + i + 2), length);
        text = text.substr(0, text.find('\0'));
        i += 2 + length;
        switch (kind) {
        case 0: InputSetEditText(hwnd, text.c_str()); InputKey(hwnd, VK_RETURN); break;
        case 1: InputSetEditText(hwnd, text.c_str()); InputFocus(dialog.m_neighbour.m_hWnd); break;
        case 2: InputWheel(hwnd, static_cast<int8_t>(b) * 40); break;
        case 3: InputSetEditText(hwnd, text.c_str()); InputWheel(hwnd, length % 2 ? 120 : -120); break;
        }
        PumpMessages();
        CheckCommitted(field, bounds);
    }
    return 0;
}
