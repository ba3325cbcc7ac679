// AtomicFileWriter and WriteFileAtomically: direct writes into devices and FIFOs; O_TMPFILE (or
// mkstemp), fsync, link, rename and folder fsync for regular files; killed writers' leftovers removed.
#include "hostapp/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

namespace {

constexpr int kMaxLinks = 40;

std::string Failure(const std::string& path, const std::string& why) { return "cannot write " + path + ": " + why; }
std::string Failure(const std::string& path, int error) { return Failure(path, std::strerror(error ? error : EIO)); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Follows symbolic links to the name they end at; links into /proc (/dev/stdout,
// /dev/fd/N) end where they are, for their targets are open descriptors.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), text.data(), text.size() - 1);
        if (n <= 0) return current;
        const std::string next(text.data(), static_cast<size_t>(n));
        if (next.rfind("/proc/", 0) == 0) return current;
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;
}

// Into a device, a FIFO or a descriptor: opened without creating or truncating, never replaced.
int OpenInto(const std::string& path, const struct stat& info, std::string& error) {
    const bool fifo = S_ISFIFO(info.st_mode);
    // A regular file reached this way was opened by the shell: add to what it holds.
    const int flags = fifo ? O_NONBLOCK : S_ISREG(info.st_mode) ? O_APPEND : 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
    if (fd < 0) {
        error = errno == ENXIO && fifo ? Failure(path, "no program reads the FIFO") : Failure(path, errno);
        return -1;
    }
    if (fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The permission bits a new file gets from the umask, read from /proc: setting
// the umask to read it would race with the program's other threads.
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 12; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
    return suffix;
}

// Removes temporary files of this target whose writers are gone: regular
// files (links are left alone) whose lock can be taken.
void RemoveStaleTemporaries(int folder, const std::string& prefix) {
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 12 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev) {
            ::unlinkat(folder, name.c_str(), 0);
        }
        ::close(fd);
    }
}

// A new file in the folder, locked: without a name when the file system allows it.
int NewTemporary(int folder, const std::string& prefix, std::string& name) {
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        name.clear();
    } else {
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            name = prefix + RandomSuffix();
            fd = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) return -1;
        }
    }
    if (fd >= 0) ::flock(fd, LOCK_EX);
    return fd;
}

// Gives the nameless file a temporary name (a new one on a clash).
bool LinkTemporary(int fd, int folder, const std::string& prefix, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = prefix + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path) {
    if (path.empty()) {
        m_error = "cannot write a file without a name";
        return;
    }
    const std::string target = FollowLinks(path);
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        struct stat link {};
        const bool descriptorLink = ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        if (S_ISDIR(info.st_mode)) {
            m_error = Failure(path, "it is a folder");
        } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || (S_ISREG(info.st_mode) && descriptorLink)) {
            // A device, a FIFO, or a regular file behind a descriptor's link (/dev/stdout redirected to a file).
            m_fd = OpenInto(target, info, m_error);
        } else if (!S_ISREG(info.st_mode)) {
            m_error = Failure(path, "it is not a regular file");
        } else {
            m_target = target;
        }
        if (m_target.empty()) return;
    } else if (errno != ENOENT) {
        m_error = Failure(path, errno);
        return;
    } else {
        m_target = target;
    }
    const std::string prefix = TemporaryNamePrefix(NameOf(m_target));
    if (NameOf(m_target).empty()) {
        m_error = Failure(path, "not a file name");
        return;
    }
    m_folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        m_error = Failure(path, errno);
        return;
    }
    RemoveStaleTemporaries(m_folder, prefix);
    m_fd = NewTemporary(m_folder, prefix, m_temporary);
    if (m_fd < 0) m_error = Failure(path, errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!m_temporary.empty() && !m_committed) ::unlinkat(m_folder, m_temporary.c_str(), 0);
    if (m_fd >= 0) ::close(m_fd);  // the lock goes with it, after the name is gone
    if (m_folder >= 0) ::close(m_folder);
}

std::string AtomicFileWriter::Commit() {
    if (m_fd < 0) return m_error.empty() ? Failure(m_path, "already committed") : m_error;
    const int fd = m_fd;
    m_fd = -1;
    if (m_target.empty()) {
        // Written into a device or FIFO: nothing to rename.
        return ::close(fd) == 0 ? std::string() : Failure(m_path, errno);
    }
    struct stat old {};
    const mode_t mode = ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    const std::string prefix = TemporaryNamePrefix(NameOf(m_target));
    bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = errno;
    if (ok && m_temporary.empty()) {
        ok = LinkTemporary(fd, m_folder, prefix, m_temporary);
        error = errno;
    }
    if (ok) {
        ok = ::renameat(m_folder, m_temporary.c_str(), m_folder, NameOf(m_target).c_str()) == 0;
        error = errno;
    }
    if (ok) {
        m_committed = true;
        ::fsync(m_folder);
    } else if (!m_temporary.empty()) {
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
        m_temporary.clear();
    }
    ::close(fd);
    return ok ? std::string() : Failure(m_path, error);
}

std::string TemporaryNamePrefix(std::string_view fileName) {
    // Appended piece by piece: GCC's -O3 misreads the concatenation of a one-character literal as an overlap.
    std::string prefix(1, '.');
    prefix.append(fileName);
    prefix.append(".vardex-");
    return prefix;
}

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    AtomicFileWriter file(path);
    if (file.Descriptor() < 0) return file.Error();
    if (!WriteAll(file.Descriptor(), contents)) return Failure(path, errno);
    return file.Commit();
}
