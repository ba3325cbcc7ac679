// PackRuns: the groups it writes for a few pixels, and a picture's bytes back from its groups
// through a reader written from the format alone (as the page reads them). PackOpaqueRuns: the
// groups of PackRuns for the bytes PackPixels makes of the same words.
#include "hostapp/serve/PictureRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

std::string Unpack(const std::string& packed, size_t channels) {
    std::string out;
    for (size_t at = 0; at < packed.size();) {
        const int lead = static_cast<unsigned char>(packed[at++]);
        if (lead < 128) {
            out += packed.substr(at, (static_cast<size_t>(lead) + 1) * channels);
            at += (static_cast<size_t>(lead) + 1) * channels;
        } else {
            for (int k = 0; k < lead - 126; ++k) out += packed.substr(at, channels);
            at += channels;
        }
    }
    return out;
}

TEST(PackRuns, WritesTheGroupsOfAFewPixels) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t channels;
        std::string packed;
    };
    const Case cases[] = {
        {"nothing", "", 1, ""},
        {"no channels", Bytes({1, 2}), 0, ""},
        {"one pixel", Bytes({7}), 1, Bytes({0, 7})},
        {"a run of two stays literal", Bytes({5, 5}), 1, Bytes({1, 5, 5})},
        {"a run of three", Bytes({5, 5, 5}), 1, Bytes({129, 5})},
        {"literals, a run, literals", Bytes({1, 2, 9, 9, 9, 9, 3}), 1, Bytes({1, 1, 2, 130, 9, 0, 3})},
        // Equal bytes within a pixel are no run; equal pixels are.
        {"RGB pixels", Bytes({4, 4, 4, 1, 2, 3, 1, 2, 3, 1, 2, 3}), 3, Bytes({0, 4, 4, 4, 129, 1, 2, 3})},
        {"a pixel that differs in its last byte", Bytes({1, 2, 3, 1, 2, 3, 1, 2, 4}), 3,
         Bytes({2, 1, 2, 3, 1, 2, 3, 1, 2, 4})},
        {"an incomplete last pixel is dropped", Bytes({1, 2, 3, 4, 5}), 4, Bytes({0, 1, 2, 3, 4})},
        {"two-byte pixels", Bytes({1, 2, 1, 2, 1, 2, 2, 1}), 2, Bytes({129, 1, 2, 0, 2, 1})},
    };
    for (const Case& c : cases) EXPECT_EQ(PackRuns(c.bytes, c.channels), c.packed) << c.what;
}

TEST(PackRuns, SplitsLongRunsAndLongStretches) {
    // 300 equal pixels: runs of 129, 129 and 42; 300 different ones: stretches of 128, 128 and 44.
    EXPECT_EQ(PackRuns(std::string(300, 'x'), 1), Bytes({255, 'x', 255, 'x', 168, 'x'}));
    std::string ramp;
    for (int i = 0; i < 300; ++i) ramp += static_cast<char>(i);
    const std::string packed = PackRuns(ramp, 1);
    ASSERT_EQ(packed.size(), 303u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 127);
    EXPECT_EQ(static_cast<unsigned char>(packed[129]), 127);
    EXPECT_EQ(static_cast<unsigned char>(packed[258]), 43);
    EXPECT_EQ(Unpack(packed, 1), ramp);
}

// Pictures of flat areas, lines and noise, in one, three and four channels.
TEST(PackRuns, GivesThePictureBackThroughTheReader) {
    std::mt19937 random(16);
    for (size_t channels : {1u, 3u, 4u}) {
        const size_t width = 37;
        const size_t height = 23;
        std::string picture(width * height * channels, static_cast<char>(130));
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width * channels; ++x) {
                char& byte = picture[y * width * channels + x];
                if (x / channels == 9) byte = static_cast<char>(145);                 // a grid line
                if (y == 5) byte = static_cast<char>(55);                             // a frame line
                if (x / channels > 20 && y > 12) byte = static_cast<char>(random());  // noise
            }
        }
        const std::string packed = PackRuns(picture, channels);
        EXPECT_EQ(Unpack(packed, channels), picture) << channels << " channels";
        EXPECT_LT(packed.size(), picture.size() / 2) << channels << " channels";
    }
}

// Runs of two and three at every place in pictures of 2 to 26 words (a run of three is found
// among eight starts at a time while their words are there, then one by one up to the end).
TEST(PackOpaqueRuns, FindsRunsAtEveryPlace) {
    const auto grey = [](uint32_t v) { return 0xFF000000u | v * 0x010101u; };
    for (size_t n = 2; n <= 26; ++n) {
        for (size_t length : {2u, 3u}) {
            for (size_t start = 0; start + length <= n; ++start) {
                std::vector<uint32_t> words(n);
                for (size_t i = 0; i < n; ++i) words[i] = grey(static_cast<uint32_t>(i + 1));
                for (size_t i = start; i < start + length; ++i) words[i] = grey(200);
                const vardex::gfx::PackedPixels bytes = vardex::gfx::PackPixels(words.data(), static_cast<int>(n), 1, static_cast<int>(n) * 4);
                ASSERT_EQ(bytes.channels, 1);
                EXPECT_EQ(PackOpaqueRuns(words, 1), PackRuns(bytes.bytes, 1)) << n << " words, a run of " << length << " at " << start;
            }
        }
    }
}

