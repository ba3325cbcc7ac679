// Files written through a temporary one beside them and a rename: whole contents, or streamed.
#pragma once

#include <string>
#include <string_view>

// Returns an empty string on success, else one line saying what failed; the
// file at path is then as it was.
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

// A file written in place of path: an unpredictable temporary file beside it,
// which Commit fsyncs and renames onto path. Destroyed without a successful
// Commit, it removes the temporary file and path stays as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The temporary file's descriptor, or -1 when it could not be made (see Error).
    int Descriptor() const { return m_fd; }
    // Empty, or one line on why the temporary file could not be made.
    const std::string& Error() const { return m_error; }
    // Returns "" once path holds what was written, else one line on what failed.
    std::string Commit();

private:
    std::string m_path;
    std::string m_temporary;
    std::string m_error;
    int m_fd = -1;
};
