// The save-file dialog: a provider that the host application installs, run modally on the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window/Types.h"

// Flags of the request.
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002u;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004u;
inline constexpr DWORD OFN_EXPLORER = 0x00080000u;

// The request, in the manner of the desktop's common dialog record.
struct OPENFILENAME {
    HWND hwndOwner = nullptr;
    const char* lpstrFilter = nullptr;
    char* lpstrFile = nullptr;   // in: the initial file name; out: the chosen full path
    DWORD nMaxFile = 0;          // size of lpstrFile in bytes
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    const char* lpstrDefExt = nullptr;
};

// What the provider is asked.
struct SaveFileQuery {
    HWND owner = nullptr;
    std::string title;
    std::string initialDir;
    std::string initialFile;
    DWORD flags = 0;
    std::string defaultExtension;
};

// The one answer to a query. Copyable; callable from any thread; the first
// Confirm or Cancel counts, later ones are ignored. Dropping every copy
// unanswered counts as Cancel.
class SaveFileAnswer {
public:
    struct State;
    explicit SaveFileAnswer(std::shared_ptr<State> state);
    void Confirm(const std::string& path) const;
    void Cancel() const;

private:
    std::shared_ptr<State> m_state;
};

// Called on the UI thread when a save-file dialog opens. It may answer at once
// (command line, test script) or keep the answer and give it later from any
// thread (a web request) while the UI thread keeps pumping its queue.
using SaveFileProvider = std::function<void(const SaveFileQuery& query, SaveFileAnswer answer)>;

// Installs the provider (an empty one: every dialog is cancelled). Any thread.
void SetSaveFileProvider(SaveFileProvider provider);

// The modal save-file dialog: asks the provider, then runs the calling thread's
// queue as a nested loop until the answer comes. TRUE with the chosen path in
// lpstrFile; FALSE on cancel, without a provider, or when the path does not
// fit nMaxFile (lpstrFile then unchanged).
BOOL GetSaveFileName(OPENFILENAME* request);

// The query of the save-file dialog now open, if any (for a view that shows it).
bool GetPendingSaveFileQuery(SaveFileQuery* out);
