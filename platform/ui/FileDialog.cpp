// CFileDialog: the toolkit's save-file dialog over GetSaveFileName.
#include "platform/ui/FileDialog.h"

#include <cstring>

#include "platform/ui/Wnd.h"

// Fills m_ofn, whose lpstrFile points at m_fileName, so the suggested name and the chosen path
// share one buffer. The filter and extension are kept as pointers and must stay valid until
// DoModal returns.
CFileDialog::CFileDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent, DWORD, BOOL)
    : m_openFileDialog(openFileDialog) {
    if (fileName) {
        // strncpy adds no terminator when the name fills the space, hence the next line.
        std::strncpy(m_fileName, fileName, sizeof m_fileName - 1);
        m_fileName[sizeof m_fileName - 1] = '\0';
    }
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter;
    m_ofn.lpstrFile = m_fileName;
    m_ofn.nMaxFile = sizeof m_fileName;
    m_ofn.lpstrDefExt = defExt;
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
    if (m_openFileDialog) return IDCANCEL;
    return GetSaveFileName(&m_ofn) ? IDOK : IDCANCEL;
}

std::string CFileDialog::GetPathName() const { return std::string(m_fileName, strnlen(m_fileName, sizeof m_fileName)); }
