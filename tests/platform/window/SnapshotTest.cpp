// Snapshots of a window tree (every field, pixel geometry), custom windows' pixels, and the version.
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "tests/platform/window/WindowFixture.h"

namespace {

// Builds small window trees under the fixture's dialog and compares what SnapshotWindowTree copies
// with what the setup calls asked for. Other tests follow the system-wide version through changes,
// reads and waits, or send pixel surfaces in with SetWindowPixels and get them back through
// GetWindowPixels or a listener. Expected screen positions rest on the dialog that the fixture
// creates at 100, 50 with size 400 by 300, so moving it there breaks the numbers here.
class SnapshotTest : public WindowTest {
protected:
    // Searches direct children only and returns the first match. The reference points into the
    // snapshot, which must outlive it. A missing id fails the test but still returns the parent,
    // so the caller's later expectations have a valid object to read.
    static const WindowSnapshot& ChildWithId(const WindowSnapshot& parent, int id) {
        for (const WindowSnapshot& child : parent.children)
            if (child.id == id) return child;
        ADD_FAILURE() << "no child " << id;
        return parent;
    }
};

TEST_F(SnapshotTest, HoldsEveryFieldOfEachWindowWithPixelGeometry) {
    // The rectangle is left, top, right, bottom in the dialog's client area; Child turns it into a
    // width of 60 and a height of 20.
    HWND edit = Child(WC_EDIT, "1000", WS_BORDER | WS_TABSTOP, 1, RECT{20, 30, 80, 50});
    SendMessage(edit, EM_LIMITTEXT, 7, 0);
    Child(WC_EDIT, "c:/x", ES_READONLY, 2);
    // The height passed for a combo box covers its dropped list: 200 - 60 = 140, which comes back
    // below as droppedHeight.
    HWND combo = Child(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 3, RECT{10, 60, 110, 200});
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Double 64bit"));
    SendMessage(combo, CB_SETITEMDATA, 0, 64);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    HWND box = Child(WC_BUTTON, "bypass", BS_AUTOCHECKBOX | BS_LEFTTEXT, 4);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    Child(WC_STATIC, " Invalid Parameters !!", SS_SUNKEN | WS_DISABLED, 5);
    Child(WC_BUTTON, "Filter type", BS_GROUPBOX, -1);
    InputFocus(edit);

    // Taken after all the setup, because the snapshot is a copy: focus, selection or check state
    // set later would not show in it.
    std::optional<WindowTreeSnapshot> tree = SnapshotWindowTree(dialog);
    ASSERT_TRUE(tree);
    // Equality holds only if taking the snapshot does not itself raise the version and nothing
    // else changes a window in between.
    EXPECT_EQ(tree->version, GetWindowSystemVersion());
    const WindowSnapshot& root = tree->root;
    EXPECT_EQ(root.kind, WindowKind::Dialog);
    EXPECT_EQ(root.text, "Test");
    EXPECT_EQ(root.screenRect.left, 100);
    // Left 100 plus width 400; the right edge is exclusive.
    EXPECT_EQ(root.screenRect.right, 500);
    EXPECT_EQ(root.clientRect.left, 103) << "a title bar's frame is 3 pixels";
    EXPECT_EQ(root.clientRect.top, 50 + 22) << "and the title bar 19 more";
    // Stops the test here if a child is missing. The six are two edits, the combo box, the check
    // box, the static text and the group box.
    ASSERT_EQ(root.children.size(), 6u);

    const WindowSnapshot& e = ChildWithId(root, 1);
    EXPECT_EQ(e.kind, WindowKind::Edit);
    EXPECT_EQ(e.text, "1000");
    EXPECT_EQ(e.rect.left, 20);
    EXPECT_EQ(e.rect.bottom, 50);
    // A child's rect is relative to its parent's client area, whose screen origin is 103, 72. The
    // edit at 20, 30 therefore lands at 123, 102.
    EXPECT_EQ(e.screenRect.left, 103 + 20);
    EXPECT_EQ(e.screenRect.top, 72 + 30);
    EXPECT_EQ(e.clientRect.left, e.screenRect.left + 1) << "a one-pixel border";
    EXPECT_EQ(e.textLimit, 7);
    EXPECT_TRUE(e.focused);
    // The selection starts after the last of the four characters in "1000".
    EXPECT_EQ(e.selStart, 4);
    EXPECT_FALSE(e.readOnly);
    EXPECT_TRUE(ChildWithId(root, 2).readOnly);
    EXPECT_FALSE(ChildWithId(root, 2).focused);

    const WindowSnapshot& c = ChildWithId(root, 3);
    EXPECT_EQ(c.kind, WindowKind::ComboBox);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].text, "Double 64bit");
    EXPECT_EQ(c.items[0].data, 64);
    EXPECT_EQ(c.selection, 0);
    EXPECT_EQ(c.droppedHeight, 140);

    // The check box and the group box below are both WC_BUTTON windows, so their kind has to come
    // from the style bits and not from the class.
    EXPECT_EQ(ChildWithId(root, 4).kind, WindowKind::CheckBox);
    EXPECT_EQ(ChildWithId(root, 4).check, BST_CHECKED);
    EXPECT_EQ(ChildWithId(root, 4).style & BS_LEFTTEXT, DWORD{BS_LEFTTEXT});
    EXPECT_FALSE(ChildWithId(root, 5).enabled);
    EXPECT_TRUE(ChildWithId(root, 5).visible);
    EXPECT_EQ(ChildWithId(root, -1).kind, WindowKind::GroupBox);
    EXPECT_FALSE(ChildWithId(root, 1).hasPixels);
}

