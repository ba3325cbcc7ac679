// Text drawn through a TextPixelsCache against the same text stroked: bit for bit the same pixels at
// every position (cut off at each edge, or wholly outside), in each pen, over each plain background,
// over pictures that are not plain, and where texts overlap.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/Painter.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextPixels.h"

namespace vardex::gfx {
namespace {

constexpr int kWidth = 64, kHeight = 40;
const Font kLabelFont{"Arial", 8};

Surface Filled(Rgb colour) {
  Surface surface(kWidth, kHeight);
  Painter(surface).FillRect({colour}, 0, 0, kWidth, kHeight);
  return surface;
}

bool SamePixels(const Surface& a, const Surface& b) {
  const ImageView pa = a.Pixels(), pb = b.Pixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pa.At(x, y) != pb.At(x, y)) return false;
    }
  }
  return true;
}

struct Text {
  const char* text;
  Point anchor;
  Pen pen;
};

// Each drawing of `texts` (in order, on a copy of `start`) through `cache` gives the pixels of
// stroking them.
void ExpectKeptTextsAsStroked(const Surface& start, const std::vector<Text>& texts, TextPixelsCache& cache,
                              const std::string& what) {
  Surface stroked(kWidth, kHeight), kept(kWidth, kHeight);
  ASSERT_TRUE(stroked.CopyPixelsFrom(start));
  ASSERT_TRUE(kept.CopyPixelsFrom(start));
  {
    Painter plain(stroked);
    Painter cached(kept, &cache);
    for (const Text& t : texts) {
      plain.DrawTextOutline(t.pen, kLabelFont, t.text, t.anchor);
      cached.DrawTextOutline(t.pen, kLabelFont, t.text, t.anchor);
    }
  }
  ASSERT_TRUE(SamePixels(stroked, kept)) << what;
}

constexpr const char* kTexts[] = {"-95.3", "-100.0", "0.0", "-0.1", "12.5", "21.8", "kHz", "dB", "Wg@|"};

TEST(TextPixels, KeptTextsAreTheStrokedPixelsAtEveryPositionPenAndBackground) {
  const struct {
    Rgb background;
    Rgb pen;
  } looks[] = {{{130, 130, 130}, {240, 240, 240}}, {{130, 130, 130}, {55, 55, 55}}, {{10, 200, 30}, {240, 240, 240}}};
  TextPixelsCache cache;  // one for all: the same text comes again at other places, pens and backgrounds
  for (const auto& look : looks) {
    const Surface start = Filled(look.background);
    for (const char* text : kTexts) {
      for (int y = -12; y <= kHeight + 2; y += 3) {
        for (int x = -16; x <= kWidth + 14; x += 3) {
          ExpectKeptTextsAsStroked(start, {{text, {x, y}, {look.pen}}}, cache,
                                   std::string(text) + " at " + std::to_string(x) + ", " + std::to_string(y));
        }
      }
    }
  }
  // Kept once for each text and pen (a background of another colour takes the text's place).
  EXPECT_EQ(cache.Size(), std::size(kTexts) * 2);
}

TEST(TextPixels, TextsOverAPictureThatIsNotPlainOrOverEachOtherAreAsStroked) {
  Surface lined = Filled({130, 130, 130});
  {
    Painter painter(lined);
    painter.DrawLine({{145, 145, 145}}, {0, 20}, {kWidth, 20});
    painter.DrawLine({{55, 55, 55}}, {29, 0}, {29, kHeight});
  }
  TextPixelsCache cache;
  for (int y = 8; y <= 26; y += 2) {
    for (int x = 4; x <= 50; x += 5) {
      ExpectKeptTextsAsStroked(lined, {{"-95.3", {x, y}, {{240, 240, 240}}}}, cache,
                               "over the lines at " + std::to_string(x) + ", " + std::to_string(y));
    }
  }
  const Surface plain = Filled({130, 130, 130});
  for (int dy = 0; dy <= 12; dy += 3) {
    for (int dx = 0; dx <= 24; dx += 4) {
      ExpectKeptTextsAsStroked(plain, {{"-95.3", {20, 10}, {{240, 240, 240}}}, {"12.5", {20 + dx, 10 + dy}, {{255, 255, 255}}}},
                               cache, "overlapping at " + std::to_string(dx) + ", " + std::to_string(dy));
    }
  }
}