// The channels of PixelChannels and the groups of PackOpaqueRuns in them, whether the pixel that
// decides the channels stands alone among literals, leads a run or leads the last group.
TEST(PackOpaquePicture, TakesTheChannelsAndGroupsOfTheTwoPasses) {
    const auto grey = [](uint32_t v) { return 0xFF000000u | v * 0x010101u; };
    const uint32_t colour = 0xFF102030u;
    const uint32_t seeThrough = 0x80404040u;
    const uint32_t redLikeBlue = 0xFF070007u;  // only green differs
    std::vector<uint32_t> base;
    for (uint32_t i = 0; i < 40; ++i) base.insert(base.end(), i % 5 + 1, grey(i * 6));
    struct Case {
        const char* what;
        size_t at;  // where `pixel` goes (SIZE_MAX: nowhere)
        size_t length;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"grey", SIZE_MAX, 0, 0},
        {"a colour among literals", 1, 1, colour},
        {"a colour leading a run", 30, 9, colour},
        {"a colour leading the last run", base.size() - 4, 4, colour},
        {"green apart from red and blue", 50, 1, redLikeBlue},
        {"a colour and one not opaque", 3, 1, colour},
        {"one not opaque among literals", 7, 1, seeThrough},
        {"one not opaque leading a run", 60, 5, seeThrough},
        {"one not opaque at the end", base.size() - 1, 1, seeThrough},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> words = base;
        if (c.at != SIZE_MAX) std::fill_n(words.begin() + static_cast<ptrdiff_t>(c.at), c.length, c.pixel);
        if (std::string(c.what) == "a colour and one not opaque") words[90] = seeThrough;
        const int width = static_cast<int>(words.size());
        const int channels = vardex::gfx::PixelChannels(words.data(), width, 1, width * 4);
        const PictureRuns picture = PackOpaquePicture(words);
        EXPECT_EQ(picture.channels, static_cast<size_t>(channels)) << c.what;
        EXPECT_EQ(picture.groups, channels == 4 ? "" : PackOpaqueRuns(words, static_cast<size_t>(channels))) << c.what;
    }
    EXPECT_EQ(PackOpaquePicture({}).channels, 0u);
}

// Grey and coloured pictures with runs of every length around the group limits (1 to 3, 128 to 130,
// 257 to 259), single odd pixels, and noise; words that differ only where the channels do not look
// (grey: red and green with blue) never meet, as PixelChannels would not take such a picture as grey.
TEST(PackOpaqueRuns, GivesTheGroupsOfThePixelsBytes) {
    std::mt19937 random(17);
    const auto grey = [](uint32_t v) { return 0xFF000000u | v * 0x010101u; };
    const auto colour = [](uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; };
    for (const bool coloured : {false, true}) {
        std::vector<uint32_t> words;
        const auto pixel = [&](uint32_t i) {
            return coloured ? colour(i & 0xFF, (i * 7) & 0xFF, (i * 13) & 0xFF) : grey(i & 0xFF);
        };
        uint32_t next = 1;
        for (size_t length : {1, 2, 3, 4, 127, 128, 129, 130, 131, 257, 258, 259, 1, 1, 2, 300}) {
            words.insert(words.end(), length, pixel(next++));
        }
        for (int i = 0; i < 1000; ++i) words.push_back(pixel(random() % 3));  // short runs and literals
        for (int i = 0; i < 300; ++i) words.push_back(pixel(static_cast<uint32_t>(random())));
        if (coloured) words.push_back(colour(1, 2, 3));  // red, green and blue apart in one pixel
        const int width = 61;
        words.resize((words.size() + width - 1) / width * width, pixel(0));
        const int height = static_cast<int>(words.size()) / width;
        const vardex::gfx::PackedPixels packed = vardex::gfx::PackPixels(words.data(), width, height, width * 4);
        const size_t channels = coloured ? 3 : 1;
        ASSERT_EQ(static_cast<size_t>(packed.channels), channels);
        ASSERT_EQ(vardex::gfx::PixelChannels(words.data(), width, height, width * 4), packed.channels);
        EXPECT_EQ(PackOpaqueRuns(words, channels), PackRuns(packed.bytes, channels)) << channels << " channels";
    }
    EXPECT_EQ(PackOpaqueRuns(std::vector<uint32_t>(10, 0xFF000000u), 4), "");
    EXPECT_EQ(PackOpaqueRuns({}, 1), "");
}

}  // namespace
