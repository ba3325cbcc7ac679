// CEditExt: commit on focus loss and Enter, wheel steps, clamping and the canonical fixed-point rewrite.
#include "controls/CEditExt.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/MessageQueue.h"

IMPLEMENT_DYNAMIC(CEditExt, CEdit)

BEGIN_MESSAGE_MAP(CEditExt, CEdit)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

struct Decimals {
    bool hasPoint = false;
    int count = 0; // characters after the first '.'
};

Decimals DecimalsOf(const char* text) {
    const char* point = std::strchr(text, '.');
    if (!point) return {};
    int count = static_cast<int>(std::strlen(text) - static_cast<size_t>(point - text)) - 1;
    return {true, count < 0 ? 0 : count};
}

// The length of the leading decimal number of text: blanks, sign, digits,
// point, digits, then an exponent only when it has digits. 0 when none fits.
size_t DecimalPrefix(const char* text) {
    size_t i = 0;
    while (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')) ++i;
    if (text[i] == '+' || text[i] == '-') ++i;
    size_t digits = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (text[i] == '.')
        for (++i; text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (digits == 0) return 0;
    if (text[i] == 'e' || text[i] == 'E') {
        size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-') ++j;
        if (text[j] >= '0' && text[j] <= '9') {
            while (text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    return i;
}

// The decimal conversion of the text's leading number; 0 when there is none.
// Only the decimal form counts: "inf", "nan" and hexadecimal give 0.
double ValueOf(const char* text) {
    size_t length = DecimalPrefix(text);
    if (length == 0) return 0.0;
    char number[CEditExt::kTextSize];
    std::memcpy(number, text, length);
    number[length] = '\0';
    return std::strtod(number, nullptr);
}

} // namespace

CEditExt::CEditExt() : m_text{}, m_max(DBL_MAX), m_min(-DBL_MAX), m_allowDecimals(true), m_wheelEnabled(true) {}

CEditExt::~CEditExt() = default;

void CEditExt::SetMax(double value) { m_max = value; }
void CEditExt::SetMin(double value) { m_min = value; }
void CEditExt::SetAllowDecimals(bool on) { m_allowDecimals = on; }

void CEditExt::SetText(const char* text) {
    std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
    SetWindowText(m_text);
}

BOOL CEditExt::PreTranslateMessage(MSG* msg) { return CEdit::PreTranslateMessage(msg); }

LRESULT CEditExt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        Commit();
        return 1;
    }
    if (message == WM_CHAR && wParam == 13) return 0;
    return CEdit::WindowProc(message, wParam, lParam);
}

int CEditExt::OnCreate(LPCREATESTRUCT cs) {
    if (CEdit::OnCreate(cs) == -1) return -1;
    SetLimitText(kTextSize);
    return 0;
}

void CEditExt::OnKillFocus(CWnd* newFocus) {
    CEdit::OnKillFocus(newFocus);
    Commit();
}

BOOL CEditExt::OnMouseWheel(UINT flags, short zDelta, CPoint pt) {
    if (m_wheelEnabled) WheelStep(zDelta);
    return CEdit::OnMouseWheel(flags, zDelta, pt);
}

void CEditExt::Commit() {
    char shown[kTextSize];
    GetWindowText(shown, sizeof shown);
    if (std::strcmp(shown, m_text) == 0) return;
    std::memcpy(m_text, shown, sizeof m_text);
    Decimals decimals = DecimalsOf(m_text);
    Rewrite(ValueOf(m_text), decimals.hasPoint, decimals.count);
}

void CEditExt::WheelStep(int zDelta) {
    GetWindowText(m_text, sizeof m_text);
    Decimals decimals = DecimalsOf(m_text);
    double value = ValueOf(m_text);
    if (decimals.hasPoint && m_allowDecimals) {
        double relative = std::fabs(value * 0.0001);
        double decimalUnit = std::pow(10.0, -decimals.count) / 120.0;
        double unit = relative > decimalUnit ? relative : decimalUnit;
        value += unit * zDelta;
    } else {
        value += zDelta / 120;
    }
    // Only an infinite text steps to NaN (infinity minus infinity): the step is
    // then void and the text's own value, clamped to its bound, stays.
    if (std::isnan(value)) value = ValueOf(m_text);
    Rewrite(value, decimals.hasPoint, decimals.count);
}

void CEditExt::Rewrite(double value, bool hasPoint, int decimals) {
    if (value > m_max) value = m_max;
    if (value < m_min) value = m_min;
    if (hasPoint && m_allowDecimals) std::snprintf(m_text, sizeof m_text, "%1.*f", decimals, value);
    else std::snprintf(m_text, sizeof m_text, "%1.f", value);
    SetWindowText(m_text);
    GetWindowText(m_text, sizeof m_text);
    ::PostMessage(::GetParent(m_hWnd), WM_EDITEXT_COMMIT, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}
