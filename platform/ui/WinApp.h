// CWinApp: the application object that loading the library creates, and its start-up.
#pragma once

#include "platform/ui/Object.h"
#include "platform/window/Types.h"

class CWinApp : public CObject {
public:
    // Registers this object as the application (one per library).
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // The start-up: the default reports success.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    const char* m_pszAppName = nullptr;

private:
    bool m_started = false;
    friend BOOL AfxWinInit();
};

// The application object, or null before one is constructed.
CWinApp* AfxGetApp();

// Runs the application object's InitInstance once (later calls give the
// first result). The library calls it as it loads, right after constructing
// its application object, e.g.
//     static CVardexApp theApp;
//     static const BOOL theAppStarted = AfxWinInit();
BOOL AfxWinInit();
