// One window system per process: a program and a module it loads with dlopen see the same windows and queues.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/window/WindowSystem.h"

namespace {

// Loads a module at run time and checks that it works on the same windows, queue and version
// counter as the program. The tests fetch the module's functions by name through Get and cross the
// border in both directions: a window made by one side is read, typed into or posted to by the
// other. The last test unloads the module early and goes on using windows.
class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves functions while loading, so a missing one fails here. RTLD_LOCAL keeps
        // the module's symbols out of the global scope, so they are looked up through the handle.
        module = dlopen(SHARED_WINDOWS_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        dialog = CreateWindowEx(0, WC_DIALOG, "program's", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
    }
    void TearDown() override {
        DestroyWindow(dialog);
        PumpMessages();
        // Null when loading failed or a test has already closed the module.
        if (module) dlclose(module);
    }
    template <class F> F* Get(const char* name) { return reinterpret_cast<F*>(dlsym(module, name)); }

    void* module = nullptr;
    HWND dialog = nullptr;
};

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Uses the window's own user data as the counter; two posts must bring it from 0 to 2.
    if (message == WM_APP + 40) SetWindowLongPtr(hwnd, GWLP_USERDATA, GetWindowLongPtr(hwnd, GWLP_USERDATA) + 1);
    return DefDlgProc(hwnd, message, wParam, lParam);
}

TEST_F(SharedLibraryTest, TheModulesWindowsAreTheProgramsWindows) {
    auto* create = Get<HWND(HWND, const char*)>("ModuleCreateEdit");
    auto* read = Get<int(HWND, char*, int)>("ModuleReadText");
    // dlsym gives null for an unknown name, so the pointers are checked before the first call.
    ASSERT_TRUE(create && read);

    HWND edit = create(dialog, "from module");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), dialog);
    // The module chose the id 77, and the program finds the edit by it.
    EXPECT_EQ(GetDlgItem(dialog, 77), edit);
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "from module");

    ASSERT_TRUE(InputSetEditText(edit, "typed by program"));
    read(edit, text, sizeof text);
    EXPECT_STREQ(text, "typed by program");
    read(dialog, text, sizeof text);
    EXPECT_STREQ(text, "program's");
}

TEST_F(SharedLibraryTest, TheModulePostsIntoTheProgramsQueueAndSharesTheVersion) {
    auto* post = Get<BOOL(HWND, UINT)>("ModulePost");
    auto* version = Get<uint64_t()>("ModuleVersion");
    ASSERT_TRUE(post && version);
    SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    EXPECT_TRUE(post(dialog, WM_APP + 40));
    EXPECT_TRUE(post(dialog, WM_APP + 40));
    PumpMessages();
    EXPECT_EQ(GetWindowLongPtr(dialog, GWLP_USERDATA), 2);
    SetWindowText(dialog, "changed");
    // Two separate copies of the window system would each keep their own count; equal values after
    // the change point to a shared one.
    EXPECT_EQ(version(), GetWindowSystemVersion());
}

TEST_F(SharedLibraryTest, UnloadingTheModuleTakesItsToolkitAlong) {
    auto* readThroughToolkit = Get<int(HWND, char*, int)>("ModuleReadThroughToolkit");
    ASSERT_TRUE(readThroughToolkit);
    char text[32];
    readThroughToolkit(dialog, text, sizeof text);
    EXPECT_STREQ(text, "program's");
    dlclose(module);
    // Keeps TearDown from closing the same handle a second time.
    module = nullptr;
    // The toolkit's hooks went with it: creating windows and keys still work.
    HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, dialog, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(InputKey(edit, VK_TAB));
    EXPECT_TRUE(InputType(edit, "ok"));
}

} // namespace
