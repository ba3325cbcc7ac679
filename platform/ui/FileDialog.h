// CFileDialog: the save-file dialog of the toolkit, over the window system's GetSaveFileName.
#pragma once

#include <string>

#include "platform/window/SaveFile.h"

class CWnd;

class CFileDialog {
public:
    // Only save dialogs are offered: openFileDialog TRUE makes DoModal cancel.
    explicit CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Modal, as a nested message loop on the calling (UI) thread: IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    // The chosen full path after IDOK.
    std::string GetPathName() const;

    // May be adjusted before DoModal (lpstrInitialDir, lpstrTitle, Flags).
    OPENFILENAME m_ofn;

private:
    BOOL m_openFileDialog;
    char m_fileName[4096] = {};
};