TEST_F(SnapshotTest, UnknownWindowsHaveNoSnapshot) {
    HWND gone = Child(WC_STATIC, "", 0, 1);
    DestroyWindow(gone);
    EXPECT_FALSE(SnapshotWindowTree(gone));
}

TEST_F(SnapshotTest, EveryChangeRaisesTheVersionAndReadsDoNot) {
    HWND edit = Child(WC_EDIT, "", WS_TABSTOP, 1);
    // Runs one change and tells whether the version grew. It compares with greater-than, since a
    // single call may raise the version by more than one.
    auto raises = [](auto change) {
        uint64_t before = GetWindowSystemVersion();
        change();
        return GetWindowSystemVersion() > before;
    };
    EXPECT_TRUE(raises([&] { SetWindowText(edit, "12"); }));
    EXPECT_TRUE(raises([&] { InputType(edit, "3"); }));
    EXPECT_TRUE(raises([&] { SetFocus(nullptr); }));
    EXPECT_TRUE(raises([&] { EnableWindow(edit, FALSE); }));
    EXPECT_TRUE(raises([&] { ShowWindow(edit, SW_HIDE); }));
    // SWP_NOMOVE makes the zero position irrelevant; the change is the size, from 400 by 300 to
    // 300 by 200.
    EXPECT_TRUE(raises([&] { SetWindowPos(dialog, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }));
    // Destroying the edit comes last among the changes because the earlier steps still need its
    // handle.
    EXPECT_TRUE(raises([&] { DestroyWindow(edit); }));
    char text[8];
    EXPECT_FALSE(raises([&] {
        GetWindowText(dialog, text, sizeof text);
        SnapshotWindowTree(dialog);
        IsWindowEnabled(dialog);
    }));
}

TEST_F(SnapshotTest, WaitingForAChangeEndsAtTheTimeoutWhenNothingChanges) {
    uint64_t seen = GetWindowSystemVersion();
    EXPECT_EQ(WaitForWindowSystemChange(seen, 5), seen);
    // The caller passes the last version it saw. One below the current version means a change was
    // already missed, so the wait must not use up its timeout.
    EXPECT_GT(WaitForWindowSystemChange(seen - 1, 1000), seen - 1) << "an old version returns at once";
}

TEST_F(SnapshotTest, PixelsAreCopiedPackedFromAStridedSurface) {
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "PixelWindow";
    RegisterClass(&wc);
    // The outer size is 738 - 430 = 308 by 224 - 24 = 200. The one-pixel border on each side
    // leaves the 306 by 198 client area checked below.
    HWND custom = Child("PixelWindow", "GRF", WS_BORDER, 123456, RECT{430, 24, 738, 224});
    // Each row holds two picture pixels and one padding pixel, 0xDEADBEEF. The stride is 12 bytes
    // while the picture needs 8, so a copy that ignored the stride would bring padding into the
    // result.
    uint32_t surface[2][3] = {{0xFF828282u, 0xFF010203u, 0xDEADBEEFu}, {0xFFFFFFFFu, 0xFF000000u, 0xDEADBEEFu}};
    ASSERT_TRUE(SetWindowPixels(custom, 2, 2, sizeof surface[0], surface));
    WindowPixels pixels;
    ASSERT_TRUE(GetWindowPixels(custom, &pixels));
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 2);
    EXPECT_EQ(pixels.argb, (std::vector<uint32_t>{0xFF828282u, 0xFF010203u, 0xFFFFFFFFu, 0xFF000000u}));
    std::optional<WindowTreeSnapshot> tree = SnapshotWindowTree(custom);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->root.hasPixels);
    // Lets a reader of the snapshot tell whether the pixels it already holds are current without
    // copying them again.
    EXPECT_EQ(tree->root.pixelsVersion, pixels.version);
    EXPECT_EQ(tree->root.kind, WindowKind::Custom);
    RECT client;
    GetClientRect(custom, &client);
    EXPECT_EQ(client.right, 306);
    EXPECT_EQ(client.bottom, 198);

    // The next picture of the same size replaces every pixel and the version; one of another
    // size replaces the size too.
    uint32_t next[2][2] = {{1u, 2u}, {3u, 4u}};
    ASSERT_TRUE(SetWindowPixels(custom, 2, 2, sizeof next[0], next));
    WindowPixels second;
    ASSERT_TRUE(GetWindowPixels(custom, &second));
    EXPECT_EQ(second.argb, (std::vector<uint32_t>{1u, 2u, 3u, 4u}));
    EXPECT_GT(second.version, pixels.version);
    // Reads the first row of the old surface as three pixels, so the former padding value is now
    // part of the picture and must be kept.
    ASSERT_TRUE(SetWindowPixels(custom, 3, 1, 12, surface));
    WindowPixels third;
    ASSERT_TRUE(GetWindowPixels(custom, &third));
    EXPECT_EQ(third.width, 3);
    EXPECT_EQ(third.height, 1);
    EXPECT_EQ(third.argb, (std::vector<uint32_t>{0xFF828282u, 0xFF010203u, 0xDEADBEEFu}));
    EXPECT_GT(third.version, second.version);
}

