// The response viewer: the host's analysis of the filter on the output pin, charted with
// uPlot (canvas) beside the dialog: magnitude in dB or linear, phase, group delay, impulse
// and step; the requirements as a mask, green where met and red where missed; a cursor
// readout; the measured figures; and, for "Filter too Long", what to change, with buttons
// that change it. The analysis runs in vardex-host; the page asks for what it draws of it.
'use strict';

(() => {
  const token = document.querySelector('meta[name="vardex-token"]').content;
  const FORMAT_LIST = 6000, LENGTH_FIELD = 6006, VARLEN_ENTRY = 1;
  // The analysis is asked for every POLL_MS, and every EAGER_POLL_MS for a while after the dialog
  // changes or while vardex-host analyses a newer design, so that the figures follow an edit at once.
  const POLL_MS = 100, EAGER_POLL_MS = 20, EAGER_FOR_MS = 2000;
  const MET = [0, 140, 60], MISSED = [205, 30, 30];

  const VIEWS = {
    'magnitude-db': { label: 'Magnitude dB', kind: 'frequency', series: 'magnitude', key: 'magnitudeDb', unit: 'dB' },
    'magnitude': { label: 'Magnitude', kind: 'frequency', series: 'magnitude', key: 'magnitude', unit: '' },
    'phase': { label: 'Phase', kind: 'frequency', series: 'phase', key: 'phase', unit: 'rad' },
    'delay': { label: 'Group delay', kind: 'frequency', series: 'delay', key: 'delay', unit: 'samples' },
    'impulse': { label: 'Impulse', kind: 'time', series: 'impulse', key: 'y', unit: '' },
    'step': { label: 'Step', kind: 'time', series: 'step', key: 'y', unit: '' },
  };

  const viewer = {
    version: -1,        // of the analysis shown
    summary: null,      // the last /api/analysis answer with an analysis
    view: 'magnitude-db',
    logX: false,
    range: null,        // [from, to] in x units, or null for the whole range
    data: null,         // the last series answer drawn
    plot: null,
    requested: 0,       // series requests made; only the newest is drawn
    drawnVersion: -1,   // the analysis version of the series on screen
    drawnAt: 0,         // performance.now() when it was drawn
    mask: [],           // the bands drawn: { kind, met, color }
    // A second curve over the first (quantise.js): { series(params) }, whose series answers
    // carry the second curve's values at the same x, its label and colour under `overlay`.
    overlay: null,
  };
  window.vardexViewer = viewer;
  viewer.redraw = () => { if (viewer.summary) fetchSeries(); };

  // ---- Requests ------------------------------------------------------------------

  // Reads go on the page's WebSocket when it has one (parameters as a body), else over HTTP.
  async function get(path, params = {}) {
    if (typeof vardexTransport !== 'undefined') return vardexTransport.request(path, params);
    const query = new URLSearchParams(params).toString();
    const response = await fetch(query ? `${path}?${query}` : path, { headers: { 'X-Vardex-Token': token } });
    const data = await response.json();
    if (!response.ok) throw Object.assign(new Error(data.error || response.statusText), { status: response.status });
    return data;
  }

  // Changes go with the dialog's own input, in order, on the page's connection.
  function send(path, body) {
    if (typeof vardexTransport !== 'undefined') return vardexTransport.request(path, body);
    return fetch(path, {
      method: 'POST', headers: { 'X-Vardex-Token': token, 'Content-Type': 'application/json' }, body: JSON.stringify(body),
    }).then((r) => r.json());
  }

  // ---- The page's part ---------------------------------------------------------------

  const el = (tag, props = {}, ...children) => {
    const node = Object.assign(document.createElement(tag), props);
    node.append(...children);
    return node;
  };

  const section = document.getElementById('viewer');
  const toolbar = el('div', { className: 'viewer-toolbar' });
  for (const [name, view] of Object.entries(VIEWS)) {
    const button = el('button', { type: 'button', textContent: view.label });
    button.dataset.view = name;
    button.addEventListener('click', () => chooseView(name));
    toolbar.append(button);
  }
  const logBox = el('input', { type: 'checkbox', id: 'viewer-log' });
  logBox.addEventListener('change', () => { viewer.logX = logBox.checked; rebuild(); });
  const resetButton = el('button', { type: 'button', id: 'viewer-reset', textContent: 'Reset zoom' });
  resetButton.addEventListener('click', () => zoomTo(null));
  const stateLine = el('span', { id: 'viewer-state', className: 'viewer-state' });
  toolbar.append(el('label', {}, logBox, ' log frequency'), resetButton, stateLine);

  const hint = el('div', { id: 'viewer-hint', className: 'viewer-hint', hidden: true });
  const hintText = el('span', { className: 'text' });
  const hintVarLen = el('button', { type: 'button', id: 'hint-varlen' });
  const hintBlock = el('button', { type: 'button', id: 'hint-block' });
  hint.append(el('strong', { textContent: 'Filter too Long: ' }), hintText, hintVarLen, hintBlock);

  const chart = el('div', { id: 'viewer-chart', className: 'viewer-chart' });
  const figures = el('table', { id: 'viewer-figures', className: 'viewer-figures' });
  const readout = el('div', { id: 'viewer-readout', className: 'viewer-readout', textContent: ' ' });
  section.append(el('h2', { textContent: 'Response' }), toolbar, hint,
    el('div', { className: 'viewer-body' }, el('div', { className: 'viewer-plot' }, chart, readout), figures));

  // ---- Drawing ---------------------------------------------------------------------

  const rgba = (c, a) => `rgba(${c[0]},${c[1]},${c[2]},${a})`;
  const isFrequency = () => VIEWS[viewer.view].kind === 'frequency';
  const fullRange = () => {
    const a = viewer.summary.analysis;
    return isFrequency() ? [viewer.logX ? a.grid.spacingHz : 0, a.fs / 2] : [0, a.taps - 1];
  };

  // The series as uPlot takes them: x, then y; x > 0 on a logarithmic axis.
  function columns(data) {
    const key = VIEWS[viewer.view].key;
    const all = data.overlay ? [data.x, data[key], data.overlay[key]] : [data.x, data[key]];
    if (!(viewer.logX && isFrequency())) return all;
    const first = data.x.findIndex((x) => x > 0);
    return all.map((column) => column.slice(first));
  }

  function rebuild() {
    if (viewer.plot) { viewer.plot.destroy(); viewer.plot = null; }
    viewer.range = null;
    if (viewer.summary) fetchSeries();
  }

  // The canvas's height: the chart's, less a line for the legend that names two curves.
  const plotHeight = (legend) => Math.max(chart.clientHeight - (legend ? 28 : 0), 200);

  function makePlot(data) {
    const view = VIEWS[viewer.view];
    const frequency = isFrequency();
    const width = Math.max(chart.clientWidth, 300), height = plotHeight(!!data.overlay);
    const options = {
      width, height,
      legend: { show: !!data.overlay, live: false },
      cursor: { drag: { x: false, y: false }, points: { size: 6 } },
      scales: {
        x: { time: false, distr: frequency && viewer.logX ? 3 : 1, log: 10 },
        y: { range: (u, min, max) => yRange(min, max) },
      },
      axes: [
        { label: frequency ? 'frequency, Hz' : 'sample', stroke: '#333', grid: { stroke: '#e4e4e4' } },
        { label: view.unit ? `${view.label}, ${view.unit}` : view.label, stroke: '#333', grid: { stroke: '#e4e4e4' }, size: 60 },
      ],
      series: [{}, { label: 'designed', stroke: '#1f5fbf', width: 1.5, points: { show: false } }].concat(data.overlay
        ? [{ label: data.overlay.label, stroke: data.overlay.color, width: 1.5, points: { show: false } }] : []),
      hooks: { drawAxes: [drawMask], setCursor: [showReadout] },
    };
    viewer.plot = new uPlot(options, columns(data), chart);
    viewer.plot.over.addEventListener('wheel', wheel, { passive: false });
    viewer.plot.over.addEventListener('mousedown', dragStart);
    viewer.plot.over.addEventListener('dblclick', () => zoomTo(null));
  }

  function yRange(min, max) {
    if (!(Number.isFinite(min) && Number.isFinite(max))) return [0, 1];
    if (viewer.view === 'magnitude-db' && viewer.summary) {
      const floor = -(viewer.summary.analysis.aStopDb + 60);
      min = Math.max(min, floor);
      max = Math.max(max, 1);
    }
    if (viewer.view === 'delay') { const mid = (min + max) / 2; if (max - min < 1) { min = mid - 1; max = mid + 1; } }
    const pad = (max - min) * 0.05 || Math.abs(max) * 0.05 || 1;
    return [min - pad, max + pad];
  }

  // Under the curve: transition bands shaded, each band's corridor or ceiling in its colour.
  function drawMask(u) {
    viewer.mask = [];
    const summary = viewer.summary;
    if (!summary || !isFrequency() || !summary.analysis) return;
    const { ctx, bbox } = u;
    const a = summary.analysis;
    const x = (hz) => u.valToPos(Math.max(hz, u.scales.x.min), 'x', true);
    const y = (v) => u.valToPos(v, 'y', true);
    const linear = viewer.view === 'magnitude';
    const level = (db) => (linear ? 10 ** (db / 20) : db);
    ctx.save();
    ctx.beginPath();
    ctx.rect(bbox.left, bbox.top, bbox.width, bbox.height);
    ctx.clip();
    const fill = (lo, hi, top, bottom, color) => {
      const x0 = x(lo), x1 = x(hi);
      ctx.fillStyle = color;
      ctx.fillRect(x0, top, Math.max(x1 - x0, 1), Math.max(bottom - top, 2));
    };
    for (const gap of a.transitions) fill(gap.fromHz, gap.toHz, bbox.top, bbox.top + bbox.height, 'rgba(0,0,0,0.07)');
    const magnitudeView = viewer.view === 'magnitude-db' || linear;
    const delta = 10 ** (-a.aStopDb / 20);
    for (const band of a.bands) {
      const color = band.met ? MET : MISSED;
      viewer.mask.push({ kind: band.kind, met: band.met, color: rgba(color, 1) });
      if (!magnitudeView) continue;
      ctx.strokeStyle = rgba(color, 1);
      ctx.lineWidth = 2;
      const line = (lo, hi, v) => { ctx.beginPath(); ctx.moveTo(x(lo), y(v)); ctx.lineTo(x(hi), y(v)); ctx.stroke(); };
      if (band.kind === 'pass') {
        const top = y(level(a.aPassDb / 2)), bottom = y(level(-a.aPassDb / 2));
        fill(band.fromHz, band.toHz, top, bottom, rgba(color, 0.35));
        line(band.fromHz, band.toHz, level(a.aPassDb / 2));
        line(band.fromHz, band.toHz, level(-a.aPassDb / 2));
      } else if (band.kind === 'stop') {
        fill(band.fromHz, band.toHz, bbox.top, y(level(-a.aStopDb)), rgba(color, 0.18));
        line(band.fromHz, band.toHz, level(-a.aStopDb));
      } else if (band.kind === 'hilbert') {
        const db = (g) => (linear ? g : 20 * Math.log10(Math.max(g, 1e-20)));
        line(band.fromHz, band.toHz, db(1 + delta));
        line(band.fromHz, band.toHz, db(1 - Math.min(delta, 0.999)));
      } else {
        const top = 2 * Math.PI * band.toHz / a.fs;
        for (const side of [1, -1]) {
          ctx.beginPath();
          for (let i = 0; i <= 100; i++) {
            const hz = band.fromHz + (band.toHz - band.fromHz) * i / 100;
            const g = Math.max(2 * Math.PI * hz / a.fs + side * delta * top, 1e-20);
            const v = linear ? g : 20 * Math.log10(g);
            if (i === 0) ctx.moveTo(x(hz), y(v)); else ctx.lineTo(x(hz), y(v));
          }
          ctx.stroke();
        }
      }
    }
    ctx.restore();
  }

  const fixed = (v, digits) => (Number.isFinite(v) ? v.toFixed(digits) : String(v));

  function showReadout(u) {
    const i = u.cursor.idx;
    const data = viewer.data;
    if (i === null || i === undefined || !data) return;
    for (const name of ['overlayDb', 'overlayValue']) delete readout.dataset[name];
    const offset = data.x.length - u.data[0].length;  // points left off a logarithmic axis
    const k = i + offset;
    const set = (values) => { for (const [name, value] of Object.entries(values)) readout.dataset[name] = String(value); };
    if (isFrequency()) {
      set({ index: k, frequency: data.x[k], magnitudeDb: data.magnitudeDb[k], magnitude: data.magnitude[k], phase: data.phase[k], delay: data.delay[k] });
      readout.textContent = `f ${fixed(data.x[k], 3)} Hz   |H| ${fixed(data.magnitudeDb[k], 4)} dB (${data.magnitude[k].toPrecision(6)})   ` +
        `phase ${fixed(data.phase[k], 4)} rad   delay ${fixed(data.delay[k], 4)} samples`;
      if (data.overlay) {
        set({ overlayDb: data.overlay.magnitudeDb[k] });
        readout.textContent += `   ${data.overlay.label} |H| ${fixed(data.overlay.magnitudeDb[k], 4)} dB`;
      }
    } else {
      set({ index: k, sample: data.x[k], value: data.y[k] });
      readout.textContent = `n ${data.x[k]}   ${VIEWS[viewer.view].label.toLowerCase()} ${data.y[k].toPrecision(9)}`;
      if (data.overlay) {
        set({ overlayValue: data.overlay.y[k] });
        readout.textContent += `   ${data.overlay.label} ${data.overlay.y[k].toPrecision(9)}`;
      }
    }
  }

  // ---- Zoom and pan ------------------------------------------------------------------

  function zoomTo(range) {
    if (!viewer.summary) return;
    const [lo, hi] = fullRange();
    if (range) {
      let [a, b] = range;
      const minSpan = isFrequency() ? viewer.summary.analysis.grid.spacingHz * 4 : 4;
      if (b - a < minSpan) { const mid = (a + b) / 2; a = mid - minSpan / 2; b = mid + minSpan / 2; }
      if (a < lo) { b += lo - a; a = lo; }
      if (b > hi) { a -= b - hi; b = hi; }
      range = [Math.max(a, lo), Math.min(b, hi)];
      if (range[0] <= lo && range[1] >= hi) range = null;
    }
    viewer.range = range;
    if (viewer.plot) {
      const [a, b] = range || [lo, hi];
      viewer.plot.setScale('x', { min: a, max: b });
    }
    scheduleSeries();
  }

  function wheel(event) {
    event.preventDefault();
    const u = viewer.plot;
    const factor = event.deltaY < 0 ? 0.8 : 1.25;
    const at = u.posToVal(event.offsetX, 'x');
    const { min, max } = u.scales.x;
    if (viewer.logX && isFrequency()) {
      const l = Math.log10(at), l0 = Math.log10(min), l1 = Math.log10(max);
      zoomTo([10 ** (l - (l - l0) * factor), 10 ** (l + (l1 - l) * factor)]);
    } else {
      zoomTo([at - (at - min) * factor, at + (max - at) * factor]);
    }
  }

  function dragStart(event) {
    if (event.button !== 0) return;
    const u = viewer.plot;
    const startX = event.clientX;
    const { min, max } = u.scales.x;
    const width = u.bbox.width / devicePixelRatio;
    const move = (e) => {
      const shift = (e.clientX - startX) / width;
      if (viewer.logX && isFrequency()) {
        const l0 = Math.log10(min), l1 = Math.log10(max), d = (l1 - l0) * shift;
        zoomTo([10 ** (l0 - d), 10 ** (l1 - d)]);
      } else {
        const d = (max - min) * shift;
        zoomTo([min - d, max - d]);
      }
    };
    const up = () => { window.removeEventListener('mousemove', move); window.removeEventListener('mouseup', up); };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  }

  // ---- Data --------------------------------------------------------------------------

  let seriesTimer = 0;
  function scheduleSeries() {
    clearTimeout(seriesTimer);
    seriesTimer = setTimeout(fetchSeries, 40);
  }

  async function fetchSeries() {
    if (!viewer.summary) return;
    const ticket = ++viewer.requested;
    viewer.fetching = true;
    const view = VIEWS[viewer.view];
    const [from, to] = viewer.range || fullRange();
    const buckets = Math.max(64, Math.round((chart.clientWidth || 800) * 1.5));
    try {
      const params = { view: view.series, from: String(from), to: String(to), buckets: String(buckets) };
      const data = await (viewer.overlay ? viewer.overlay.series(params) : get('/api/analysis/series', params));
      if (ticket !== viewer.requested) return;  // a newer view, range or design asked since
      viewer.data = data;
      // A curve added or taken away: a new chart.
      const drawnOverlay = viewer.plot && viewer.plot.series.length > 2 ? viewer.plot.series[2].label : null;
      if (viewer.plot && drawnOverlay !== (data.overlay ? data.overlay.label : null)) { viewer.plot.destroy(); viewer.plot = null; }
      if (!viewer.plot) makePlot(data);
      else viewer.plot.setData(columns(data), false);
      viewer.plot.setScale('x', { min: from, max: to });
      viewer.drawnVersion = data.version;
      viewer.drawnAt = performance.now();
      chart.dataset.version = String(data.version);
      chart.dataset.view = viewer.view;
    } catch (error) {
      stateLine.textContent = error.message;
    } finally {
      if (ticket === viewer.requested) viewer.fetching = false;
    }
  }

  function chooseView(name) {
    viewer.view = name;
    for (const button of toolbar.querySelectorAll('button[data-view]')) button.classList.toggle('active', button.dataset.view === name);
    rebuild();
  }

  // ---- Figures and the hint ----------------------------------------------------------

  const db = (gain) => `${fixed(gain.dB, 4)} dB`;
  function drawFigures(summary) {
    const a = summary.analysis;
    const rows = [
      ['N', `${a.taps} taps`],
      ['delay', `${a.delay.samples} samples, ${fixed(a.delay.ms, 4)} ms`],
      ['DC gain', db(a.dcGain)],
      ['fs/2 gain', db(a.nyquistGain)],
      ['pass-band gain', db(a.passBandGain)],
      ['-6 dB', a.halfAmplitudeHz.length ? a.halfAmplitudeHz.map((f) => `${fixed(f, 2)} Hz`).join(', ') : 'none'],
    ];
    const body = rows.map(([label, value]) => el('tr', {}, el('th', { textContent: label }), el('td', { textContent: value })));
    a.bands.forEach((band, i) => {
      const row = el('tr', { className: band.met ? 'met' : 'missed' },
        el('th', { textContent: `${band.kind} ${fixed(band.fromHz, 0)}..${fixed(band.toHz, 0)} Hz` }),
        el('td', { textContent: `${band.measure} ${fixed(band.valueDb, 4)} dB: ${band.verdict}` }));
      row.dataset.band = String(i);
      row.dataset.verdict = band.verdict;
      body.push(row);
    });
    body.push(el('tr', {}, el('th', { textContent: 'grid' }),
      el('td', { textContent: `${a.grid.points} points, analysed in ${fixed(summary.milliseconds, 1)} ms` })));
    figures.replaceChildren(...body);
  }

  function drawHint(fit) {
    hint.hidden = !fit;
    if (!fit) return;
    hintText.textContent = fit.text;
    hintVarLen.hidden = !fit.varLenLength;
    hintVarLen.textContent = fit.varLen ? `Length ${fit.varLenLength}` : `VarLen, Length ${fit.varLenLength}`;
    // The dialog takes a new format only while processing is stopped: stop, choose, start again.
    hintVarLen.onclick = async () => {
      await send('/api/host/stop', {});
      if (!fit.varLen) await send('/api/input', { action: 'select', id: FORMAT_LIST, index: VARLEN_ENTRY });
      await send('/api/input', { action: 'setText', id: LENGTH_FIELD, text: String(fit.varLenLength) });
      await send('/api/input', { action: 'key', id: LENGTH_FIELD, key: 'Enter' });
      await send('/api/host/start', {});
    };
    hintBlock.hidden = !fit.blockSize;
    hintBlock.textContent = `Block size ${fit.blockSize}`;
    hintBlock.onclick = () => send('/api/host/values', { blockSize: fit.blockSize });
  }

  function applySummary(summary) {
    drawHint(summary.fit);
    const notes = [];
    if (summary.busy) notes.push('analysing…');
    if (summary.refusal) notes.push(`no analysis: ${summary.refusal}`);
    if (summary.analysis && !summary.pinHoldsDialogDesign) notes.push(`the pin carries an earlier design (the dialog: ${summary.status})`);
    stateLine.textContent = notes.join('; ');
    if (!summary.analysis) return;
    const sameFilter = viewer.summary && viewer.summary.analysis.taps === summary.analysis.taps &&
      viewer.summary.analysis.fs === summary.analysis.fs;
    viewer.summary = summary;
    if (!sameFilter) viewer.range = null;
    drawFigures(summary);
    fetchSeries();
  }

  let eagerUntil = 0, wakePoll = null;
  if (typeof vardexTransport !== 'undefined') {
    vardexTransport.on('state', () => { eagerUntil = performance.now() + EAGER_FOR_MS; if (wakePoll) wakePoll(); });
  }

  async function poll() {
    for (;;) {
      try {
        if (!document.hidden) {
          const summary = await get('/api/analysis', { since: String(viewer.version) });
          if (summary.busy) eagerUntil = Math.max(eagerUntil, performance.now() + EAGER_FOR_MS);
          if (!summary.unchanged) {
            viewer.version = summary.version;
            applySummary(summary);
          } else if (viewer.summary) {
            stateLine.textContent = summary.busy ? 'analysing…' : stateLine.textContent.replace('analysing…', '');
            // A drawing that fell behind the figures (a request lost on the way) is asked for again.
            if (viewer.drawnVersion < viewer.version && !viewer.fetching) fetchSeries();
          }
        }
      } catch (error) {
        console.error(`viewer: ${error.message}`);  // the dialog's connection line says when vardex-host is gone
      }
      await new Promise((resolve) => {
        wakePoll = resolve;
        setTimeout(resolve, performance.now() < eagerUntil ? EAGER_POLL_MS : POLL_MS);
      });
      wakePoll = null;
    }
  }

  new ResizeObserver(() => {
    if (viewer.plot) viewer.plot.setSize({ width: Math.max(chart.clientWidth, 300), height: plotHeight(viewer.plot.series.length > 2) });
  }).observe(chart);

  chooseView(viewer.view);
  poll();
})();
