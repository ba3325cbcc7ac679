// Event tables: a class's table of (message, notification code, control id) to member handler, chained to its base's.
//
//   // in the class:        DECLARE_MESSAGE_MAP()
//   // in the source file:
//   BEGIN_MESSAGE_MAP(PropDialog, CDialog)
//       ON_WM_CLOSE()
//       ON_BN_CLICKED(6014, &PropDialog::OnLowPass)
//       ON_CBN_SELCHANGE(6000, &PropDialog::OnFormatChange)
//       ON_MESSAGE(WM_EDITEXT_COMMIT, &PropDialog::OnCommit)
//   END_MESSAGE_MAP()
//
// CWnd::WindowProc looks the message up from the most derived table to the
// base; the first matching entry handles it; without one, DefWindowProc does.
// Handlers may be private: the table is defined in the class's own scope.
#pragma once

#include <type_traits>

#include "platform/ui/Geometry.h"
#include "platform/window/Messages.h"
#include "platform/window/Types.h"

class CWnd;

// Marks event handlers in class declarations.
#define afx_msg

struct MessageMapEntry {
    UINT message = 0; // WM_COMMAND for control notifications
    UINT code = 0;    // WM_COMMAND: the notification code (high word of wParam)
    int idFirst = 0;  // WM_COMMAND: the control ids (low word of wParam)
    int idLast = 0;
    LRESULT (*invoke)(CWnd* target, WPARAM wParam, LPARAM lParam) = nullptr; // null ends a table
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root
    const MessageMapEntry* entries;
};

// The entry for `message`, searched from `map` down through its bases; null if none.
const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam);

namespace msgmap {

CWnd* WindowFromWParam(WPARAM wParam); // CWnd::FromHandle, without including Wnd.h

template <class M> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> {
    using type = C;
};
template <auto Fn> using Owner = typename MemberOf<decltype(Fn)>::type;

template <auto Fn> Owner<Fn>* As(CWnd* w) { return static_cast<Owner<Fn>*>(w); }

// void OnSomething()
template <auto Fn> LRESULT Void(CWnd* w, WPARAM, LPARAM) {
    (As<Fn>(w)->*Fn)();
    return 0;
}
// void OnRange(UINT id)
template <auto Fn> LRESULT Range(CWnd* w, WPARAM wParam, LPARAM) {
    (As<Fn>(w)->*Fn)(LOWORD(wParam));
    return 0;
}
// LRESULT OnMessage(WPARAM, LPARAM)
template <auto Fn> LRESULT Message(CWnd* w, WPARAM wParam, LPARAM lParam) {
    return (As<Fn>(w)->*Fn)(wParam, lParam);
}
// int OnCreate(LPCREATESTRUCT)
template <auto Fn> LRESULT Create(CWnd* w, WPARAM, LPARAM lParam) {
    return (As<Fn>(w)->*Fn)(reinterpret_cast<LPCREATESTRUCT>(lParam));
}
// void OnKillFocus(CWnd* newFocus) / void OnSetFocus(CWnd* oldFocus)
template <auto Fn> LRESULT Focus(CWnd* w, WPARAM wParam, LPARAM) {
    (As<Fn>(w)->*Fn)(WindowFromWParam(wParam));
    return 0;
}
// BOOL OnMouseWheel(UINT flags, short zDelta, CPoint pt)
template <auto Fn> LRESULT Wheel(CWnd* w, WPARAM wParam, LPARAM lParam) {
    return (As<Fn>(w)->*Fn)(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), CPoint(lParam));
}
// void OnSize(UINT type, int cx, int cy)
template <auto Fn> LRESULT Size(CWnd* w, WPARAM wParam, LPARAM lParam) {
    (As<Fn>(w)->*Fn)(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                     HIWORD(static_cast<uintptr_t>(lParam)));
    return 0;
}
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) / OnChar
template <auto Fn> LRESULT Key(CWnd* w, WPARAM wParam, LPARAM lParam) {
    (As<Fn>(w)->*Fn)(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF),
                     static_cast<UINT>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF));
    return 0;
}
// void OnLButtonDown(UINT flags, CPoint pt)
template <auto Fn> LRESULT Mouse(CWnd* w, WPARAM wParam, LPARAM lParam) {
    (As<Fn>(w)->*Fn)(static_cast<UINT>(wParam), CPoint(lParam));
    return 0;
}

} // namespace msgmap

#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const ::MessageMap* GetThisMessageMap();          \
    const ::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const ::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::MessageMap* theClass::GetThisMessageMap() {                                  \
        using ThisClass [[maybe_unused]] = theClass;                                     \
        using TheBaseClass = baseClass;                                                  \
        static constexpr ::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                             \
    ::MessageMapEntry{}                                                               \
    }                                                                                 \
    ;                                                                                 \
    static constexpr ::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                      \
    }

#define ON_CONTROL(code, id, memberFxn) ::MessageMapEntry{WM_COMMAND, (code), (id), (id), &::msgmap::Void<memberFxn>},
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn) \
    ::MessageMapEntry{WM_COMMAND, (code), (idFirst), (idLast), &::msgmap::Range<memberFxn>},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_MESSAGE(message, memberFxn) ::MessageMapEntry{(message), 0, 0, 0, &::msgmap::Message<memberFxn>},

#define ON_WM_CREATE() ::MessageMapEntry{WM_CREATE, 0, 0, 0, &::msgmap::Create<&ThisClass::OnCreate>},
#define ON_WM_DESTROY() ::MessageMapEntry{WM_DESTROY, 0, 0, 0, &::msgmap::Void<&ThisClass::OnDestroy>},
#define ON_WM_PAINT() ::MessageMapEntry{WM_PAINT, 0, 0, 0, &::msgmap::Void<&ThisClass::OnPaint>},
#define ON_WM_CLOSE() ::MessageMapEntry{WM_CLOSE, 0, 0, 0, &::msgmap::Void<&ThisClass::OnClose>},
#define ON_WM_KILLFOCUS() ::MessageMapEntry{WM_KILLFOCUS, 0, 0, 0, &::msgmap::Focus<&ThisClass::OnKillFocus>},
#define ON_WM_SETFOCUS() ::MessageMapEntry{WM_SETFOCUS, 0, 0, 0, &::msgmap::Focus<&ThisClass::OnSetFocus>},
#define ON_WM_MOUSEWHEEL() ::MessageMapEntry{WM_MOUSEWHEEL, 0, 0, 0, &::msgmap::Wheel<&ThisClass::OnMouseWheel>},
#define ON_WM_SIZE() ::MessageMapEntry{WM_SIZE, 0, 0, 0, &::msgmap::Size<&ThisClass::OnSize>},
#define ON_WM_KEYDOWN() ::MessageMapEntry{WM_KEYDOWN, 0, 0, 0, &::msgmap::Key<&ThisClass::OnKeyDown>},
#define ON_WM_CHAR() ::MessageMapEntry{WM_CHAR, 0, 0, 0, &::msgmap::Key<&ThisClass::OnChar>},
#define ON_WM_LBUTTONDOWN() ::MessageMapEntry{WM_LBUTTONDOWN, 0, 0, 0, &::msgmap::Mouse<&ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() ::MessageMapEntry{WM_LBUTTONUP, 0, 0, 0, &::msgmap::Mouse<&ThisClass::OnLButtonUp>},
