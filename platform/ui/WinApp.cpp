// The application object and its one start-up.
#include "platform/ui/WinApp.h"

#include <atomic>

namespace {
std::atomic<CWinApp*> g_app{nullptr};
BOOL g_startResult = FALSE;
} // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { g_app.store(this); }

CWinApp::~CWinApp() {
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_app.load(); }

BOOL AfxWinInit() {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    if (!app->m_started) {
        app->m_started = true;
        g_startResult = app->InitInstance();
    }
    return g_startResult;
}
