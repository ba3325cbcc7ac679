// CWnd's binding to windows: creation through the object, subclassing, the standard procedure, default processing.
#include "platform/ui/Wnd.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/window/MessageQueue.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {

constexpr const char* kDefaultClass = "ToolkitWnd";

// The message being handled on this thread, for CWnd::Default.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CurrentMessage* previous;
};

thread_local CurrentMessage* t_current = nullptr;
thread_local CWnd* t_creating = nullptr;

// The property under which this toolkit keeps its object; unique per copy of the toolkit.
const char* PropKey() {
    static const std::string key = [] {
        char text[48];
        std::snprintf(text, sizeof text, "CWnd@%p", static_cast<const void*>(&t_creating));
        return std::string(text);
    }();
    return key.c_str();
}

void AttachCreatingObject(HWND hwnd, const CREATESTRUCT*) {
    if (CWnd* wnd = t_creating) {
        t_creating = nullptr;
        wnd->SubclassWindow(hwnd);
    }
}

// Offers an input message to the objects of the window and its ancestors.
BOOL PreTranslateThroughObjects(MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd))
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    return FALSE;
}

// Registers the toolkit's hooks and default class while the toolkit is loaded.
struct ToolkitHooks {
    ToolkitHooks() {
        WNDCLASS wc;
        wc.lpfnWndProc = &::DefWindowProc;
        wc.lpszClassName = kDefaultClass;
        RegisterClass(&wc);
        RegisterCreateHook(&AttachCreatingObject);
        RegisterPreTranslateHook(&PreTranslateThroughObjects);
    }
    ~ToolkitHooks() {
        UnregisterCreateHook(&AttachCreatingObject);
        UnregisterPreTranslateHook(&PreTranslateThroughObjects);
    }
};

void EnsureToolkitHooks() { static ToolkitHooks hooks; }

// Wrappers for windows that no object holds; each lives until its window is
// gone, or until the toolkit is unloaded with the library that carries it.
struct Temporaries {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<CWnd>> wrappers;
};

Temporaries& TheTemporaries() {
    static Temporaries temporaries;
    return temporaries;
}

} // namespace

CWnd::CWnd() { EnsureToolkitHooks(); }

CWnd::~CWnd() {
    if (!m_hWnd) return;
    if (m_subclassed) {
        HWND hwnd = UnsubclassWindow();
        ::DestroyWindow(hwnd);
    } else if (FromHandlePermanent(m_hWnd) == this) {
        Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(::GetProp(hwnd, PropKey())) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    Temporaries& temporaries = TheTemporaries();
    std::lock_guard lock(temporaries.mutex);
    std::erase_if(temporaries.wrappers, [](const auto& entry) { return !::IsWindow(entry.first); });
    std::unique_ptr<CWnd>& wrapper = temporaries.wrappers[hwnd];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = hwnd;
    }
    return wrapper.get();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* createParams) {
    if (m_hWnd) return FALSE;
    t_creating = this;
    HWND hwnd = ::CreateWindowEx(exStyle, className ? className : kDefaultClass, windowName, style, rect.left,
                                 rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                 parent ? parent->m_hWnd : nullptr, static_cast<int>(id), createParams);
    if (t_creating == this) t_creating = nullptr;
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* context) {
    return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    ::SetProp(hwnd, PropKey(), this);
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd && FromHandlePermanent(hwnd) == this) ::RemoveProp(hwnd, PropKey());
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!hwnd || m_hWnd || !::IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
    ::SetProp(hwnd, PropKey(), this);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
    m_hWnd = hwnd;
    m_subclassed = true;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (!m_subclassed) return nullptr;
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    m_subclassed = false;
    return Detach();
}

LRESULT CWnd::StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    CurrentMessage current{message, wParam, lParam, t_current};
    t_current = &current;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    t_current = current.previous;
    if (message == WM_NCDESTROY && wnd->m_hWnd == hwnd) {
        wnd->Detach();
        wnd->m_pfnSuper = nullptr;
        wnd->m_subclassed = false;
        wnd->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const MessageMapEntry* entry = FindMessageMapEntry(GetMessageMap(), message, wParam);
    if (!entry) return FALSE;
    LRESULT value = entry->invoke(this, wParam, lParam);
    if (result) *result = value;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (!t_current) return 0;
    return DefWindowProc(t_current->message, t_current->wParam, t_current->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

const MessageMap* CWnd::GetThisMessageMap() {
    static constexpr MessageMapEntry entries[] = {MessageMapEntry{}};
    static constexpr MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
