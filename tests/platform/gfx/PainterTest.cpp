// The graphics service drawn on and read back pixel by pixel: rectangles, one-pixel lines on
// pixel centres, polylines, text outlines, and PNG round trips.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Surface.h"

namespace vardex::gfx {
namespace {

constexpr Rgb kGrey{130, 130, 130};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPenGrey{55, 55, 55};

Surface GreySurface(int width, int height) {
  Surface surface(width, height);
  Painter(surface).FillRect({kGrey}, 0, 0, width, height);
  return surface;
}

Rgb ColourAt(const Surface& surface, int x, int y) { return FromArgb(surface.Pixels().At(x, y)); }

TEST(Surface, StartsTransparentAtItsSize) {
  const Surface surface(30, 20);
  const ImageView pixels = surface.Pixels();
  ASSERT_EQ(pixels.width, 30);
  ASSERT_EQ(pixels.height, 20);
  EXPECT_GE(pixels.strideBytes, 30 * 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(pixels.At(x, y), 0u);
}

TEST(Painter, FillRectCoversWholePixelsRightAndBottomExclusive) {
  Surface surface = GreySurface(20, 20);
  Painter(surface).FillRect({kWhite}, 3, 4, 7, 9);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 4 && y < 9;
      ASSERT_EQ(ColourAt(surface, x, y), inside ? kWhite : kGrey) << x << "," << y;
    }
  }
  EXPECT_EQ(surface.Pixels().At(0, 0), 0xFF828282u);  // opaque
}

TEST(Painter, OnePixelLinesLightTheColumnOrRowOfTheirCoordinate) {
  Surface surface = GreySurface(60, 60);
  {
    Painter painter(surface);
    painter.DrawLine({kPenGrey}, {29, 0}, {29, 50});
    painter.DrawLine({kWhite}, {35, 20}, {55, 20});
  }
  for (int y = 1; y < 50; ++y) {
    EXPECT_EQ(ColourAt(surface, 29, y), kPenGrey) << "row " << y;
    EXPECT_EQ(ColourAt(surface, 28, y), kGrey) << "row " << y;
    EXPECT_EQ(ColourAt(surface, 30, y), kGrey) << "row " << y;
  }
  EXPECT_EQ(ColourAt(surface, 29, 52), kGrey);
  for (int x = 36; x < 55; ++x) {
    EXPECT_EQ(ColourAt(surface, x, 20), kWhite) << "column " << x;
    EXPECT_EQ(ColourAt(surface, x, 19), kGrey) << "column " << x;
    EXPECT_EQ(ColourAt(surface, x, 21), kGrey) << "column " << x;
  }
  // The ends stop at the end pixels' centres, so those pixels are half covered.
  const Rgb end = ColourAt(surface, 55, 20);
  EXPECT_GT(end.red, kGrey.red);
  EXPECT_LT(end.red, kWhite.red);
}

TEST(Painter, SlantedLinesAreAntialiased) {
  Surface surface = GreySurface(40, 40);
  Painter(surface).DrawLine({kWhite}, {2, 3}, {37, 20});
  int blended = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Rgb c = ColourAt(surface, x, y);
      if (c.red > kGrey.red && c.red < kWhite.red) ++blended;
    }
  }
  EXPECT_GT(blended, 20);
}

TEST(Painter, PolylinePassesThroughEveryPointsPixel) {
  Surface surface = GreySurface(50, 50);
  const std::vector<Point> points{{5, 40}, {15, 10}, {25, 30}, {35, 12}, {45, 44}};
  Painter(surface).DrawPolyline({kWhite}, points);
  // Inner points are covered fully; the two ends stop at their pixels' centres.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    EXPECT_GT(ColourAt(surface, points[i].x, points[i].y).red, 200) << "point " << i;
  }
  EXPECT_GT(ColourAt(surface, points.front().x, points.front().y).red, 160);
  EXPECT_GT(ColourAt(surface, points.back().x, points.back().y).red, 160);
  EXPECT_EQ(ColourAt(surface, 40, 5), kGrey);
}

TEST(Painter, PolylineOfOnePointDrawsNothing) {
  Surface surface = GreySurface(10, 10);
  const std::vector<Point> one{{5, 5}};
  Painter(surface).DrawPolyline({kWhite}, one);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(ColourAt(surface, x, y), kGrey);
}

TEST(Painter, FarAwayCoordinatesAreCutOffWithoutHarm) {
  Surface surface = GreySurface(10, 10);
  {
    Painter painter(surface);
    painter.DrawLine({kWhite}, {-2000000000, 2000000000}, {2000000000, 2000000000});
    painter.DrawTextOutline({kWhite}, {"Arial", 8}, "12.5", {5, -2000000000});
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(ColourAt(surface, x, y), kGrey);
}

// The bounding box of the pixels brighter than the background.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

InkBox BrightInk(const Surface& surface) {
  InkBox box;
  const ImageView pixels = surface.Pixels();
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (FromArgb(pixels.At(x, y)).red <= kGrey.red + 20) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      ++box.count;
    }
  }
  return box;
}

