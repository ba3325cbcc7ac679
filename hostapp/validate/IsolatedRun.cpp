// IsolatedRun: fork, a pipe for the result, shared memory for the current case, a deadline.
#include "hostapp/validate/IsolatedRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Turns whatever happens to a forked check into a CheckResult. The child sends its encoded result
// through a pipe, while CaseTracker::Enter keeps the current case in shared memory that outlives
// the child. The parent reads until end of file or the deadline, reaps the child, and falls back
// on the exit status and the last case when no usable result arrived.
constexpr size_t kCaseBytes = 1024;
char* g_case = nullptr;  // shared with the parent, written by the child

// Fields of the result on the pipe, separated by a unit separator.
constexpr char kSeparator = '\x1f';

std::string Encode(const CheckResult& r) {
    return std::to_string(static_cast<int>(r.outcome)) + kSeparator + r.figure + kSeparator + r.reproducer;
}

// Returns false and leaves r untouched unless two separators are present, as when the child died
// before writing. With 1, abc and x as the fields, the separators sit at positions 1 and 5, so the
// figure is the 3 characters from position 2.
bool Decode(const std::string& text, CheckResult* r) {
    const size_t a = text.find(kSeparator);
    const size_t b = a == std::string::npos ? a : text.find(kSeparator, a + 1);
    if (b == std::string::npos) return false;
    r->outcome = static_cast<Outcome>(std::atoi(text.substr(0, a).c_str()));
    r->figure = text.substr(a + 1, b - a - 1);
    r->reproducer = text.substr(b + 1);
    return true;
}

// write may take only part of the text, so the loop resumes from the offset reached.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string("crashed with signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    if (WIFEXITED(status)) {
        return "ended with exit status " + std::to_string(WEXITSTATUS(status)) +
               " and no result (a sanitizer's report, if any, is on standard error)";
    }
    return "ended without a result";
}

}  // namespace

// Does nothing while g_case is null, so a check can also run outside RunIsolated. Longer text is
// cut to 1023 bytes, which keeps room for the terminator the parent relies on.
void CaseTracker::Enter(const std::string& description) {
    if (g_case == nullptr) return;
    const size_t n = std::min(description.size(), kCaseBytes - 1);
    std::memcpy(g_case, description.data(), n);
    g_case[n] = '\0';
}

CheckResult RunIsolated(const std::string& name, double timeLimitSeconds, const std::function<CheckResult()>& check) {
    const auto started = std::chrono::steady_clock::now();
    void* shared = mmap(nullptr, kCaseBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int fds[2];
    if (shared == MAP_FAILED || pipe(fds) != 0) return Failed(name, "", "cannot start a child process for the check");
    g_case = static_cast<char*>(shared);
    g_case[0] = '\0';
    // Flushed before fork, or text still in the buffers would be copied into the child and printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        CheckResult result = check();
        WriteAll(fds[1], Encode(result));
        close(fds[1]);
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors inherited from the parent; it does
        // not flush stdio either, hence the fflush before it.
        _exit(0);
    }
    // While the parent held its own copy of the write end, read could not report end of file after
    // the child is gone.
    close(fds[1]);
    std::string text;
    bool timedOut = false;
    if (child > 0) {
        const auto deadline = started + std::chrono::duration<double>(timeLimitSeconds);
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                kill(child, SIGKILL);
                break;
            }
            pollfd p{fds[0], POLLIN, 0};
            // Waits a second at most before the deadline is looked at again; with 400 ms left it
            // waits 400 ms. Reading while the child runs also keeps a long result from blocking on
            // a full pipe.
            if (poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000))) <= 0) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    // Copied after the child has been reaped and before the memory is unmapped.
    const std::string lastCase = g_case;
    g_case = nullptr;
    munmap(shared, kCaseBytes);

    CheckResult result;
    result.name = name;
    if (child < 0) {
        result = Failed(name, "", "cannot fork a child process for the check");
    } else if (timedOut) {
        result = Failed(name, "", "no result within " + std::to_string(static_cast<int>(timeLimitSeconds)) +
                                      " s; last case: " + (lastCase.empty() ? "none" : lastCase));
    } else if (!Decode(text, &result) || !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        // Even a result that decodes is replaced by a failure unless the child exited with status
        // 0.
        result = Failed(name, "", HowItEnded(status) + "; last case: " + (lastCase.empty() ? "none" : lastCase));
    }
    // The pipe does not carry the name, so it is filled in here for every outcome.
    result.name = name;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}
