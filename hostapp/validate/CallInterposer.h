// CallInterposer: counts the allocations, locks and system calls a loaded
// library makes while the calling thread watches it, by redirecting the
// library's own entries for those functions (its GOT) to counting wrappers.
#pragma once

#include <cstdint>
#include <string>

struct WatchedCalls {
    int64_t allocations = 0;
    int64_t locks = 0;
    int64_t systemCalls = 0;
    const char* first = nullptr;  // the first function seen, or null

    int64_t Total() const { return allocations + locks + systemCalls; }
};

class CallInterposer {
public:
    // Redirects the library's bindings (handle from dlopen). Error() says why
    // when nothing could be redirected. The bindings stay redirected until
    // Remove() or destruction; remove before the library is closed.
    explicit CallInterposer(void* handle);
    ~CallInterposer();
    CallInterposer(const CallInterposer&) = delete;
    CallInterposer& operator=(const CallInterposer&) = delete;

    bool Installed() const { return m_redirected > 0; }
    int Redirected() const { return m_redirected; }
    const std::string& Error() const { return m_error; }
    void Remove();

    // Counting on this thread only, between Begin and End.
    static void BeginWatch();
    static WatchedCalls EndWatch();

private:
    struct Patch;
    Patch* m_patches = nullptr;
    int m_redirected = 0;
    std::string m_error;
};
