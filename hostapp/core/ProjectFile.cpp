// ProjectFile: encode, decode, save and load vardex-host projects.
#include "hostapp/core/ProjectFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "hostapp/core/AtomicFile.h"
#include "hostapp/core/HostOptions.h"

namespace {

constexpr char kMagic[8] = {'V', 'D', 'X', 'P', 'R', 'O', 'J', '\n'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxInstances = 256;
constexpr uint32_t kMaxSettingsBytes = 1 << 20;

// Table-driven CRC-32 in the reflected form zlib uses: the register starts at all ones and is
// inverted at the end. The table is built on the first call, and its static initialisation is
// thread-safe.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Least significant byte first, whatever the machine's byte order: 0x12345678 is stored as 78 56
// 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bounded cursor over the fields between the magic and `end`. It keeps a reference, so the bytes
// must outlive it, and `end` must not lie before the magic's end. Since m_pos never passes m_end,
// the unsigned subtractions cannot wrap, and a failed read leaves the position where it was.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, size_t end) : m_bytes(bytes), m_end(end) {}
    bool U32(uint32_t& v) {
        if (m_end - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_bytes[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out, size_t n) {
        // Compares with what is left rather than testing m_pos + n, which could overflow for a
        // huge n.
        if (m_end - m_pos < n) return false;
        out.assign(m_bytes.begin() + static_cast<long>(m_pos), m_bytes.begin() + static_cast<long>(m_pos + n));
        m_pos += n;
        return true;
    }
    bool AtEnd() const { return m_pos == m_end; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_end;
    size_t m_pos = sizeof kMagic;
};

}  // namespace

// Layout: magic, version, instance count, then for each instance flags, count, capacity, settings
// size and the settings bytes, and a checksum last. DecodeProject reads the same order, so a
// change here needs one there and a new kVersion.
std::vector<uint8_t> EncodeProject(const Project& project) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(project.instances.size()));
    for (const ProjectInstance& instance : project.instances) {
        PutU32(out, instance.outputFormat.flags);
        PutU32(out, static_cast<uint32_t>(instance.outputFormat.count));
        PutU32(out, static_cast<uint32_t>(instance.outputFormat.capacity));
        PutU32(out, static_cast<uint32_t>(instance.settings.size()));
        out.insert(out.end(), instance.settings.begin(), instance.settings.end());
    }
    // The checksum is computed before PutU32 appends it, so it covers everything ahead of it,
    // magic included.
    PutU32(out, Crc32(out.data(), out.size()));
    return out;
}

std::optional<Project> DecodeProject(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() > kMaxProjectBytes) {
        error = "not a vardex-host project (too large)";
        return std::nullopt;
    }
    // The shortest project has 20 bytes: 8 of magic, then version, instance count and checksum.
    // This check also keeps the subtraction for `body` from wrapping.
    if (bytes.size() < sizeof kMagic + 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a vardex-host project";
        return std::nullopt;
    }
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[body + static_cast<size_t>(i)]) << (8 * i);
    if (stored != Crc32(bytes.data(), body)) {
        error = "damaged project (checksum mismatch)";
        return std::nullopt;
    }
    Reader reader(bytes, body);
    uint32_t version = 0, count = 0;
    if (!reader.U32(version) || version != kVersion) {
        error = "unsupported project version";
        return std::nullopt;
    }
    if (!reader.U32(count) || count > kMaxInstances) {
        error = "damaged project (instance count)";
        return std::nullopt;
    }
    Project project;
    for (uint32_t i = 0; i < count; ++i) {
        ProjectInstance instance;
        uint32_t flags = 0, pinCount = 0, capacity = 0, size = 0;
        // The order of these tests matters: `size` is checked against its limit before Bytes
        // allocates and copies that much.
        if (!reader.U32(flags) || !reader.U32(pinCount) || !reader.U32(capacity) || !reader.U32(size) ||
            size > kMaxSettingsBytes || !reader.Bytes(instance.settings, size)) {
            error = "damaged project (truncated instance record)";
            return std::nullopt;
        }
        // Stored values of 0x80000000 and above turn negative here, 0xFFFFFFFF becoming -1, and
        // the next test refuses them. A count above the capacity passes, as OutputPin clamps it.
        instance.outputFormat = {flags, static_cast<int32_t>(pinCount), static_cast<int32_t>(capacity)};
        if (instance.outputFormat.count < 0 || instance.outputFormat.capacity < 0 ||
            instance.outputFormat.capacity > OutputPin::kMaxCapacity) {
            error = "damaged project (pin format out of range)";
            return std::nullopt;
        }
        project.instances.push_back(std::move(instance));
    }
    if (!reader.AtEnd()) {
        error = "damaged project (trailing bytes)";
        return std::nullopt;
    }
    return project;
}

