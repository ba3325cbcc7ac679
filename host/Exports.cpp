// The library's two exports and its application object.
#include <cstring>
#include <new>

#include "host/PlugIn.h"
#include "platform/ui/WinApp.h"

namespace {

// The toolkit's application object: the library's only global state.
class VardexApp final : public CWinApp {
public:
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        return TRUE;
    }
};

// Must stay above theAppStarted: objects in one file are initialised in order of definition, so
// the application object exists when AfxWinInit runs.
VardexApp theApp;
[[maybe_unused]] const BOOL theAppStarted = AfxWinInit();

}  // namespace

extern "C" __attribute__((visibility("default"))) void GetInfoEffect(char* name, int32_t* number, EffectInfo* info) {
    // The caller's buffer must hold 12 bytes; the six left zero end the name.
    std::memset(name, 0, 12);
    std::memcpy(name, "Vardex", 6);
    *number = 95;
    // The record is optional, and its words 2 and 3 are left as they were.
    if (info != nullptr) {
        info->words[0] = 0;
        info->words[1] = 1;
        info->words[4] = 1;
    }
}

extern "C" __attribute__((visibility("default"))) QVEffect* LoadEffect(HostCallback callback, uint32_t secondWord,
                                                                        uint32_t thirdWord) {
    // No exception may cross the C interface, so a failed construction becomes a null result.
    try {
        return new PlugIn(callback, secondWord, thirdWord);
    } catch (...) {
        return nullptr;
    }
}
