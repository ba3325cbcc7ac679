// The Graph window: its creation as the dialog makes it, the plain grey picture before the
// first response, painting by block copy, SetResponse and SetSampleRate, the responses it
// leaves alone, and SetResponse from another thread while the window thread paints.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include "controls/Graph.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Toolkit.h"
#include "platform/window/WindowSystem.h"

namespace {

constexpr std::uint32_t kGreyArgb = 0xFF828282u;

std::vector<double> LowPassTaps(int count) {
  std::vector<double> taps(static_cast<std::size_t>(count));
  const double middle = (count - 1) / 2.0;
  for (int i = 0; i < count; ++i) {
    const double t = i - middle;
    const double sinc = t == 0 ? 0.25 : std::sin(std::numbers::pi * 0.25 * t) / (std::numbers::pi * t);
    taps[i] = sinc * (0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (count - 1)));
  }
  return taps;
}

WindowPixels PixelsOf(const Graph& graph) {
  WindowPixels pixels;
  EXPECT_TRUE(GetWindowPixels(graph.m_hWnd, &pixels));
  return pixels;
}

// The window's pixels equal the picture the graph rendered.
void ExpectWindowShowsPicture(const Graph& graph) {
  const WindowPixels pixels = PixelsOf(graph);
  const auto picture = vardex::gfx::DecodePng(graph.PictureAsPng());
  ASSERT_TRUE(picture);
  ASSERT_EQ(pixels.width, picture->width);
  ASSERT_EQ(pixels.height, picture->height);
  EXPECT_EQ(pixels.argb, picture->argb);
}

class GraphWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = ::CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 760, 300, nullptr, 0);
  }
  void TearDown() override {
    ::DestroyWindow(dialog);
    PumpMessages();
  }
  HWND dialog = nullptr;
};

TEST_F(GraphWindow, IsCreatedAsABorderedVisibleChildWithItsNameIdAndSize) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  ASSERT_TRUE(::IsWindow(graph.m_hWnd));
  EXPECT_TRUE(graph.IsKindOf(RUNTIME_CLASS(Graph)));
  EXPECT_TRUE(graph.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_EQ(graph.GetDlgCtrlID(), 123456);
  EXPECT_EQ(graph.GetParent()->m_hWnd, dialog);
  char name[8];
  graph.GetWindowText(name, sizeof name);
  EXPECT_STREQ(name, "GRF");
  const DWORD style = graph.GetStyle();
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_TRUE(style & WS_BORDER);
  CRect client;
  graph.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 306);
  EXPECT_EQ(client.Height(), 198);
  EXPECT_EQ(graph.PlotWidth(), 256);
  EXPECT_EQ(graph.PlotHeight(), 178);
  EXPECT_EQ(graph.Nyquist(), 24000.0);
}

TEST_F(GraphWindow, ShowsPlainGreyBeforeTheFirstResponse) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 44100.0);
  PumpMessages();
  const WindowPixels pixels = PixelsOf(graph);
  ASSERT_EQ(pixels.argb.size(), 306u * 198u);
  for (std::uint32_t p : pixels.argb) ASSERT_EQ(p, kGreyArgb);
  ExpectWindowShowsPicture(graph);
}

TEST_F(GraphWindow, SetResponsePlotsAndPaintsAtOnce) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  graph.SetResponse(LowPassTaps(121).data(), 121);
  ExpectWindowShowsPicture(graph);  // the repaint ran before SetResponse returned
  const WindowPixels pixels = PixelsOf(graph);
  for (int y = 1; y < 198; ++y) ASSERT_EQ(pixels.argb[y * 306 + 29], 0xFF373737u) << "frame, row " << y;
  const auto points = graph.Points();
  ASSERT_EQ(points.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(points[i].x, i);
  // The pass band's level pixel is white.
  EXPECT_EQ(pixels.argb[(20 - points[5].y) * 306 + 30 + 5], 0xFFFFFFFFu);
}

// A count of 256 gives a 256-point transform and 128 values in every second column.
TEST_F(GraphWindow, ExactlyAPlotWidthOfCoefficientsFillsEverySecondColumn) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  graph.SetResponse(LowPassTaps(256).data(), 256);
  const auto points = graph.Points();
  for (int i = 0; i < 128; ++i) ASSERT_EQ(points[i].x, 2 * i);
  for (int i = 128; i < 256; ++i) ASSERT_EQ(points[i], (vardex::controls::PlotPoint{0, 0}));
}

TEST_F(GraphWindow, SampleRateChangesTheLabelsOnlyWithTheNextResponse) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 44101.0);
  EXPECT_EQ(graph.Nyquist(), 22050.5);
  const std::vector<double> taps = LowPassTaps(121);
  graph.SetResponse(taps.data(), 121);
  const std::string at44101 = graph.PictureAsPng();
  graph.SetSampleRate(44101);
  EXPECT_EQ(graph.Nyquist(), 22050.0);
  graph.SetSampleRate(48000);
  EXPECT_EQ(graph.Nyquist(), 24000.0);
  EXPECT_EQ(graph.PictureAsPng(), at44101);
  graph.SetResponse(taps.data(), 121);
  EXPECT_NE(graph.PictureAsPng(), at44101);
  ExpectWindowShowsPicture(graph);
}