TEST(Painter, TextOutlineIsCentredOnTheAnchorWithTheLineTopAtIt) {
  Surface surface = GreySurface(120, 60);
  const Font arial{"Arial", 8};
  Painter painter(surface);
  painter.DrawTextOutline({{240, 240, 240}}, arial, "20.0", {60, 20});
  const TextMetrics metrics = painter.MeasureText(arial, "20.0");
  const InkBox ink = BrightInk(surface);
  ASSERT_GT(ink.count, 10);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 60.0, 1.5);
  EXPECT_NEAR(ink.right - ink.left + 1, metrics.advance, 3.0);
  // Digits rise to about 0.72 em over the baseline, which lies an ascent below the anchor.
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.top, 23);
  EXPECT_NEAR(ink.bottom, 20 + metrics.ascent, 1.5);
}

TEST(Painter, ArialResolvesToAMetricCompatibleFace) {
  Surface surface(10, 10);
  Painter painter(surface);
  const TextMetrics arial = painter.MeasureText({"Arial", 8}, "21.8 kHz dB");
  const TextMetrics liberation = painter.MeasureText({"Liberation Sans", 8}, "21.8 kHz dB");
  EXPECT_GT(arial.advance, 30.0);
  EXPECT_DOUBLE_EQ(arial.advance, liberation.advance);
  EXPECT_DOUBLE_EQ(arial.ascent, liberation.ascent);
  EXPECT_NEAR(arial.ascent, 0.905 * 8, 0.1);
}

// "Arial" is drawn from the file the build found it in, without fontconfig at run time;
// "Liberation Sans" is still resolved through fontconfig. They are one face: every label the
// graph draws comes out the same to the bit either way.
TEST(Painter, ArialFromItsFileDrawsTheOutlinesFontconfigResolves) {
  const char* const texts[] = {"0.0", "-12.5", "-100.0", "21.8", "2.2", "13.1", "kHz", "dB", "-99.9", "7.6"};
  const auto draw = [&](const char* family) {
    Surface surface = GreySurface(160, 130);
    Painter painter(surface);
    int y = 1;
    for (const char* text : texts) {
      painter.DrawTextOutline({{240, 240, 240}}, {family, 8}, text, {40 + 7 * (y % 5), y});
      y += 12;
    }
    return surface;
  };
  const Surface arial = draw("Arial");
  const Surface liberation = draw("Liberation Sans");
  const uint32_t background = GreySurface(1, 1).Pixels().At(0, 0);
  int ink = 0;
  for (int y = 0; y < 130; ++y) {
    for (int x = 0; x < 160; ++x) {
      ASSERT_EQ(arial.Pixels().At(x, y), liberation.Pixels().At(x, y)) << x << "," << y;
      ink += arial.Pixels().At(x, y) != background;
    }
  }
  EXPECT_GT(ink, 300);
}

TEST(Png, RoundTripsTheSurfacePixels) {
  Surface surface = GreySurface(33, 17);
  {
    Painter painter(surface);
    painter.DrawLine({kWhite}, {1, 1}, {30, 15});
    painter.DrawTextOutline({{240, 240, 240}}, {"Arial", 8}, "kHz", {16, 2});
  }
  const std::string png = EncodePng(surface.Pixels());
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto decoded = DecodePng(png);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 33);
  ASSERT_EQ(decoded->height, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x) ASSERT_EQ(decoded->View().At(x, y), surface.Pixels().At(x, y)) << x << "," << y;
}

// Cairo's own PNG writer is the reference: whatever our encoder does to go fast, a reader gets
// the same pixels, translucent ones included (their colours are stored unpremultiplied).
TEST(Png, DecodesToThePixelsOfCairosOwnWriter) {
  Surface surface(40, 9);
  {
    Painter painter(surface);
    painter.FillRect({kGrey}, 0, 0, 20, 9);  // opaque half; the right half stays transparent
    painter.DrawLine({kWhite}, {1, 1}, {38, 7});
    painter.DrawTextOutline({{240, 200, 10}}, {"Arial", 8}, "dB", {30, 0});
  }
  std::string cairoPng;
  cairo_surface_write_to_png_stream(
      surface.Handle(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &cairoPng);
  const auto ours = DecodePng(EncodePng(surface.Pixels()));
  const auto reference = DecodePng(cairoPng);
  ASSERT_TRUE(ours && reference);
  int translucent = 0;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(ours->View().At(x, y), reference->View().At(x, y)) << x << "," << y;
      const uint32_t alpha = surface.Pixels().At(x, y) >> 24;
      translucent += alpha != 0 && alpha != 255;
    }
  }
  EXPECT_GT(translucent, 10) << "the antialiased line over the transparent half";
}

// The PNG's colour type (the byte after the IHDR's sizes and bit depth).
int ColourTypeOf(const std::string& png) { return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1; }

