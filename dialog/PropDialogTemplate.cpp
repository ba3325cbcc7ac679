// Template 6000 of the property dialog, as data.
#include "dialog/PropDialogTemplate.h"

#include <iterator>
#include <mutex>

#include "dialog/ControlIds.h"

namespace vardex::dialog {
namespace {

using K = DialogControlKind;

// Style bits from several of the window system's enumerations, combined.
template <class... Bits> constexpr DWORD Style(Bits... bits) { return (DWORD{0} | ... | static_cast<DWORD>(bits)); }

// ES_AUTOHSCROLL lets a text run on past the width of its box, which the narrow 42-unit fields
// need for long numbers.
constexpr DWORD kEdit = Style(WS_BORDER, WS_TABSTOP, ES_AUTOHSCROLL);
// With CBS_DROPDOWNLIST the user can pick an entry but not type one. The height in a combo box's
// row counts the opened list, so the 87 units of IDC_FORMAT do not collide with IDC_SAMPLE_TYPE,
// which starts 15 units below it.
constexpr DWORD kList = Style(CBS_DROPDOWNLIST, WS_VSCROLL, WS_TABSTOP);
// A check box drawn as a push button: it stays down while checked, and the system flips it on each
// click.
constexpr DWORD kGang = Style(BS_AUTOCHECKBOX, BS_PUSHLIKE, BS_VCENTER, WS_TABSTOP);
// SS_LEFT wraps at word ends, so "Sampling frequency" breaks into two lines in its 33 by 18 box.
constexpr DWORD kLabel = SS_LEFT;

// Each row gives kind, id, text, x, y, width, height and style. The order matters to the radio
// buttons: Low Pass opens their group with WS_GROUP and the five after it carry none, so checking
// one unchecks the rest; a WS_GROUP control put between them would split the choice. Places are
// worked out by hand: IDC_F1 ends at 124 + 42 = 166, its gang button spans 168 to 194, and IDC_F2
// starts at 195. Labels and frames share IDC_STATIC, so that id cannot single one out.
constexpr DialogItemTemplate kItems[] = {
    {K::ComboBox, IDC_FORMAT, "", 11, 15, 72, 87, kList},
    {K::ComboBox, IDC_SAMPLE_TYPE, "", 11, 30, 72, 52, kList},
    {K::Edit, IDC_LENGTH, "", 11, 45, 40, 13, kEdit},
    {K::Edit, IDC_F1, "", 124, 76, 42, 13, kEdit},
    {K::Edit, IDC_F2, "", 195, 76, 42, 13, kEdit},
    {K::Edit, IDC_F3, "", 124, 92, 42, 13, kEdit},
    {K::Edit, IDC_F4, "", 195, 92, 42, 13, kEdit},
    {K::Edit, IDC_APASS, "", 124, 108, 42, 13, kEdit},
    {K::Edit, IDC_ASTOP, "", 195, 108, 42, 13, kEdit},
    {K::Button, IDC_GANG12, "gang", 168, 76, 26, 13, kGang},
    {K::Button, IDC_GANG34, "gang", 168, 92, 26, 13, kGang},
    {K::Button, IDC_LOW_PASS, "Low Pass", 21, 81, 51, 9, Style(BS_AUTORADIOBUTTON, WS_GROUP, WS_TABSTOP)},
    {K::Button, IDC_HIGH_PASS, "High Pass", 21, 93, 51, 9, BS_AUTORADIOBUTTON},
    {K::Button, IDC_BAND_PASS, "Band Pass", 21, 105, 53, 9, BS_AUTORADIOBUTTON},
    {K::Button, IDC_BAND_STOP, "Band Stop", 21, 117, 53, 9, BS_AUTORADIOBUTTON},
    {K::Button, IDC_DIFFERENTIATOR, "Differentiator", 21, 129, 53, 9, BS_AUTORADIOBUTTON},
    {K::Button, IDC_HILBERT, "Hilbert", 21, 141, 53, 9, BS_AUTORADIOBUTTON},
    {K::Button, IDC_BYPASS, "bypass", 230, 159, 33, 11, Style(BS_AUTOCHECKBOX, BS_LEFTTEXT, BS_RIGHT, BS_BOTTOM, WS_TABSTOP)},
    {K::Button, IDC_HOST_FS, "Solvane Fs", 150, 41, 50, 12, Style(BS_AUTOCHECKBOX, BS_LEFTTEXT, BS_RIGHT, WS_TABSTOP)},
    {K::Edit, IDC_FS, "", 139, 25, 61, 13, kEdit | WS_DISABLED},
    {K::Button, IDC_UPDATE, "Update", 203, 25, 38, 26, Style(BS_PUSHBUTTON, BS_MULTILINE, WS_TABSTOP)},
    {K::Static, IDC_STATIC, "Length", 55, 48, 25, 9, kLabel},
    {K::Button, IDC_STATIC, "", 7, 7, 81, 58, BS_GROUPBOX},
    {K::Static, IDC_STATIC, "f2", 251, 78, 9, 9, kLabel},
    {K::Static, IDC_STATIC, "f1", 99, 78, 11, 9, kLabel},
    {K::Static, IDC_STATIC, "Apass", 98, 110, 24, 9, kLabel},
    {K::Static, IDC_STATIC, "Astop", 241, 110, 24, 9, kLabel},
    {K::Static, IDC_STATIC, "f4", 251, 94, 9, 9, kLabel},
    {K::Static, IDC_STATIC, "f3", 99, 94, 13, 9, kLabel},
    {K::Button, IDC_STATIC, "Filter type", 7, 67, 81, 90, BS_GROUPBOX},
    {K::Edit, IDC_FILT_LEN, "", 124, 123, 42, 15, kEdit | WS_DISABLED},
    {K::Static, IDC_STATIC, "Filt Len", 98, 126, 24, 9, kLabel},
    {K::Static, IDC_STATIC, "Sampling frequency", 103, 22, 33, 18, kLabel},
    {K::Static, IDC_STATUS, " Invalid Parameters !!", 168, 125, 92, 12,
     Style(SS_LEFTNOWORDWRAP, SS_CENTERIMAGE, SS_SUNKEN, WS_DISABLED)},
    {K::Button, IDC_STATIC, "", 94, 67, 173, 76, BS_GROUPBOX},
    {K::Button, IDC_SET_PATH, "Set Path", 7, 160, 36, 13, Style(BS_PUSHBUTTON, WS_TABSTOP)},
    {K::Edit, IDC_PATH, "", 44, 160, 144, 12, kEdit | ES_READONLY},
    {K::Button, IDC_WRITE_IR, "write IR to file", 93, 146, 59, 10, Style(BS_AUTOCHECKBOX, WS_TABSTOP)},
    {K::Button, IDC_STATIC, "", 94, 7, 173, 58, BS_GROUPBOX},
    {K::Button, IDC_FFT, "FFT", 198, 160, 21, 11, Style(BS_PUSHBUTTON, WS_TABSTOP)},
    {K::Button, IDC_STATIC, "", 280, 6, 219, 137, BS_GROUPBOX},
    {K::Button, IDC_STATIC, "", 193, 153, 30, 20, BS_GROUPBOX},
    {K::Button, IDC_STATIC, "", 226, 153, 41, 20, BS_GROUPBOX},
};
// Catches a row lost or added by accident, but not two rows swapped.
static_assert(std::size(kItems) == 43);

}  // namespace

// The template is built on the first call, which the language makes safe between threads, and
// later calls return the same object.
const DialogTemplate& PropertiesTemplate() {
    static const DialogTemplate dialogTemplate = [] {
        DialogTemplate t;
        // DS_SETFONT makes the font name and size below count.
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.x = 0;
        t.y = 0;
        // The rightmost frame ends at 280 + 219 = 499, which leaves the same 7 units as on the
        // left.
        t.cx = 506;
        t.cy = 183;
        t.caption = "";
        // Dialog units are measured from the font, so another face or size rescales every control.
        t.fontName = "MS Sans Serif";
        t.pointSize = 8;
        t.items = kItems;
        return t;
    }();
    return dialogTemplate;
}

void RegisterPropertiesTemplate() {
    static std::once_flag once;
    // Callers that arrive during the first registration wait for it to finish; if it throws, the
    // next call tries again.
    std::call_once(once, [] { RegisterDialogTemplate(IDD_PROPERTIES, PropertiesTemplate()); });
}

}  // namespace vardex::dialog