// Labels of one decimal, as the graph draws them, met for the first time: put together from pieces
// of neighbouring glyphs stroked alone (kept across labels; a run of close values, as edits give,
// then values far apart), at places cut off at each edge, in two pens over two backgrounds; and
// texts whose outlines are only straight lines across and down.
TEST(TextPixels, NewTextsPutTogetherFromPiecesAreTheStrokedPixels) {
  std::vector<std::string> texts;
  const auto addTenths = [&texts](int from, int to, int step) {
    for (int tenths = from; tenths <= to; tenths += step) {
      char text[16];
      std::snprintf(text, sizeof text, "%1.1f", tenths / 10.0);
      texts.push_back(text);
    }
  };
  addTenths(-1310, -1030, 3);
  const std::size_t close = texts.size();
  addTenths(-19999, 9999, 371);
  for (const char* text : {"-", "--", "---", "-.-", ".-.", "-1", "1-", "Wg@|", "kHz"}) texts.push_back(text);
  const Point anchors[] = {{12, 5}, {12, 17}, {-1, 9}, {13, -4}, {30, 34}, {60, 20}, {31, 22}};
  const struct {
    Rgb background;
    Rgb pen;
  } looks[] = {{{130, 130, 130}, {240, 240, 240}}, {{10, 200, 30}, {55, 55, 55}}};
  for (const auto& look : looks) {
    TextPixelsCache cache;
    const Surface start = Filled(look.background);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Point anchor = anchors[i % std::size(anchors)];
      ExpectKeptTextsAsStroked(start, {{texts[i].c_str(), anchor, {look.pen}}}, cache,
                               texts[i] + " at " + std::to_string(anchor.x) + ", " + std::to_string(anchor.y));
    }
    EXPECT_GT(cache.TextsPutTogether(), close / 2);  // most of the close ones put together, not stroked whole
  }
  // A cache that makes no pieces puts nothing together that it has no pieces for.
  TextPixelsCache making, reusing;
  reusing.SetMakesPieces(false);
  const Surface start = Filled({130, 130, 130});
  for (std::size_t i = 0; i < close; ++i) {
    ExpectKeptTextsAsStroked(start, {{texts[i].c_str(), {12, 9}, {{240, 240, 240}}}}, making, texts[i]);
    ExpectKeptTextsAsStroked(start, {{texts[i].c_str(), {12, 9}, {{240, 240, 240}}}}, reusing, texts[i]);
  }
  EXPECT_GT(making.TextsPutTogether(), close / 2);
  EXPECT_EQ(reusing.TextsPutTogether(), 0u);
  EXPECT_EQ(reusing.PieceCount(), 0u);
}

// A cache that defers its pieces strokes each new text whole and notes it; the pieces made from the
// notes after each drawing put most of a second run of values (a tenth above the first) together,
// every text as stroked. Without the making, nothing is put together and the notes stop at their
// bound.
TEST(TextPixels, DeferredPiecesMadeAfterEachDrawingPutLaterTextsTogether) {
  const auto tenths = [](int from) {
    std::vector<std::string> texts;
    for (int t = from; t <= -1030; t += 3) {
      char text[16];
      std::snprintf(text, sizeof text, "%1.1f", t / 10.0);
      texts.push_back(text);
    }
    return texts;
  };
  const Pen pen{{240, 240, 240}};
  const Surface start = Filled({10, 200, 30});
  TextPixelsCache deferring, unmade;
  deferring.SetDefersPieces(true);
  unmade.SetDefersPieces(true);
  const std::vector<std::string> first = tenths(-1310), second = tenths(-1309);
  ExpectKeptTextsAsStroked(start, {{first[0].c_str(), {12, 9}, pen}}, deferring, first[0]);
  EXPECT_EQ(deferring.PieceCount(), 0u);
  EXPECT_EQ(deferring.DeferredCount(), 1u);
  MakeDeferredPieces(deferring);
  EXPECT_GT(deferring.PieceCount(), 0u);
  EXPECT_EQ(deferring.DeferredCount(), 0u);
  for (const std::vector<std::string>* run : {&first, &second}) {
    for (std::size_t i = 0; i < run->size(); ++i) {
      const Point anchor{12 + static_cast<int>(i % 5), 9 + static_cast<int>(i % 7)};
      const std::string& text = (*run)[i];
      ExpectKeptTextsAsStroked(start, {{text.c_str(), anchor, pen}}, deferring, text + " deferring");
      MakeDeferredPieces(deferring);
      ExpectKeptTextsAsStroked(start, {{text.c_str(), anchor, pen}}, unmade, text + " unmade");
    }
  }
  EXPECT_GT(deferring.TextsPutTogether(), second.size() * 3 / 4);
  EXPECT_EQ(unmade.TextsPutTogether(), 0u);
  EXPECT_EQ(unmade.PieceCount(), 0u);
  EXPECT_EQ(unmade.DeferredCount(), TextPixelsCache::kMaxDeferred);
}

// Long straight slanted edges can make the rasteriser take a pixel row whole when a piece is alone
// but sample it within the whole text: such pieces are not used, and the text is as stroked.
TEST(TextPixels, LargeTextsWithLongSlantedEdgesAreAsStroked) {
  const Font large{"Arial", 30};
  const Surface start = Filled({130, 130, 130});
  TextPixelsCache cache;  // one for all: "7/7" meets the pieces of "7/4" (digits advance alike)
  for (const char* text : {"V/A", "7/4", "7/7", "AVA", "-57.3"}) {
    for (const Point anchor : {Point{32, 2}, Point{31, 5}}) {
      Surface stroked(kWidth, kHeight), kept(kWidth, kHeight);
      ASSERT_TRUE(stroked.CopyPixelsFrom(start));
      ASSERT_TRUE(kept.CopyPixelsFrom(start));
      Painter(stroked).DrawTextOutline({{240, 240, 240}}, large, text, anchor);
      Painter(kept, &cache).DrawTextOutline({{240, 240, 240}}, large, text, anchor);
      EXPECT_TRUE(SamePixels(stroked, kept)) << text << " at " << anchor.x << ", " << anchor.y;
    }
  }
}

TEST(TextPixels, KeepsAtMostItsBoundAndStartsAfreshBeyondIt) {
  TextPixelsCache cache;
  for (std::size_t i = 0; i < TextPixelsCache::kMaxTexts; ++i) cache.Keep(std::to_string(i), {});
  EXPECT_EQ(cache.Size(), TextPixelsCache::kMaxTexts);
  cache.Keep("0", {});  // a text it holds: kept in its place
  EXPECT_EQ(cache.Size(), TextPixelsCache::kMaxTexts);
  cache.Keep("one more", {});
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(cache.Find("one more"), nullptr);
  EXPECT_EQ(cache.Find("0"), nullptr);
}

}  // namespace
}  // namespace vardex::gfx
