// EffectProbe: fork, dlopen and GetInfoEffect in the child, one record back through a pipe.
#include "hostapp/core/EffectProbe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "host/QVEffect.h"

namespace fs = std::filesystem;

namespace {

// The child's answer: 'E', the number (4 bytes) and the 12 name bytes; or 'R' and the reason.
constexpr char kEffect = 'E';
// The first byte tells the two kinds of record apart; a refusal has no fixed length and ends where
// the pipe closes.
constexpr char kRefused = 'R';
constexpr size_t kNameBytes = 12;

// A pipe may take fewer bytes than offered, so the loop goes on from where the last write stopped.
// An error other than EINTR ends it silently; ProbeFile rejects an effect record that arrives
// short.
void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// _exit skips exit handlers and static destructors, the loaded library's among them, and does not
// flush stdio buffers inherited from the parent, which would print their content twice.
[[noreturn]] void Refuse(int fd, const std::string& reason) {
    const std::string record = kRefused + reason;
    WriteAll(fd, record.data(), record.size());
    _exit(0);
}

// Runs in the child: never returns.
[[noreturn]] void ProbeInChild(const fs::path& path, int fd) {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {  // what a library prints while loading stays out of the listing
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    // RTLD_NOW resolves the library's function symbols here, so a missing one becomes a load error
    // with a reason instead of ending the child later, inside getInfo. The library's constructors
    // run during this call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, which must not reach the string constructor.
        const char* why = dlerror();
        std::string reason = why != nullptr ? why : "unknown error";
        // dlerror names the file first; the listing shows the path already.
        const std::string prefix = path.string() + ": ";
        if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
        Refuse(fd, "cannot load: " + reason);
    }
    // Both exports are looked up before judging, so the reason can say whether one or both are
    // missing.
    const auto getInfo = reinterpret_cast<GetInfoEffectFn>(dlsym(handle, "GetInfoEffect"));
    const void* load = dlsym(handle, "LoadEffect");
    if (getInfo == nullptr && load == nullptr) Refuse(fd, "not an effect library (exports neither GetInfoEffect nor LoadEffect)");
    if (getInfo == nullptr) Refuse(fd, "not an effect library (no GetInfoEffect)");
    if (load == nullptr) Refuse(fd, "not an effect library (no LoadEffect)");
    // Room beyond the 12 name bytes and the five info words, for a library that writes past them.
    std::array<char, 256> name{};
    int32_t number = 0;
    std::array<EffectInfo, 8> info{};
    getInfo(name.data(), &number, info.data());
    // The record is 1 + 4 + 12 = 17 bytes; ProbeFile accepts an effect record of exactly this
    // size.
    std::array<char, 1 + sizeof number + kNameBytes> record{};
    record[0] = kEffect;
    std::memcpy(record.data() + 1, &number, sizeof number);
    std::memcpy(record.data() + 1 + sizeof number, name.data(), kNameBytes);
    WriteAll(fd, record.data(), record.size());
    _exit(0);
}

// Stops at the first zero byte or after 12 bytes, so a name that fills the field needs no
// terminator. A byte outside printable ASCII, such as 0x07, becomes '?'.
std::string PrintableName(const char* bytes) {
    std::string name;
    for (size_t i = 0; i < kNameBytes && bytes[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        name += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return name;
}

// Reads the child's record until it closes the pipe or the time is up; false on time-out.
bool ReadRecord(int fd, std::chrono::milliseconds timeout, std::string& record) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[512];
    for (;;) {
        // The remaining time is computed anew on each pass, so interrupted calls and answers in
        // several pieces cannot stretch the total wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        // A poll error other than EINTR counts as the end of the record, not as a time-out; the
        // child's exit status and the bytes received so far then decide.
        if (n <= 0) return n == 0 ? false : true;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        // Beyond the limit the data is still read but dropped, so a child that writes a lot does
        // not block on a full pipe.
        if (record.size() < 4096) record.append(buffer, static_cast<size_t>(got));
    }
}

EffectProbeResult Refused(std::string reason) {
    EffectProbeResult result;
    result.reason = std::move(reason);
    return result;
}

EffectProbeResult ProbeFile(const fs::path& path, std::chrono::milliseconds timeout) {
    int fds[2];
    // O_CLOEXEC keeps a program that the library may start from inheriting the write end and
    // holding the pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) return Refused(std::string("cannot probe: ") + std::strerror(errno));
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return Refused(std::string("cannot probe: ") + std::strerror(errno));
    }
    if (child == 0) {
        close(fds[0]);
        ProbeInChild(path, fds[1]);
    }
    // The parent must give up its own write end, or read would never report end of file and each
    // probe would run into the time-out.
    close(fds[1]);
    std::string record;
    const bool answered = ReadRecord(fds[0], timeout, record);
    close(fds[0]);
    // A child that has not answered may hang for good, so it is killed before the blocking
    // waitpid, which then reaps it.
    if (!answered) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, because the SIGKILL sent above would otherwise be reported as a
    // crash. %g prints 10000 ms as "10" and 1500 ms as "1.5".
    if (!answered) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(timeout.count()) / 1000.0);
        return Refused(std::string("did not finish loading within ") + seconds + " s");
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* what = strsignal(signal);
        return Refused("crashed while loading (signal " + std::to_string(signal) + (what ? std::string(", ") + what : "") + ")");
    }
    if (!record.empty() && record[0] == kRefused) return Refused(record.substr(1));
    if (record.size() == 1 + sizeof(int32_t) + kNameBytes && record[0] == kEffect) {
        EffectProbeResult result;
        result.isEffect = true;
        std::memcpy(&result.number, record.data() + 1, sizeof result.number);
        result.name = PrintableName(record.data() + 1 + sizeof(int32_t));
        return result;
    }
    // Reached when the child exits by itself without a full record, for example when a constructor
    // calls exit(3): the reason then names exit code 3.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return Refused("ended while loading (exit code " + std::to_string(code) + ")");
}

}  // namespace

EffectProbeResult ProbeEffect(const fs::path& path, std::chrono::milliseconds timeout) {
    std::error_code error;
    // fs::status follows symbolic links, so a link to a regular file is probed like the file
    // itself.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return Refused("not found");
    if (fs::is_directory(status)) return Refused("a directory");
    if (!fs::is_regular_file(status)) return Refused("not a regular file");
    return ProbeFile(path, timeout);
}
