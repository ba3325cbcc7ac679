// Queue order: posted messages run after the event that posted them; paint comes last; quit stays for the loop.
#include <string>

#include "tests/platform/window/WindowFixture.h"

namespace {

// Checks the order in which queued, sent, paint and quit messages are handled, by comparing the
// sequence in received. OnMessage posts kPosted from inside a handler, both for kPostsAnother and
// for a button click, so the tests can see whether the new message waits its turn. Posted messages
// run when a test calls PumpMessages or RunMessageLoop, whereas a sent one runs at once.
constexpr UINT kPostsAnother = WM_APP + 10;
constexpr UINT kPosted = WM_APP + 11;

class MessageQueueTest : public WindowTest {
protected:
    void OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message == kPostsAnother) {
            PostMessage(dialog, kPosted, wParam, 0);
            // The -1 entry is added after the post, so a kPosted handled too early would show up
            // in front of it.
            received.push_back(App(kPostsAnother, -1)); // the end of the handler
        }
        // Carries the button's id along, so a click on button 7 arrives as kPosted with 7.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) PostMessage(dialog, kPosted, LOWORD(wParam), 0);
    }
};

TEST_F(MessageQueueTest, MessagePostedByAHandlerRunsAfterThatHandlerReturns) {
    // Both handlers finish before either of their posts runs, because the second kPostsAnother is
    // already queued when the first handler posts.
    PostMessage(dialog, kPostsAnother, 1, 0);
    PostMessage(dialog, kPostsAnother, 2, 0);
    PumpMessages();
    EXPECT_EQ(received, (std::vector<Received>{App(kPostsAnother, 1), App(kPostsAnother, -1), App(kPostsAnother, 2),
                                               App(kPostsAnother, -1), App(kPosted, 1), App(kPosted, 2)}));
}

TEST_F(MessageQueueTest, MessagePostedDuringAnInputEventWaitsForThePump) {
    HWND edit = Child(WC_EDIT, "", WS_TABSTOP, 5);
    HWND button = Child(WC_BUTTON, "Go", BS_PUSHBUTTON | WS_TABSTOP, 7);
    // Typing gives the edit the focus, so the click on the button first produces its EN_KILLFOCUS.
    InputType(edit, "x");
    received.clear();
    InputClick(button);
    EXPECT_EQ(received, (std::vector<Received>{Command(5, EN_KILLFOCUS), Command(7, BN_CLICKED)}));
    PumpMessages();
    EXPECT_EQ(received.back(), App(kPosted, 7));
}

TEST_F(MessageQueueTest, SendMessageRunsTheProcedureAtOnce) {
    SendMessage(dialog, kPostsAnother, 3, 0);
    EXPECT_EQ(received, (std::vector<Received>{App(kPostsAnother, 3), App(kPostsAnother, -1)}));
    PumpMessages();
    EXPECT_EQ(received.back(), App(kPosted, 3));
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDropped) {
    HWND edit = Child(WC_EDIT, "", 0, 5);
    // The queue holds only the pointer; a string literal stays valid however late the message is
    // handled.
    PostMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("late"));
    DestroyWindow(edit);
    EXPECT_GE(PumpMessages(), 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(PostMessage(edit, WM_APP, 0, 0));
}

// A custom window that notes its paints among the dialog's messages.
LRESULT PaintNotingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) SendMessage(GetParent(hwnd), WM_APP + 99, 0, 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageQueueTest, PaintComesWhenTheQueueIsEmptyAndOnlyOncePerRequest) {
    WNDCLASS wc;
    wc.lpfnWndProc = &PaintNotingProc;
    wc.lpszClassName = "PaintNoting";
    RegisterClass(&wc);
    HWND custom = Child("PaintNoting", "", 0, 9);
    // Works off the paint from creating the window, so only the requested one is recorded below.
    PumpMessages();
    received.clear();
    // Requested before the post, yet the paint must come after it.
    InvalidateRect(custom, nullptr, TRUE);
    PostMessage(dialog, kPosted, 0, 0);
    PumpMessages();
    EXPECT_EQ(received, (std::vector<Received>{App(kPosted), App(WM_APP + 99)}));
    EXPECT_EQ(PumpMessages(), 0);
    InvalidateRect(custom, nullptr, TRUE);
    // Paints at once without the pump, so nothing is left for the pump that follows.
    UpdateWindow(custom);
    EXPECT_EQ(received.back(), App(WM_APP + 99));
    EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(MessageQueueTest, PumpLeavesTheQuitMessageForTheLoop) {
    PostMessage(dialog, kPosted, 0, 0);
    // Sits between two posts: the pump handles the first and stops here, the loop takes the quit
    // and returns 3, and the last pump reaches the second post.
    PostQuitMessage(3);
    PostMessage(dialog, kPosted, 1, 0);
    PumpMessages();
    EXPECT_EQ(received, (std::vector<Received>{App(kPosted, 0)}));
    EXPECT_EQ(RunMessageLoop(), 3);
    PumpMessages();
    EXPECT_EQ(received.back(), App(kPosted, 1));
}

} // namespace