std::string CairosPng(const Surface& surface) {
  std::string png;
  cairo_surface_write_to_png_stream(
      surface.Handle(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  return png;
}

// Pictures with one pixel of another kind at (36, 8): grey for an opaque grey picture (as the
// graph's is), RGB for an opaque coloured one, RGBA otherwise.
struct ChannelCase {
  const char* name;
  Rgb odd;           // one pixel's colour at (36, 8)
  bool translucent;  // that pixel cleared to transparent instead
  int colourType;    // 0 grey, 2 RGB, 6 RGBA
  int channels;      // 1, 3, 4
};
const ChannelCase kChannelCases[] = {
    {"grey", {200, 200, 200}, false, 0, 1},
    {"one red-tinted pixel", {201, 200, 200}, false, 2, 3},
    {"one blue-tinted pixel", {200, 200, 201}, false, 2, 3},
    {"one transparent pixel", {0, 0, 0}, true, 6, 4},
};

Surface ChannelCaseSurface(const ChannelCase& c) {
  Surface surface = GreySurface(37, 9);
  {
    Painter painter(surface);
    painter.DrawLine({kWhite}, {1, 1}, {35, 7});
    painter.DrawTextOutline({{240, 240, 240}}, {"Arial", 8}, "kHz", {16, 0});
    painter.FillRect({c.odd}, 36, 8, 37, 9);
  }
  if (c.translucent) {
    cairo_t* context = cairo_create(surface.Handle());
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(context, 36, 8, 1, 1);
    cairo_fill(context);
    cairo_destroy(context);
  }
  return surface;
}

// The encoder stores the fewest channels that keep every pixel; a reader gets the pixels of
// Cairo's own writer from each. One pixel of another kind is enough to need the wider type.
TEST(Png, StoresTheFewestChannelsThatKeepEveryPixel) {
  for (const ChannelCase& c : kChannelCases) {
    Surface surface = ChannelCaseSurface(c);
    const std::string png = EncodePng(surface.Pixels());
    EXPECT_EQ(ColourTypeOf(png), c.colourType) << c.name;
    const auto ours = DecodePng(png);
    const auto reference = DecodePng(CairosPng(surface));
    ASSERT_TRUE(ours && reference) << c.name;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(ours->View().At(x, y), reference->View().At(x, y)) << c.name << " at " << x << "," << y;
  }
}

// The packed pixels are the PNG's before compression: its channels, and per pixel the straight
// bytes of what a reader gets from Cairo's own writer.
TEST(Png, PacksThePixelsInThePngsChannels) {
  for (const ChannelCase& c : kChannelCases) {
    Surface surface = ChannelCaseSurface(c);
    const vardex::gfx::ImageView view = surface.Pixels();
    const vardex::gfx::PackedPixels packed = PackPixels(view.pixels, view.width, view.height, view.strideBytes);
    ASSERT_EQ(packed.channels, c.channels) << c.name;
    ASSERT_EQ(packed.bytes.size(), 37u * 9u * static_cast<size_t>(c.channels)) << c.name;
    const auto reference = DecodePng(CairosPng(surface));
    ASSERT_TRUE(reference) << c.name;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 37; ++x) {
        const uint32_t argb = reference->View().At(x, y);
        const unsigned alpha = argb >> 24;
        // Cairo's reader premultiplies what its writer stored straight; opaque and clear pixels are exact.
        ASSERT_TRUE(alpha == 0 || alpha == 255) << c.name;
        const unsigned char r = static_cast<unsigned char>(argb >> 16), g = static_cast<unsigned char>(argb >> 8),
                            b = static_cast<unsigned char>(argb);
        std::string want;
        if (c.channels == 1) want = {static_cast<char>(b)};
        if (c.channels == 3) want = {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
        if (c.channels == 4) want = {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(alpha)};
        const size_t at = (static_cast<size_t>(y) * 37 + static_cast<size_t>(x)) * static_cast<size_t>(c.channels);
        ASSERT_EQ(packed.bytes.substr(at, want.size()), want) << c.name << " at " << x << "," << y;
      }
    }
  }
  const std::vector<uint32_t> pixels(16, 0xFF000000u);
  EXPECT_EQ(PackPixels(nullptr, 4, 4, 16).channels, 0);
  EXPECT_EQ(PackPixels(pixels.data(), 4, 4, 12).channels, 0);
}

TEST(Png, RefusesImagesWithoutPixelsAndBytesThatAreNoPng) {
  const std::vector<uint32_t> pixels(16, 0xFF000000u);
  EXPECT_TRUE(EncodePng(nullptr, 4, 4, 16).empty());
  EXPECT_TRUE(EncodePng(pixels.data(), 0, 4, 16).empty());
  EXPECT_TRUE(EncodePng(pixels.data(), 4, 4, 12).empty());
  EXPECT_FALSE(EncodePng(pixels.data(), 4, 4, 16).empty());
  EXPECT_FALSE(DecodePng("not a png"));
  EXPECT_FALSE(DecodePng(""));
}

}  // namespace
}  // namespace vardex::gfx