// A response of the coefficients the curve shows (another copy of them) takes that curve; any
// other coefficients, of the same count too, give their own: each picture and curve is that of
// a fresh graph given only those coefficients.
TEST_F(GraphWindow, TheSameCoefficientsAgainGiveTheCurveTheyGaveBefore) {
  const std::vector<double> first = LowPassTaps(121);
  const std::vector<double> second = [&] {
    std::vector<double> taps = first;
    taps[60] *= 0.5;
    return taps;
  }();
  const auto fresh = [&](const std::vector<double>& taps) {
    Graph other(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
    other.SetResponse(taps.data(), static_cast<int>(taps.size()));
    return std::pair{other.PictureAsPng(), other.Points()};
  };
  const auto expectedFirst = fresh(first), expectedSecond = fresh(second);
  ASSERT_NE(expectedFirst.second, expectedSecond.second);
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  for (const std::vector<double>* taps : {&first, &first, &second, &second, &first}) {
    const std::vector<double> copy = *taps;  // at another address each time
    graph.SetResponse(copy.data(), 121);
    const auto& expected = taps == &first ? expectedFirst : expectedSecond;
    EXPECT_EQ(graph.PictureAsPng(), expected.first);
    EXPECT_EQ(graph.Points(), expected.second);
  }
  ExpectWindowShowsPicture(graph);
}

// Threads of this process, as the system counts them.
std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The effect starts no threads of its own: the graph draws every picture (new levels, new sampling
// frequencies, a repeated filter) on the thread that asks for it.
TEST_F(GraphWindow, DrawsOnTheCallersThreadAlone) {
  const std::size_t before = ThreadCount();
  {
    Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
    for (int count : {121, 31, 1201, 7, 121, 4001}) {
      const std::vector<double> taps = LowPassTaps(count);
      graph.SetResponse(taps.data(), count);
      graph.SetSampleRate(count % 2 == 0 ? 44100 : 96000);
      PumpMessages();
      ASSERT_EQ(ThreadCount(), before) << "after the response of " << count << " taps";
    }
    ExpectWindowShowsPicture(graph);
  }
  EXPECT_EQ(ThreadCount(), before);
}

// Nothing to transform or nothing sound to draw: the previous picture stays.
TEST_F(GraphWindow, LeavesThePictureForResponsesItCannotPlot) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  const std::vector<double> taps = LowPassTaps(121);
  graph.SetResponse(taps.data(), 121);
  const std::string before = graph.PictureAsPng();
  const auto pointsBefore = graph.Points();
  std::vector<double> bad = taps;
  bad[60] = std::numeric_limits<double>::quiet_NaN();
  graph.SetResponse(bad.data(), 121);
  bad[60] = std::numeric_limits<double>::infinity();
  graph.SetResponse(bad.data(), 121);
  graph.SetResponse(taps.data(), -1);
  graph.SetResponse(nullptr, 5);
  // More than 2^26 coefficients: refused before any is read.
  graph.SetResponse(taps.data(), (1 << 26) + 1);
  EXPECT_EQ(graph.PictureAsPng(), before);
  EXPECT_EQ(graph.Points(), pointsBefore);
  ExpectWindowShowsPicture(graph);
}

TEST_F(GraphWindow, AllZeroAndSingleCoefficientsDrawTheLevelLine) {
  Graph graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
  const double one = 1.0;
  for (int count : {0, 1}) {
    graph.SetResponse(&one, count);
    const WindowPixels pixels = PixelsOf(graph);
    for (int x = 31; x < 285; ++x) ASSERT_EQ(pixels.argb[109 * 306 + x], 0xFFFFFFFFu) << "count " << count;
  }
}

// A window thread that owns the dialog and the graph and pumps its queue until stopped.
class WindowThread {
 public:
  explicit WindowThread(std::function<void()> setUp) {
    std::promise<void> ready;
    thread_ = std::thread([&] {
      threadId_ = GetCurrentThreadId();
      setUp();
      ready.set_value();
      RunMessageLoop();
    });
    ready.get_future().wait();
  }
  ~WindowThread() {
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
};

// The design of a restore or a sampling-rate change runs on the host's thread while the window
// thread paints: the picture is never copied half rendered, and every repaint completes.
TEST(GraphThreads, SetResponseFromAnotherThreadIsSerialisedWithPainting) {
  HWND dialog = nullptr;
  Graph* graph = nullptr;
  std::atomic<bool> stop{false};
  {
    WindowThread window([&] {
      dialog = ::CreateWindowEx(0, WC_DIALOG, "", WS_POPUP | WS_VISIBLE, 0, 0, 760, 300, nullptr, 0);
      graph = new Graph(CWnd::FromHandle(dialog), 430, 24, 738, 224, 48000.0);
    });
    // Paint requests from the window thread's side, interleaved with the renderings.
    std::thread painter([&] {
      while (!stop) {
        ::InvalidateRect(graph->m_hWnd, nullptr, FALSE);
        ::SendMessage(graph->m_hWnd, WM_PAINT, 0, 0);
      }
    });
    const std::vector<double> a = LowPassTaps(121), b = LowPassTaps(701);
    for (int round = 0; round < 40; ++round) {
      const std::vector<double>& taps = round % 2 ? a : b;
      graph->SetResponse(taps.data(), static_cast<int>(taps.size()));
      graph->SetSampleRate(round % 3 ? 48000 : 44100);
    }
    stop = true;
    painter.join();
    ExpectWindowShowsPicture(*graph);
    RunOnWindowThread(dialog, [](void* g) { delete static_cast<Graph*>(g); }, graph);
    RunOnWindowThread(dialog, [](void* d) { ::DestroyWindow(static_cast<HWND>(d)); }, dialog);
  }
}

}  // namespace
