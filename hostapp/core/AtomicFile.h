// Files written without ever losing or replacing another one: whole contents, or streamed.
#pragma once

#include <string>
#include <string_view>

// How a file the user named is written (AtomicFileWriter, WriteFileAtomically):
// - A regular file (or none) is replaced in one rename: the new file is made
//   beside it without a name (O_TMPFILE; mkstemp where the file system has
//   none), written, synced, given the old file's permissions, linked under an
//   unpredictable temporary name, renamed into place, and the folder synced.
//   A symbolic link is followed to the file it names, and the link stays.
// - A device or FIFO that exists at path (/dev/stdout, a pipe) is written into
//   directly and never replaced; a FIFO without a reader is refused.
// - A folder or any other kind of file is refused.
// - Temporary files that an earlier write of the same file left behind when
//   its process was killed are removed first. Each is locked by its writer
//   while it has a name, so one still being written is never taken.

// Returns an empty string on success, else one line saying what failed; the
// file at path is then as it was.
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

// A file written in place of path, as above. Destroyed without a successful
// Commit, it leaves no temporary file and path stays as it was (what went into
// a device or FIFO has gone).
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The descriptor to write to (the new file's, or the device's), or -1 when
    // it could not be had (see Error).
    int Descriptor() const { return m_fd; }
    // Empty, or one line on why there is nothing to write to.
    const std::string& Error() const { return m_error; }
    // Returns "" once path holds what was written, else one line on what failed. Once only.
    std::string Commit();

private:
    std::string m_path;    // as the caller named it, for messages
    std::string m_target;  // the regular file to replace (links followed); empty when writing into a device
    std::string m_temporary;  // the new file's name beside it, once it has one
    std::string m_error;
    int m_folder = -1;
    int m_fd = -1;
    bool m_committed = false;
};

// The prefix of the temporary names for a target named `fileName`: "." fileName ".vardex-".
std::string TemporaryNamePrefix(std::string_view fileName);
