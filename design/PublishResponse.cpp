// PublishResponse: the coefficients as window times ideal response, to the text file when asked, and to the graph.
#include <algorithm>
#include <span>

#include "controls/Graph.h"
#include "design/Coefficients.h"
#include "design/ImpulseResponseFile.h"
#include "dialog/ControlIds.h"
#include "host/PlugIn.h"

void PlugIn::PublishResponse() {
    const int32_t n = std::max<int32_t>(0, std::min<int32_t>(m_length, m_arraySize));
    if (n > 0 && m_impulse != nullptr && m_window != nullptr && m_ideal != nullptr) {
        const auto count = static_cast<size_t>(n);
        vardex::design::MultiplyInto({m_impulse, count}, {m_window, count}, {m_ideal, count});
    }
    const std::span<const double> taps(m_impulse, m_impulse ? static_cast<size_t>(n) : 0);

    // A file that cannot be written is left as it was; the design goes on. A
    // path the user did not choose in "Set Path" (a restored one, the default)
    // replaces only a file that already holds an impulse response.
    if (!m_irPath.empty() && m_dialog.IsDlgButtonChecked(IDC_WRITE_IR) == BST_CHECKED) {
        using vardex::design::IrReplace;
        vardex::design::WriteImpulseResponseFile(m_irPath, taps,
                                                 m_irPathChosen ? IrReplace::AnyFile : IrReplace::OnlyImpulseResponse);
    }
    if (m_dialog.m_graph) m_dialog.m_graph->SetResponse(taps.data(), static_cast<int>(taps.size()));
}