void SaveProjectFile(const std::string& path, const Project& project) {
    const std::vector<uint8_t> bytes = EncodeProject(project);
    const std::string failure =
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!failure.empty()) throw CommandError{failure, 1};
}

Project LoadProjectFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw CommandError{"cannot read project " + path + ": " + std::strerror(errno), 1};
    // One byte past the limit tells a file that is too long, whatever kind of file it is.
    std::vector<uint8_t> bytes;
    int error = 0;
    for (;;) {
        // Reads at most 64 KiB at a time. The chunk reaches 0 once kMaxProjectBytes + 1 bytes are
        // held, which ends the loop and lets DecodeProject refuse the file as too large.
        const size_t chunk = std::min<size_t>(kMaxProjectBytes + 1 - bytes.size(), 1u << 16);
        if (chunk == 0) break;
        const size_t at = bytes.size();
        bytes.resize(at + chunk);
        const ssize_t n = ::read(fd, bytes.data() + at, chunk);
        // An interrupted read delivered nothing, so the space just added is dropped before trying
        // again.
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        // Saved at once, because close may overwrite errno.
        if (n < 0) error = errno;
        if (n <= 0) break;
    }
    ::close(fd);
    // Reported before decoding, so a read that broke off is not mistaken for a damaged project.
    if (error != 0) throw CommandError{"cannot read project " + path + ": " + std::strerror(error), 1};
    std::string failure;
    std::optional<Project> project = DecodeProject(bytes, failure);
    if (!project) throw CommandError{failure + ": " + path, 1};
    return std::move(*project);
}

// Returns nothing when the settings are too short, the IR box is clear or the path is empty.
std::optional<std::string> ImpulseResponseFileOf(const std::vector<uint8_t>& settings) {
    // Bypass, six doubles, type, capacity, three flags, the host-Fs box; then
    // the effect's own rate when that box is clear; the IR box, the path's
    // length and its 1024-byte block.
    constexpr size_t kHostFsBox = 4 + 6 * 8 + 4 + 4 + 3;
    // Reads byte by byte because the offsets need not be aligned, the first being 63. It checks no
    // bounds, so each size test must come before the reads it covers.
    const auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(settings[at + i]) << (8 * i);
        return v;
    };
    if (settings.size() < kHostFsBox + 4) return std::nullopt;
    // The 8-byte rate is present only when the host-Fs box is 0, so the IR box lies at 67 with
    // that box set and at 75 with it clear.
    const size_t irBox = kHostFsBox + 4 + (word(kHostFsBox) == 0 ? 8 : 0);
    if (settings.size() < irBox + 8 + 1024 || word(irBox) == 0) return std::nullopt;
    // A stored length above 1023 is cut, which keeps the copy inside the 1024-byte block.
    const size_t length = std::min<size_t>(word(irBox + 4), 1023);
    const auto* block = reinterpret_cast<const char*>(settings.data() + irBox + 8);
    std::string path(block, length);
    // Ends the path at its first NUL, in case the stored length reaches past it.
    path.resize(std::strlen(path.c_str()));
    if (path.empty()) return std::nullopt;
    return path;
}
