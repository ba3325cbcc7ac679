// The nested message loop that modal dialogs and the save-file dialog run on the UI thread.
#pragma once

#include <functional>

namespace wsys {

// Handles the calling thread's queue (and paints), waiting when it is empty,
// until done() is true; done is checked after every item and on every wake-up
// (another thread that makes it true must wake this thread, e.g. by posting).
// False when WM_QUIT arrived first; the quit is posted again for the outer loop.
bool RunLoopUntil(const std::function<bool()>& done);

// Wakes the thread's loop so that it looks at its condition again.
void WakeThread(unsigned threadId);

} // namespace wsys
