// Quantisation in the response viewer: a control chooses how a target holds the coefficients
// (float32, Q15, Q23, Q31, or none); the held filter's response is drawn over the designed one,
// and beside it what quantising cost: the worst stop (or ideal) band before and after, the taps
// that saturated, and whether the requirements are still met. The C header download then
// carries the integers of a fixed-point choice. vardex-host analyses the quantised filter
// (GET /api/quantisation and /api/quantisation/series), here asked over HTTP so that its work
// never holds up the dialog's own connection.
'use strict';

const vardexQuantise = (() => {
  const token = document.querySelector('meta[name="vardex-token"]').content;
  const viewer = window.vardexViewer;
  const FORMATS = [['none', 'none'], ['float32', 'float32'], ['q15', 'Q15'], ['q23', 'Q23'], ['q31', 'Q31']];
  const LABELS = Object.fromEntries(FORMATS);
  const COLOR = '#e8730c';
  const POLL_MS = 100;

  const state = { format: 'none', reportVersion: -1, reportFormat: '', report: null, asking: false };

  async function getJson(path, params) {
    const query = new URLSearchParams(params).toString();
    const response = await fetch(`${path}?${query}`, { headers: { 'X-Vardex-Token': token } });
    const data = await response.json();
    if (!response.ok) throw Object.assign(new Error(data.error || response.statusText), { status: response.status });
    return data;
  }

  // ---- The control and the figures ---------------------------------------------------

  const el = (tag, props = {}, ...children) => {
    const node = Object.assign(document.createElement(tag), props);
    node.append(...children);
    return node;
  };
  const select = el('select', { id: 'quantise-format' },
    ...FORMATS.map(([value, text]) => el('option', { value, textContent: text })));
  const summary = el('span', { id: 'quantise-summary', className: 'quantise-summary' });
  const verdict = el('span', { id: 'quantise-verdict', className: 'quantise-verdict' });
  const bands = el('span', { id: 'quantise-bands', className: 'quantise-bands' });
  const row = el('div', { id: 'quantise', className: 'quantise-row' },
    el('label', {}, 'Quantise coefficients ', select), summary, verdict, bands);
  document.querySelector('#viewer .viewer-toolbar').after(row);

  const fixed = (v, digits) => (Number.isFinite(v) ? v.toFixed(digits) : String(v));

  function showReport(answer) {
    const q = answer.quantisation;
    state.report = answer;
    summary.dataset.format = q.format;
    summary.dataset.saturated = String(q.saturated);
    summary.dataset.largestError = String(q.largestError);
    const parts = [];
    if (q.band) {
      const what = q.band.kind === 'stop' ? 'stop band' : 'deviation';
      Object.assign(summary.dataset, { before: String(q.before), after: String(q.after), degradation: String(q.degradation) });
      parts.push(`${what} ${fixed(q.before, 2)} dB → ${fixed(q.after, 2)} dB (${fixed(q.degradation, 2)} dB worse)`);
    } else {
      for (const name of ['before', 'after', 'degradation']) delete summary.dataset[name];
    }
    parts.push(`${q.saturated} tap${q.saturated === 1 ? '' : 's'} saturated`, `largest tap error ${q.largestError.toPrecision(3)}`);
    summary.textContent = parts.join(', ');
    verdict.textContent = q.quantisedMet
      ? (q.originalMet ? 'the requirements are still met' : 'the requirements are met')
      : (q.originalMet ? 'the requirements are no longer met' : 'the requirements are not met');
    verdict.dataset.met = String(q.quantisedMet);
    verdict.className = `quantise-verdict ${q.quantisedMet ? 'met' : 'missed'}`;
    bands.replaceChildren(...answer.analysis.bands.map((band) =>
      el('span', { className: band.met ? 'met' : 'missed', textContent: `${band.kind}: ${band.verdict}` })));
  }

  function clearReport(text = '') {
    state.report = null;
    summary.textContent = text;
    for (const name of Object.keys(summary.dataset)) delete summary.dataset[name];
    verdict.textContent = '';
    delete verdict.dataset.met;
    bands.replaceChildren();
  }

  // ---- Following the design ----------------------------------------------------------

  async function refreshReport() {
    const format = state.format;
    state.asking = true;
    if (state.reportFormat !== format) clearReport(`analysing the ${LABELS[format]} filter…`);
    try {
      const answer = await getJson('/api/quantisation', { format });
      if (format !== state.format) return;
      state.reportVersion = answer.version;
      state.reportFormat = format;
      showReport(answer);
    } catch (error) {
      if (format !== state.format) return;
      state.reportVersion = viewer.version;
      state.reportFormat = format;
      clearReport(error.message);
    } finally {
      state.asking = false;
    }
  }

  function choose(format) {
    state.format = format;
    viewer.overlay = format === 'none' ? null : {
      series: async (params) => {
        const data = await getJson('/api/quantisation/series', { ...params, format });
        return { ...data, overlay: { ...data.quantised, label: LABELS[format], color: COLOR } };
      },
    };
    viewer.redraw();
    if (format === 'none') clearReport();
    document.dispatchEvent(new CustomEvent('vardex-quantise', { detail: { format } }));
  }

  select.addEventListener('change', () => choose(select.value));

  async function poll() {
    for (;;) {
      const stale = state.reportFormat !== state.format || state.reportVersion !== viewer.version;
      if (state.format !== 'none' && viewer.version >= 0 && stale && !state.asking && !document.hidden) await refreshReport();
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }
  poll();

  return { state, choose, format: () => state.format };
})();
window.vardexQuantise = vardexQuantise;
