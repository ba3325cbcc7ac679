// AtomicFileWriter and WriteFileAtomically: temporary file, fsync, rename.
#include "hostapp/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path) {
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (dir / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = mkstemp(name.data());
    if (m_fd < 0) {
        m_error = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    m_temporary = name.data();
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_fd >= 0) close(m_fd);
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

std::string AtomicFileWriter::Commit() {
    if (m_fd < 0) return m_error.empty() ? "cannot write " + m_path + ": already committed" : m_error;
    const bool synced = fsync(m_fd) == 0;
    const int syncErrno = errno;
    // Keep the mode of the file that is replaced; a new file gets rw-r--r--.
    struct stat existing {};
    fchmod(m_fd, stat(m_path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    close(m_fd);
    m_fd = -1;
    if (!synced || std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int err = synced ? errno : syncErrno;
        return "cannot write " + m_path + ": " + std::strerror(err ? err : EIO);
    }
    m_temporary.clear();
    return {};
}

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    AtomicFileWriter file(path);
    if (file.Descriptor() < 0) return file.Error();
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(file.Descriptor(), contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "cannot write " + path + ": " + std::strerror(n < 0 ? errno : EIO);
        written += static_cast<size_t>(n);
    }
    return file.Commit();
}
