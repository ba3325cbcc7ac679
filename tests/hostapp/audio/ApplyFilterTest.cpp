// ApplyFilterToFile on containers SciPy cannot write: FLAC, AIFF, 8-bit WAV; format kept, values rounded and clipped.
#include "hostapp/audio/ApplyFilter.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Each test gets a scratch directory named after the process id and the test, so test processes
// running side by side do not share files. TearDown deletes it with whatever the test left there,
// so nothing outside dir needs cleaning up.
class ApplyFilter : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vardex-apply-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

// Integer samples of `bits` as libsndfile's left-aligned ints.
void WriteFile(const std::string& path, int format, int channels, const std::vector<int32_t>& samples) {
    // For writing, libsndfile takes rate, channels and format from info, so all three are set
    // before sf_open.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // sf_writef_int counts frames, not single values: 9003 interleaved samples of 3 channels are
    // 3001 frames.
    sf_writef_int(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    // Closing completes the header and the encoder's last block, so it must come before anything
    // reads the file.
    sf_close(file);
}

// Returns the interleaved samples as left-aligned ints and leaves the file's properties in info. A
// file that cannot be opened gives an empty vector, which the caller's size check then turns into
// a failure.
std::vector<int32_t> ReadFile(const std::string& path, SF_INFO& info) {
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<int32_t> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_int(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

// Each case filters random samples and compares the output file, sample by sample, with a direct
// convolution done in the format's own integer steps.
TEST_F(ApplyFilter, KeepsContainerAndSampleFormatAndRoundsAndClips) {
    // Gain up to 1.5: loud input clips. No exact half steps, which the FFT's rounding could tip either way.
    const std::vector<double> h{0.5123456789, 0.7314159265, -0.2718281828};
    const struct {
        const char* name;
        int format;
        int bits;
        int channels;
    } cases[] = {
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24, 2},
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16, 1},
        {"in8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8, 3},
    };
    for (const auto& c : cases) {
        // The generator starts afresh for each case, so one format's input does not depend on the
        // cases before it.
        std::mt19937 engine(5);
        // Half the number of steps: 16 bits give 32768 and so samples from -32768 to 32767.
        const int64_t levels = int64_t{1} << (c.bits - 1);
        std::uniform_int_distribution<int64_t> level(-levels, levels - 1);
        const size_t frames = 3001;
        std::vector<int32_t> samples(frames * static_cast<size_t>(c.channels));
        // The sample moves to the top bits of the int32_t. With 8 bits the shift is 24, and -128
        // becomes the most negative int32_t.
        for (int32_t& s : samples) s = static_cast<int32_t>(level(engine) << (32 - c.bits));
        WriteFile(Path(c.name), c.format, c.channels, samples);

        const std::string out = Path(std::string("out-") + c.name);
        const ApplyReport report = ApplyFilterToFile(Path(c.name), out, h);
        SF_INFO info;
        const std::vector<int32_t> filtered = ReadFile(out, info);
        EXPECT_EQ(info.format, c.format) << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
        EXPECT_EQ(info.samplerate, 44100) << c.name;
        ASSERT_EQ(filtered.size(), samples.size()) << c.name;
        EXPECT_EQ(report.frames, static_cast<int64_t>(frames));

        int64_t clipped = 0;
        for (size_t n = 0; n < frames; ++n) {
            for (int ch = 0; ch < c.channels; ++ch) {
                double exact = 0;
                // Input before the first frame counts as silence: frame 0 uses h[0] alone, and
                // from frame 2 on all three taps take part.
                for (size_t k = 0; k < h.size() && k <= n; ++k) {
                    // Channels are filtered separately, so the index steps back by whole frames.
                    // The right shift undoes the left alignment, which makes exact a number of the
                    // format's steps.
                    exact += h[k] * (samples[(n - k) * c.channels + ch] >> (32 - c.bits));
                }
                const double rounded = std::nearbyint(exact);
                // Rounding comes before clipping, and the order decides the count: with 8 bits,
                // 127.4 rounds to 127 and is not clipped, while 127.6 rounds to 128 and is.
                const double kept = std::clamp(rounded, -static_cast<double>(levels), static_cast<double>(levels - 1));
                clipped += kept != rounded;
                EXPECT_EQ(filtered[n * c.channels + ch] >> (32 - c.bits), kept) << c.name << " frame " << n;
            }
        }
        // Makes sure the input was loud enough; otherwise the next comparison could pass with zero
        // on both sides.
        EXPECT_GT(clipped, 0) << c.name;
        EXPECT_EQ(report.clipped, clipped) << c.name;
    }
}

// Two failures are tried: an input that is not audio, with an output that already exists, and an
// output in a directory that does not exist.
TEST_F(ApplyFilter, AFailureLeavesTheOutputAsItWas) {
    std::ofstream(Path("notes.txt")) << "not audio";
    std::ofstream(Path("out.wav")) << "mine";
    const std::vector<double> h{1.0};
    EXPECT_THROW(ApplyFilterToFile(Path("notes.txt"), Path("out.wav"), h), AudioError);
    WriteFile(Path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, std::vector<int32_t>(10, 1 << 16));
    EXPECT_THROW(ApplyFilterToFile(Path("in.wav"), Path("missing/out.wav"), h), AudioError);
    std::stringstream kept;
    kept << std::ifstream(Path("out.wav")).rdbuf();
    EXPECT_EQ(kept.str(), "mine");
    // Neither failure may leave a file whose name begins with a dot in the directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// A FLAC stream of no frames: "fLaC" and a last STREAMINFO block (48 kHz, 2 channels, 16 bits, length unknown).
std::string EmptyFlac() {
    std::string bytes = "fLaC";
    const unsigned char header[] = {0x80, 0, 0, 34,                                // last block, STREAMINFO, 34 bytes
                                    0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0,     // block sizes 4096, frame sizes unknown
                                    0x0B, 0xB8, 0x02, 0xF0, 0, 0, 0, 0};          // 48000 Hz, 2 - 1, 16 - 1, 0 samples
    // The length is passed explicitly because the array contains zero bytes, at which a plain C
    // string would end. These 22 bytes are the block's 4-byte header and 18 of its 34 bytes; the
    // 16 appended below complete it.
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    bytes.append(16, '\0');  // no MD5 signature
    return bytes;
}

TEST_F(ApplyFilter, AnEmptyFlacStreamGivesAnEmptyFlacStream) {
    std::ofstream(Path("empty.flac"), std::ios::binary) << EmptyFlac();
    const std::vector<double> h{0.25, 0.5, 0.25};
    const ApplyReport report = ApplyFilterToFile(Path("empty.flac"), Path("out.flac"), h);
    EXPECT_EQ(report.frames, 0);
    EXPECT_EQ(report.input.frames, -1);  // its length unknown: no progress to show
    SF_INFO info{};
    SNDFILE* file = sf_open(Path("out.flac").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << "not a sound file: " << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    // Room for one frame of two channels, since sf_readf_int counts in frames.
    int32_t sample[2];
    EXPECT_EQ(sf_readf_int(file, sample, 1), 0);
    sf_close(file);
}

}  // namespace
