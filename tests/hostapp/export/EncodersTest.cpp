// The encoders' edges: refused coefficients, C literals and names, the NumPy header's alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "hostapp/export/Encoders.h"
#include "hostapp/export/ExportFormat.h"

namespace {

// Fixed values, the time included, so that the encoded text is the same on every run.
ExportMetadata Metadata() {
    ExportMetadata metadata;
    metadata.type = "Low Pass";
    metadata.edges = {{"f1", 1000}, {"f2", 2000}};
    metadata.aPass = 0.1;
    metadata.aStop = 80;
    metadata.fs = 48000;
    metadata.version = "test";
    metadata.time = "2026-12-31T00:00:00Z";
    return metadata;
}

TEST(Encoders, EveryFormatRefusesNonFiniteOrNoCoefficients) {
    const std::vector<std::vector<double>> bad = {
        {}, {0.5, std::nan("")}, {std::numeric_limits<double>::infinity()}, {-std::numeric_limits<double>::infinity(), 0}};
    for (const char* name : {"csv", "json", "npy", "mat", "h", "wav", "txt"}) {
        ExportRequest request;
        request.format = *ExportFormatNamed(name);
        request.path = "fir.out";
        for (const auto& taps : bad) EXPECT_THROW(EncodeExport(request, taps, Metadata()), ExportError) << name;
        // The same request with good taps must succeed, which shows that the refusals above come
        // from the coefficients.
        const std::vector<double> good{0.25, 0.5, 0.25};
        EXPECT_FALSE(EncodeExport(request, good, Metadata()).empty()) << name;
    }
    EXPECT_FALSE(ExportFormatNamed("xlsx"));
}

TEST(Encoders, CHeaderLiteralsReadBackAsTheirTypes) {
    const std::vector<double> taps{1.0, -0.0, 0.0, -1.0, 0.1};
    // The name is no C identifier: the leading digit gets an underscore in front, and the space
    // and the hyphen become underscores. Macros use the upper-case form.
    const std::string header = EncodeCHeader(taps, Metadata(), "2 band-filter", SampleFormat::Q31);
    EXPECT_NE(header.find("#define _2_BAND_FILTER_LENGTH 5\n"), std::string::npos) << header;
    EXPECT_NE(header.find("static const double _2_band_filter_double[_2_BAND_FILTER_LENGTH] = {\n"
                          "    1.0, -0.0, 0.0, -1.0,\n    0.1,\n};"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("    1.0f, -0.0f, 0.0f, -1.0f,\n    0.1f,\n};"), std::string::npos) << header;
    // -1 is the most negative int32_t, which has no plain literal of that type; 1 saturates.
    EXPECT_NE(header.find("static const int32_t _2_band_filter_q31[_2_BAND_FILTER_LENGTH] = {\n"
                          "    2147483647, 0, 0, INT32_MIN,\n    214748365,\n};"),
              std::string::npos)
        << header;
    // Only the tap 1.0 counts as saturated. -1.0 fits exactly, and 0.1 * 2^31 = 214748364.8 rounds
    // to 214748365, far inside the range.
    EXPECT_NE(header.find("1 saturated"), std::string::npos);
    EXPECT_NE(header.find("#include <stdint.h>"), std::string::npos);
    const std::string q15 = EncodeCHeader(taps, Metadata(), "fir", SampleFormat::Q15);
    EXPECT_NE(q15.find("static const int16_t fir_q15[FIR_LENGTH]"), std::string::npos);
    // Without a fixed-point format the header uses no integer types and leaves the include out.
    EXPECT_EQ(EncodeCHeader(taps, Metadata(), "fir", std::nullopt).find("stdint"), std::string::npos);
}

TEST(Encoders, MetadataCannotCloseTheHeaderComment) {
    ExportMetadata metadata = Metadata();
    metadata.type = "odd */ name";
    const std::string header = EncodeCHeader(std::vector<double>{1.0}, metadata, "fir", std::nullopt);
    // The first comment end in the text must be the header's own. The search finds the space
    // before it, hence the + 1; if it found nothing, the sum would wrap to 0 and the comparison
    // would still fail.
    EXPECT_EQ(header.find("*/"), header.find(" */\n#ifndef") + 1);
}

TEST(Encoders, NumPyHeaderEndsOnA64ByteBoundary) {
    // The counts have one and eight digits, so the shape text changes length and the padding has
    // to follow.
    for (const size_t count : {1, 9, 10000000}) {
        const std::vector<double> taps(count, -0.5);
        const std::string bytes = EncodeNpy(taps);
        // The header length is a little-endian 16-bit number after the magic string and the
        // version. The casts keep bytes above 127 from turning negative before they are combined.
        const size_t headerLength = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        // Ten bytes come before the header, so a length of 118, for example, would put the data at
        // byte 128.
        EXPECT_EQ((10 + headerLength) % 64, 0u) << count;
        EXPECT_EQ(bytes[10 + headerLength - 1], '\n') << count;
        EXPECT_NE(bytes.find("'shape': (" + std::to_string(count) + ",)"), std::string::npos) << count;
        ASSERT_EQ(bytes.size(), 10 + headerLength + 8 * count);
        // The explicit length 8 keeps the zero bytes in the expected string.
        EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\0\0\0\0\0\0\xe0\xbf", 8));  // -0.5, little-endian
    }
}

}  // namespace
