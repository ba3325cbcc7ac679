// Replacing a file whole on POSIX: readlink, mkstemp, fchmod, fsync, rename.
#include "platform/file/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace vardex::platform {
namespace {

// The loop in ResolveLinks counts up to and including this, so it examines the starting path and
// what each of 40 links leads to.
constexpr int kMaxLinks = 40;

// "dir/a" gives "dir", "/a" gives "/", and a bare "a" gives ".", so the result can always be
// opened or prefixed to a name.
std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The link's own text, read whole; empty when it cannot be read.
std::string LinkText(const std::string& link) {
    std::vector<char> text(256);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
        if (n < 0) return {};
        // readlink cuts long text without an error and adds no terminator, so a completely filled
        // buffer may be incomplete and is read again at twice the size.
        if (static_cast<size_t>(n) < text.size()) return std::string(text.data(), static_cast<size_t>(n));
        text.resize(text.size() * 2);
    }
}

// The permission bits that a newly created file gets from the process's umask.
// Read from /proc, because changing the umask to read it would race with the
// host's other threads; 022 where /proc does not say.
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    // With mask 022 this gives 0644.
    return 0666 & ~mask;
}

// Makes the rename itself durable, since the new name is an entry in the folder. Failures are
// ignored: the file is already in place by then.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ResolvedPath ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            return {current, errno == ENOENT ? PathKind::Missing : PathKind::Other};
        }
        if (!S_ISLNK(info.st_mode)) return {current, S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other};
        const std::string text = LinkText(current);
        if (text.empty()) return {current, PathKind::Other};
        // A relative link counts from the folder that holds it: /a/b pointing to c continues at
        // /a/c.
        current = text.front() == '/' ? text : Folder(current) + "/" + text;
    }
    return {current, PathKind::Other};
}

bool ReplaceFileWhole(const std::string& target, const std::function<bool(std::FILE*)>& write) {
    if (target.empty()) return false;
    const std::string folder = Folder(target);
    // Being in the target's folder keeps the rename within one directory. mkstemp overwrites the
    // X's in place, so temp then holds the real name.
    std::string temp = folder + "/." + FileName(target) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;

    struct stat old {};
    // mkstemp creates the file for its owner alone, hence the explicit mode; 07777 drops the file
    // type bits.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    bool done = ::fchmod(fd, mode) == 0;
    std::FILE* file = done ? ::fdopen(fd, "w") : nullptr;
    // Without a stream the descriptor is still ours to close; otherwise fclose closes it.
    if (file == nullptr) {
        ::close(fd);
        done = false;
    } else {
        done = write(file);
        // Buffered data must reach the descriptor before fsync can sync it.
        if (std::fflush(file) != 0 || std::ferror(file)) done = false;
        if (done && ::fsync(::fileno(file)) != 0) done = false;
        if (std::fclose(file) != 0) done = false;
    }
    if (done && ::rename(temp.c_str(), target.c_str()) == 0) {
        SyncFolder(folder);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

}  // namespace vardex::platform