// The listener sees each picture once, on the thread that set it, with the version the window
// then gives and the caller's own pixels; it may read the window system; a refused picture and a
// picture set after the listener is cleared are not shown to it.
TEST_F(SnapshotTest, APixelsListenerSeesEachPictureOnTheSettingThread) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "ListenedWindow";
    RegisterClass(&wc);
    HWND custom = Child("ListenedWindow", "", 0, 77, RECT{0, 0, 40, 20});
    HWND edit = Child(WC_EDIT, "", 0, 78);
    // What one listener call saw, kept for checking after the calls are over. The data pointer is
    // only compared, not read through.
    struct Seen {
        std::thread::id thread;
        HWND hwnd;
        uint64_t version;
        uint64_t versionRead;  // GetWindowPixelsVersion from within the call
        const void* data;
        int width, height, strideBytes;
    };
    std::vector<Seen> seen;
    WindowPixelsListener listener;
    listener.context = &seen;
    // Captures nothing and reaches the vector through context. Reading the version inside the call
    // proves that the listener may call back into the window system.
    listener.onPixels = [](void* context, const WindowPixelsView& pixels) {
        static_cast<std::vector<Seen>*>(context)->push_back({std::this_thread::get_id(), pixels.hwnd, pixels.version,
                                                             GetWindowPixelsVersion(pixels.hwnd), pixels.data,
                                                             pixels.width, pixels.height, pixels.strideBytes});
    };
    SetWindowPixelsListener(&listener);
    uint32_t first[2][3] = {{1u, 2u, 0u}, {3u, 4u, 0u}};
    uint32_t second[1] = {5u};
    ASSERT_TRUE(SetWindowPixels(custom, 2, 2, sizeof first[0], first));
    EXPECT_FALSE(SetWindowPixels(edit, 2, 1, 4, second));  // refused: not shown
    std::thread other([&] { SetWindowPixels(custom, 1, 1, 4, second); });
    // Joining first makes the other thread's push_back visible here, so the vector needs no lock.
    other.join();
    const uint64_t shownLast = GetWindowPixelsVersion(custom);
    // Cleared while the listener and the vector it points to are still alive; both are locals of
    // this test.
    SetWindowPixelsListener(nullptr);
    ASSERT_TRUE(SetWindowPixels(custom, 1, 1, 4, second));

    // Only the two accepted pictures set while the listener was installed count.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].thread, std::this_thread::get_id());
    EXPECT_NE(seen[1].thread, std::this_thread::get_id());
    EXPECT_EQ(seen[0].hwnd, custom);
    // The same address as the caller's array shows that the listener gets the original pixels and
    // not a copy.
    EXPECT_EQ(seen[0].data, static_cast<const void*>(first));
    EXPECT_EQ(seen[0].width, 2);
    EXPECT_EQ(seen[0].height, 2);
    EXPECT_EQ(seen[0].strideBytes, static_cast<int>(sizeof first[0]));
    EXPECT_EQ(seen[1].data, static_cast<const void*>(second));
    for (const Seen& s : seen) EXPECT_EQ(s.version, s.versionRead);
    EXPECT_GT(seen[1].version, seen[0].version);
    EXPECT_EQ(seen[1].version, shownLast);
    EXPECT_GT(GetWindowPixelsVersion(custom), shownLast);
    // The edit's only picture was refused, so its version is still zero.
    EXPECT_EQ(GetWindowPixelsVersion(edit), 0u);
}

TEST_F(SnapshotTest, BadPixelRequestsAreRefused) {
    HWND edit = Child(WC_EDIT, "", 0, 1);
    uint32_t one = 0;
    WindowPixels pixels;
    EXPECT_FALSE(GetWindowPixels(edit, &pixels));
    EXPECT_FALSE(SetWindowPixels(edit, 2, 1, 4, &one)) << "stride below width * 4";
    EXPECT_FALSE(SetWindowPixels(edit, -1, 1, 4, &one));
    EXPECT_FALSE(SetWindowPixels(nullptr, 1, 1, 4, &one));
    // width * 4 beyond an int: a stride cannot hold such rows
    EXPECT_FALSE(SetWindowPixels(edit, 1 << 30, 1, std::numeric_limits<int>::max(), &one));
}

} // namespace
