// Graph: creation, painting by block copy, and the spectrum-to-picture path behind a lock.
#include "controls/Graph.h"

#include <new>
#include <span>

#include "controls/GraphPicture.h"
#include "controls/Spectrum.h"
#include "platform/gfx/Png.h"
#include "platform/memory/LargeArray.h"
#include "platform/ui/PaintDC.h"

IMPLEMENT_DYNAMIC(Graph, CWnd)

BEGIN_MESSAGE_MAP(Graph, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

vardex::controls::GraphLayout LayoutOf(const CRect& client, int plotWidth, int plotHeight, double nyquist) {
  return {client.Width(), client.Height(), plotWidth, plotHeight, nyquist};
}

}  // namespace

Graph::Graph(CWnd* parent, int left, int top, int right, int bottom, double fs)
    : m_parent(parent), m_placement(left, top, right, bottom), m_nyquist(fs * 0.5) {
  Create(nullptr, "GRF", WS_CHILD | WS_VISIBLE | WS_BORDER, m_placement, m_parent, kControlId);
  std::lock_guard lock(m_lock);
  GetClientRect(&m_client);
  m_plotWidth = m_client.Width() - 50;
  m_plotHeight = m_client.Height() - 20;
}

Graph::~Graph() { DestroyWindow(); }

int Graph::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  {
    std::lock_guard lock(m_lock);
    GetClientRect(&m_client);
    m_plotWidth = m_client.Width() - 50;
    m_plotHeight = m_client.Height() - 20;
    m_memory = vardex::gfx::Surface(m_client.Width(), m_client.Height());
    vardex::controls::DrawEmptyPicture(m_memory, LayoutOf(m_client, m_plotWidth, m_plotHeight, m_nyquist));
    m_geometry = {};
    m_curveSource.reset();
  }
  RequestRepaint();
  return 0;
}

void Graph::OnPaint() {
  CPaintDC dc(this);
  std::lock_guard lock(m_lock);
  const vardex::gfx::ImageView picture = m_memory.Pixels();
  dc.BitBlt(picture.width, picture.height, picture.strideBytes, picture.pixels);
}

void Graph::SetSampleRate(int fs) {
  {
    std::lock_guard lock(m_lock);
    m_nyquist = fs / 2;
  }
  RequestRepaint();
}

void Graph::SetResponse(const double* taps, int count) {
  if (count < 0 || (count > 0 && taps == nullptr)) return;
  bool changed = false;
  {
    std::lock_guard lock(m_lock);
    try {
      const std::span<const double> coefficients(taps, static_cast<std::size_t>(count));
      const std::int64_t length = vardex::controls::SpectrumLength(count, m_plotWidth);
      if (length == 0) return;
      const CurveSource source{vardex::controls::DigestOf(coefficients), m_plotWidth, m_plotHeight};
      if (m_curveSource == source) {
        // The same curve. With the same labels the picture is already the one a new drawing
        // would give; otherwise the rest of it is drawn anew.
        if (m_drawnNyquist != m_nyquist) DrawPlot();
        changed = true;
      } else {
        // Only the N/2 values that are plotted (0 Hz to one bin below half the sampling rate).
        // Every value is written by the transform, so the array is not cleared first.
        const auto values = static_cast<std::size_t>(length / 2);
        const vardex::memory::LargeArray db = vardex::memory::AllocateDoubles(values);
        if (!db) return;  // no memory for the spectrum of a very long filter: the previous picture stays
        if (!vardex::controls::ComputeMagnitudeDb(coefficients, m_plotWidth, std::span<double>(db.get(), values))) return;
        changed = PlotSpectrum(static_cast<int>(values), db.get());
        if (changed) m_curveSource = source;
      }
    } catch (const std::bad_alloc&) {
      // No memory for the spectrum of a very long filter: the previous picture stays.
      return;
    }
  }
  if (!changed) return;
  RequestRepaint();
  // The picture is out: now the pieces its new labels were missing are made, for the labels of
  // the next designs.
  std::lock_guard lock(m_lock);
  m_backdrop.MakeDeferredPieces();
}

bool Graph::PlotSpectrum(int n, const double* db) {
  // Values that are not finite (from coefficients that are not) give no sound picture; the
  // previous one stays, as it does for a filter too long to transform.
  vardex::controls::PlotGeometry geometry =
      vardex::controls::ComputePlotPoints(std::span<const double>(db, static_cast<std::size_t>(n)),
                                          m_plotWidth, m_plotHeight);
  if (!geometry.drawable) return false;
  m_geometry = std::move(geometry);
  m_minDb = m_geometry.minDb;
  m_maxDb = m_geometry.maxDb;
  m_scale = m_geometry.scale;
  m_offset = m_geometry.offset;
  m_ratio = m_geometry.ratio;
  DrawPlot();
  return true;
}

void Graph::DrawPlot() {
  vardex::controls::DrawPlot(m_memory, m_geometry, LayoutOf(m_client, m_plotWidth, m_plotHeight, m_nyquist), m_backdrop);
  m_drawnNyquist = m_nyquist;
}

void Graph::RequestRepaint() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

std::string Graph::PictureAsPng() const {
  std::lock_guard lock(m_lock);
  return vardex::gfx::EncodePng(m_memory.Pixels());
}

double Graph::Nyquist() const {
  std::lock_guard lock(m_lock);
  return m_nyquist;
}

std::vector<vardex::controls::PlotPoint> Graph::Points() const {
  std::lock_guard lock(m_lock);
  return m_geometry.points;
}
