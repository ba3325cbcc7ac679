// WriteFileAtomically: temporary file, fsync, rename.
#include "hostapp/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (dir / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const int writeErrno = errno;
    const bool ok = written == contents.size() && fsync(fd) == 0;
    // Keep the mode of the file that is replaced; a new file gets rw-r--r--.
    struct stat existing {};
    fchmod(fd, stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    close(fd);
    if (!ok || std::rename(name.data(), path.c_str()) != 0) {
        const int err = ok ? errno : writeErrno;
        unlink(name.data());
        return "cannot write " + path + ": " + std::strerror(err ? err : EIO);
    }
    return {};
}
