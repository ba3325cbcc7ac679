// CWnd on its own: a custom child window created through its object, its paint, temporaries, the application object.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Toolkit.h"

namespace {

// A custom window like the response graph: it fills an off-screen picture on
// creation and answers paint by copying it into its window's pixels.
class Picture : public CWnd {
public:
    int createCount = 0;
    int paintCount = 0;
    bool createdBeforeCreateReturned = false;
    std::vector<uint32_t> surface;
    CRect client;

protected:
    // Runs while Create is still in progress, so the picture is ready before the first paint.
    // Returning -1 makes the creation fail.
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CWnd::OnCreate(cs) == -1) return -1;
        ++createCount;
        GetClientRect(&client);
        // One 32-bit ARGB value per client pixel, opaque grey. The cast comes before the
        // multiplication so that the product is computed in size_t.
        surface.assign(static_cast<size_t>(client.Width()) * client.Height(), 0xFF828282u);
        return 0;
    }
    afx_msg void OnPaint() {
        // Constructing the paint context validates the window's dirty area; without it the window
        // would go on asking to be painted.
        CPaintDC dc(this);
        ++paintCount;
        // The third argument is the length of a row in bytes, four for each pixel. Both sizes come
        // from OnCreate, so they match the surface as long as the window keeps its size.
        dc.BitBlt(client.Width(), client.Height(), client.Width() * 4, surface.data());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Picture, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = ::CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 300, nullptr, 0);
    }
    void TearDown() override {
        ::DestroyWindow(parent);
        PumpMessages();
    }
    HWND parent = nullptr;
};

TEST_F(WndTest, ACustomChildSeesItsCreationAndPaintsItsPictureIntoItsPixels) {
    Picture picture;
    // The rectangle is the outer size: 308 by 200, less a one-pixel border on each side, gives the
    // client area of 306 by 198. The id is above 65535, so it would be changed if it were cut to
    // 16 bits.
    ASSERT_TRUE(picture.Create(nullptr, "GRF", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(430, 24, 738, 224),
                               CWnd::FromHandle(parent), 123456));
    EXPECT_EQ(picture.createCount, 1);
    EXPECT_EQ(picture.client.Width(), 306);
    EXPECT_EQ(picture.client.Height(), 198);
    EXPECT_EQ(picture.GetDlgCtrlID(), 123456);

    PumpMessages();
    EXPECT_EQ(picture.paintCount, 1) << "a new window is painted once the queue is empty";
    WindowPixels pixels;
    ASSERT_TRUE(GetWindowPixels(picture.m_hWnd, &pixels));
    EXPECT_EQ(pixels.width, 306);
    EXPECT_EQ(pixels.argb.front(), 0xFF828282u);

    // Changing the surface alone does not alter the window's pixels; they change when OnPaint
    // copies it again.
    picture.surface.assign(picture.surface.size(), 0xFFFFFFFFu);
    picture.Invalidate();
    picture.UpdateWindow();
    EXPECT_EQ(picture.paintCount, 2) << "an update paints at once";
    // The update has already done the painting, so no second paint is waiting in the queue.
    EXPECT_EQ(PumpMessages(), 0);
    ASSERT_TRUE(GetWindowPixels(picture.m_hWnd, &pixels));
    EXPECT_EQ(pixels.argb.back(), 0xFFFFFFFFu);
}

TEST_F(WndTest, DestroyingTheWindowDetachesItsObject) {
    Picture picture;
    ASSERT_TRUE(picture.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 1));
    // Kept aside because the member is cleared when the window goes; the lookup below needs the
    // old value. Destroying the parent takes the child with it.
    HWND hwnd = picture.m_hWnd;
    ::DestroyWindow(parent);
    EXPECT_EQ(picture.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    // Keeps TearDown from passing on the handle of a window that is already destroyed.
    parent = nullptr;
}

TEST_F(WndTest, AnObjectGoingAwayDestroysTheWindowItCreated) {
    HWND hwnd = nullptr;
    {
        Picture picture;
        picture.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), CWnd::FromHandle(parent), 1);
        // Copied out of the scope so the window can be checked after the object's destructor has
        // run.
        hwnd = picture.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hwnd));
}

// A window created without an object gets a wrapper on request. Repeated lookups, also through the
// parent's GetDlgItem, give the same wrapper, but the permanent lookup does not find it. The
// wrapper is not a CEdit even though its window is an edit control.
TEST_F(WndTest, FromHandleWrapsWindowsNoObjectHoldsAndKnowsTheirClasses) {
    HWND edit = ::CreateWindowEx(0, WC_EDIT, "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 3);
    CWnd* wrapper = CWnd::FromHandle(edit);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, edit);
    EXPECT_EQ(CWnd::FromHandle(edit), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_EQ(CWnd::FromHandle(parent)->GetDlgItem(3), wrapper);
    CEdit member;
    EXPECT_TRUE(member.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(wrapper->IsKindOf(RUNTIME_CLASS(CEdit)));
}

TEST_F(WndTest, TheFileDialogReturnsTheChosenPathOrCancel) {
    SaveFileQuery seen;
    // Stands in for the user: it records the query and answers by the initial directory, so
    // "/work" and "IROut.txt" are confirmed as "/work/IROut.txt".
    SetSaveFileProvider([&](const SaveFileQuery& query, SaveFileAnswer answer) {
        seen = query;
        if (query.initialDir == "/cancel") answer.Cancel();
        else answer.Confirm(query.initialDir + "/" + query.initialFile);
    });
    CFileDialog chooser(FALSE, nullptr, "IROut.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                        CWnd::FromHandle(parent));
    chooser.m_ofn.lpstrInitialDir = "/work";
    chooser.m_ofn.lpstrTitle = "Set the Saving path..";
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetPathName(), "/work/IROut.txt");
    EXPECT_EQ(seen.title, "Set the Saving path..");
    EXPECT_EQ(seen.owner, parent);

    CFileDialog cancelled(FALSE, nullptr, "IROut.txt");
    cancelled.m_ofn.lpstrInitialDir = "/cancel";
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The provider holds a reference to the local query, so it has to be removed before this test
    // returns.
    SetSaveFileProvider(nullptr);
}

class CountingApp : public CWinApp {
public:
    int starts = 0;
    BOOL InitInstance() override {
        ++starts;
        return CWinApp::InitInstance();
    }
};

// Constructing the object is enough to make it the one AfxGetApp returns. The second AfxWinInit
// still reports success but does not run InitInstance again.
TEST(WinAppTest, StartUpRunsInitInstanceOnce) {
    CountingApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(AfxWinInit());
    EXPECT_TRUE(AfxWinInit());
    EXPECT_EQ(app.starts, 1);
}

} // namespace
