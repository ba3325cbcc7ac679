// Graph: the child window of the property dialog that shows the magnitude response of the last
// design: a dB plot with grid, labels and curve, rendered off-screen and painted by block copy.
//
// Threads: the window is created and painted on the window thread. SetResponse and
// SetSampleRate may run on any thread (a dialog event or a host call); the picture and its
// state are guarded by one lock, which painting takes too, so a rendering and a block copy
// never overlap. The lock is released before the repaint is requested.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "controls/ArrayDigest.h"
#include "controls/GraphPicture.h"
#include "controls/PlotGeometry.h"
#include "platform/gfx/DrawingTools.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Wnd.h"

class Graph : public CWnd {
  DECLARE_DYNAMIC(Graph)

 public:
  static constexpr UINT kControlId = 123456;

  // Creates the window at once: a visible child of `parent` with a one-pixel border, named
  // "GRF", control id 123456, at (left, top)-(right, bottom) in the parent's client area.
  // The Nyquist frequency starts at fs * 0.5.
  Graph(CWnd* parent, int left, int top, int right, int bottom, double fs);
  ~Graph() override;  // destroys the window; the surface and the points go with the object

  // The Nyquist frequency becomes fs / 2 in integer division (44101 gives 22050). The picture
  // is not rendered again: the frequency labels change with the next SetResponse.
  void SetSampleRate(int fs);

  // Computes the dB spectrum of taps[0..count-1] on the plot width, plots its first N/2
  // values, renders the whole picture and repaints; after the repaint, makes the pieces its new
  // labels were missing (PlotBackdrop::MakeDeferredPieces). The taps are only read. Leaves the picture
  // as it was when there is no spectrum (count < 0, a null array, a transform above 2^26
  // points or no memory for it) or its values are not all finite.
  void SetResponse(const double* taps, int count);

  // The picture as PNG bytes (the surface the window paints from).
  std::string PictureAsPng() const;

  // What the picture was drawn from, for inspection.
  double Nyquist() const;
  int PlotWidth() const { return m_plotWidth; }
  int PlotHeight() const { return m_plotHeight; }
  std::vector<vardex::controls::PlotPoint> Points() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Scales n dB values to the plot and renders; false (picture unchanged) when they are not
  // drawable. Called with the lock held.
  bool PlotSpectrum(int n, const double* db);
  // Renders the surface from the stored geometry. Called with the lock held.
  void DrawPlot();
  void RequestRepaint();

  [[maybe_unused]] CWnd* m_parent;  // the dialog that holds the graph
  vardex::gfx::Surface m_memory{1, 1};
  vardex::controls::PlotBackdrop m_backdrop;  // the picture before the curve, kept for redraws
  vardex::gfx::SolidBrush m_background{{130, 130, 130}};
  double m_minDb = 0;
  double m_maxDb = 0;
  double m_ratio = 0;
  double m_scale = 0;
  double m_offset = 0;
  int m_plotWidth = 0;
  int m_plotHeight = 0;
  CRect m_client;
  CRect m_placement;
  double m_nyquist;
  vardex::controls::PlotGeometry m_geometry;  // holds m_points: the curve in plot coordinates
  // The coefficients and plot size that m_geometry was computed from (none before the first
  // curve): the same ones again (a design made once more, as when processing starts) take
  // the curve as it is instead of a new spectrum.
  struct CurveSource {
    vardex::controls::ArrayDigest taps;
    int plotWidth, plotHeight;
    bool operator==(const CurveSource&) const = default;
  };
  std::optional<CurveSource> m_curveSource;
  double m_drawnNyquist = 0;  // the Nyquist frequency of the labels m_memory shows
  mutable std::mutex m_lock;
};
