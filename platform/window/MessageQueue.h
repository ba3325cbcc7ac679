// Message queues: one per UI thread; post from any thread, send directly or marshalled, pump, loop, quit.
//
// A thread gets its queue the first time it creates a window or uses a queue
// function. Posted messages, marshalled sends and input events (Input.h) wait
// in one FIFO per thread, so anything posted while a message or an input event
// is handled runs after that message or event has finished. WM_PAINT comes
// when the FIFO is empty, for each window that needs paint.
#pragma once

#include <functional>

#include "platform/window/Types.h"

// The window system's id of the calling thread (not the OS's).
DWORD GetCurrentThreadId();

// Queues a message for the thread that owns hwnd. FALSE if hwnd is unknown.
// Callable from any thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message with no window for a thread (WM_QUIT stops RunMessageLoop).
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// On the owner thread: calls the window's procedure at once. From another
// thread: queues the call on the owner's queue and waits until the owner has
// run it; the owner must be pumping. 0 if hwnd is unknown.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the calling thread's queue until it is empty and no window needs
// paint; returns the number of messages handled. For tests and the command line.
int PumpMessages();

// Runs the calling thread's queue, waiting when it is empty, until WM_QUIT;
// returns the quit code. For the interactive host.
int RunMessageLoop();
// Posts WM_QUIT with this code to the calling thread's queue.
void PostQuitMessage(int exitCode);

// Runs `task` on the thread that owns hwnd and waits for it (at once when the
// caller is that thread). FALSE, without running it, if hwnd is unknown.
// The building block of the marshalled calls; available to front ends.
BOOL RunOnWindowThread(HWND hwnd, void (*task)(void* context), void* context);

// Queues `task` for the thread that owns hwnd, in order with what is queued there, and returns
// at once (on that thread too: the task then runs when its queue is next handled). Should the
// thread end first, `cancel` runs instead, on the ending thread. FALSE, running neither, if hwnd
// is unknown or its thread has ended. A front end's hand-off that does not wait for the owner.
BOOL PostTaskToWindowThread(HWND hwnd, std::function<void()> task, std::function<void()> cancel);

// Waits until the owner of hwnd has handled everything queued before this
// call (and whatever that posted in turn, up to `rounds` times). A front end
// calls it after input from another thread before it reads the result.
BOOL WaitForQueueIdle(HWND hwnd, int rounds = 4);

// Pre-translation: before an input message is delivered to its window, each
// registered hook sees it; a hook returning TRUE consumes it. The toolkit
// registers one that offers the message to its objects' PreTranslateMessage.
typedef BOOL (*PRETRANSLATEPROC)(MSG* msg);
void RegisterPreTranslateHook(PRETRANSLATEPROC hook);
void UnregisterPreTranslateHook(PRETRANSLATEPROC hook);
