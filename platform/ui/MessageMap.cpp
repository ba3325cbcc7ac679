// Looking a message up in a chain of event tables.
#include "platform/ui/MessageMap.h"

#include "platform/ui/Wnd.h"

// Finds the handler entry for a message, trying each table in order and then its base's, so a
// derived class's entry wins. Only WM_COMMAND also compares the notification code and control id.
static bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
    if (entry.message != message) return false;
    if (message != WM_COMMAND) return true;
    int id = LOWORD(wParam);
    // Both ends of the id range are included.
    return entry.code == HIWORD(wParam) && id >= entry.idFirst && id <= entry.idLast;
}

const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam) {
    for (; map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry* entry = map->entries; entry && entry->invoke; ++entry)
            if (Matches(*entry, message, wParam)) return entry;
    return nullptr;
}

CWnd* msgmap::WindowFromWParam(WPARAM wParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(wParam)); }
