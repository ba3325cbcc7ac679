// Listening and downloads: plays white or pink noise, a logarithmic sweep or a file the
// user picks through the filter on the output pin (a Web Audio convolver, normalisation
// off), with an A/B switch against the unfiltered signal (delayed by the filter's delay,
// so the two line up), a level meter and a volume that starts low. The coefficients
// follow the design as it changes. The download buttons fetch the exports of
// GET /api/export/FORMAT (the C header with the integers of the format the viewer quantises
// to, when that is a fixed-point one). The panel builds itself beside the host panel.
'use strict';

const vardexListen = (() => {
  const FORMATS = [
    ['csv', 'CSV'], ['json', 'JSON'], ['npy', 'NumPy'], ['mat', 'MATLAB'],
    ['h', 'C header'], ['wav', 'WAV'], ['txt', 'Text'],
  ];
  const SOURCES = [['white', 'White noise'], ['pink', 'Pink noise'], ['sweep', 'Log sweep'], ['file', 'Audio file']];
  const LOOP_SECONDS = 4;
  const SWEEP_SECONDS = 10;
  const LEVEL = 0.25;           // peak of the generated signals
  const START_VOLUME_DB = -20;

  const filter = { taps: null, fs: 0, key: '' };   // the pin's design as last fetched
  const live = { context: null, nodes: null, source: null, fileBuffer: null, raf: 0 };
  const $$ = (id) => document.getElementById(id);

  // ---- Signals -----------------------------------------------------------------

  function whiteNoise(context, seconds) {
    const buffer = context.createBuffer(1, Math.round(seconds * context.sampleRate), context.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < data.length; i++) data[i] = LEVEL * (2 * Math.random() - 1);
    return buffer;
  }

  // White noise through Paul Kellet's economy pink filter (within 0.5 dB of -3 dB/octave).
  function pinkNoise(context, seconds) {
    const buffer = whiteNoise(context, seconds);
    const data = buffer.getChannelData(0);
    let b0 = 0, b1 = 0, b2 = 0, peak = 0;
    for (let i = 0; i < data.length; i++) {
      const white = data[i];
      b0 = 0.99765 * b0 + white * 0.0990460;
      b1 = 0.96300 * b1 + white * 0.2965164;
      b2 = 0.57000 * b2 + white * 1.0526913;
      data[i] = b0 + b1 + b2 + white * 0.1848;
      peak = Math.max(peak, Math.abs(data[i]));
    }
    for (let i = 0; i < data.length; i++) data[i] *= LEVEL / peak;
    return buffer;
  }

  // A sine whose frequency rises exponentially from 20 Hz to 20 kHz (or just below Nyquist).
  function logSweep(context, seconds) {
    const rate = context.sampleRate;
    const buffer = context.createBuffer(1, Math.round(seconds * rate), rate);
    const data = buffer.getChannelData(0);
    const f1 = 20, f2 = Math.min(20000, 0.45 * rate);
    const k = Math.log(f2 / f1);
    for (let i = 0; i < data.length; i++) {
      const t = i / rate;
      data[i] = LEVEL * Math.sin(2 * Math.PI * f1 * seconds / k * (Math.exp(t * k / seconds) - 1));
    }
    return buffer;
  }

  function signalBuffer(context, kind) {
    if (kind === 'pink') return pinkNoise(context, LOOP_SECONDS);
    if (kind === 'sweep') return logSweep(context, SWEEP_SECONDS);
    if (kind === 'file') return live.fileBuffer;
    return whiteNoise(context, LOOP_SECONDS);
  }

  // ---- The audio graph -----------------------------------------------------------

  function impulseBuffer(context, taps) {
    const buffer = context.createBuffer(1, taps.length, context.sampleRate);
    buffer.getChannelData(0).set(Float32Array.from(taps));
    return buffer;
  }

  // source -> convolver -> wet gain \
  //        -> delay     -> dry gain  -> volume -> analyser -> destination
  // Works on an AudioContext and on an OfflineAudioContext alike.
  function buildGraph(context, taps, { filtered = true, volumeDb = START_VOLUME_DB } = {}) {
    const convolver = context.createConvolver();
    convolver.normalize = false;   // before the buffer: the taps are the filter's gain
    convolver.buffer = impulseBuffer(context, taps);
    const delay = context.createDelay(Math.max(1, taps.length / context.sampleRate));
    delay.delayTime.value = (taps.length - 1) / 2 / context.sampleRate;
    const wet = context.createGain();
    const dry = context.createGain();
    const level = context.createGain();
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    convolver.connect(wet);
    delay.connect(dry);
    wet.connect(level);
    dry.connect(level);
    level.connect(analyser);
    analyser.connect(context.destination);
    const nodes = { context, convolver, delay, wet, dry, level, analyser };
    setFiltered(nodes, filtered);
    level.gain.value = Math.pow(10, volumeDb / 20);
    return nodes;
  }

  function connectSource(nodes, source) {
    source.connect(nodes.convolver);
    source.connect(nodes.delay);
  }

  function setFiltered(nodes, filtered) {
    nodes.wet.gain.value = filtered ? 1 : 0;
    nodes.dry.gain.value = filtered ? 0 : 1;
  }

  function updateTaps(nodes, taps) {
    nodes.convolver.buffer = impulseBuffer(nodes.context, taps);
    nodes.delay.delayTime.value = Math.min((taps.length - 1) / 2 / nodes.context.sampleRate, nodes.delay.delayTime.maxValue);
  }

  // ---- The pin's filter ----------------------------------------------------------

  async function fetchExport(format, query = {}) {
    const search = new URLSearchParams({ ...query, token: vardexTransport.token });
    const response = await fetch(`/api/export/${format}?${search}`);
    if (!response.ok) {
      let message = `status ${response.status}`;
      try { message = (await response.json()).error || message; } catch { /* not JSON */ }
      throw new Error(message);
    }
    return response;
  }

  async function refreshFilter() {
    try {
      const exported = await (await fetchExport('json')).json();
      filter.taps = exported.coefficients;
      filter.fs = exported.metadata.fs_hz;
      if (live.nodes) updateTaps(live.nodes, filter.taps);
      say(live.context ? rateNote(live.context) : `${filter.taps.length} taps at ${filter.fs} Hz`);
    } catch (error) {
      filter.taps = null;
      say(`No filter to play: ${error.message}`, true);
    }
  }

  // The pin's block changes with every new design: fetch the taps again, one request at a time.
  let refreshing = null;
  let again = false;
  function onOutput(out) {
    const key = JSON.stringify([out.count, out.nonZero, out.values || [out.min, out.max]]);
    if (key === filter.key) return;
    filter.key = key;
    if (refreshing) { again = true; return; }
    refreshing = refreshFilter().finally(() => {
      refreshing = null;
      if (again) { again = false; refreshing = refreshFilter().finally(() => { refreshing = null; }); }
    });
  }

  function rateNote(context) {
    if (!filter.taps) return '';
    if (context.sampleRate === filter.fs) return `Playing at the design's ${filter.fs} Hz, ${filter.taps.length} taps`;
    return `The browser plays at ${context.sampleRate} Hz, not at the design's ${filter.fs} Hz: ` +
      `the response is heard at frequencies scaled by ${(context.sampleRate / filter.fs).toFixed(4)}`;
  }

  // ---- Playing -------------------------------------------------------------------

  function newContext() {
    try {
      return new AudioContext({ sampleRate: filter.fs });
    } catch {
      return new AudioContext();   // the browser refuses that rate: its own, and the note says so
    }
  }

  async function play() {
    stop();
    if (!filter.taps) await refreshFilter();
    if (!filter.taps) return;
    const kind = $$('listen-source').value;
    if (!live.context || (live.context.sampleRate !== filter.fs && kind !== 'file')) {
      if (live.context) live.context.close();
      live.context = newContext();
      live.fileBuffer = null;
    }
    if (kind === 'file' && !live.fileBuffer) await loadFile();
    if (kind === 'file' && !live.fileBuffer) { say('Choose an audio file first', true); return; }
    await live.context.resume();
    live.nodes = buildGraph(live.context, filter.taps, { filtered: $$('listen-filtered').checked, volumeDb: volumeDb() });
    live.source = live.context.createBufferSource();
    live.source.buffer = signalBuffer(live.context, kind);
    live.source.loop = true;
    connectSource(live.nodes, live.source);
    live.source.start();
    $$('listen-play').textContent = 'Stop';
    say(rateNote(live.context));
    meter();
  }

  function stop() {
    if (live.source) { live.source.stop(); live.source.disconnect(); }
    if (live.nodes) live.nodes.level.disconnect();
    live.source = null;
    live.nodes = null;
    cancelAnimationFrame(live.raf);
    $$('listen-play').textContent = 'Play';
    $$('listen-level').value = -90;
    $$('listen-level-text').textContent = '';
  }

  function meter() {
    if (!live.nodes) return;
    const samples = new Float32Array(live.nodes.analyser.fftSize);
    live.nodes.analyser.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const s of samples) sum += s * s;
    const db = Math.max(-90, 10 * Math.log10(sum / samples.length + 1e-20));
    $$('listen-level').value = db;
    $$('listen-level-text').textContent = `${db.toFixed(1)} dBFS`;
    live.raf = requestAnimationFrame(meter);
  }

  function volumeDb() { return Number($$('listen-volume').value); }

  async function loadFile() {
    const file = $$('listen-file').files[0];
    if (!file) return;
    if (!live.context) live.context = newContext();
    try {
      live.fileBuffer = await live.context.decodeAudioData(await file.arrayBuffer());
      say(`${file.name}: ${live.fileBuffer.duration.toFixed(1)} s, ${live.fileBuffer.numberOfChannels} channel(s)`);
    } catch {
      live.fileBuffer = null;
      say(`${file.name} is not audio the browser can decode`, true);
    }
  }

  // The C header also carries the integers of the fixed-point format the viewer quantises to.
  let fixedFormat = null;
  function followQuantisation(format) {
    fixedFormat = ['q15', 'q23', 'q31'].includes(format) ? format : null;
    const button = document.querySelector('#listen-panel button[data-format="h"]');
    button.textContent = fixedFormat ? `C header + ${fixedFormat.toUpperCase()}` : 'C header';
  }

  async function download(format) {
    try {
      const query = format === 'h' && fixedFormat ? { fixed: fixedFormat } : {};
      const blob = await (await fetchExport(format, query)).blob();
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = `vardex-filter.${format}`;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    } catch (error) {
      say(`Download failed: ${error.message}`, true);
    }
  }

  // ---- The panel -----------------------------------------------------------------

  function say(text, error = false) {
    const message = $$('listen-message');
    message.textContent = text;
    message.classList.toggle('error', error);
  }

  function element(tag, attributes = {}, children = []) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'text') node.textContent = value; else node.setAttribute(name, value);
    }
    node.append(...children);
    return node;
  }

  function buildPanel() {
    const source = element('select', { id: 'listen-source' },
      SOURCES.map(([value, text]) => element('option', { value, text })));
    const panel = element('section', { id: 'listen-panel', 'aria-label': 'Listen' }, [
      element('h2', { text: 'Listen' }),
      element('div', { class: 'row' }, [
        element('label', { text: 'Signal ' }, [source]),
        element('input', { id: 'listen-file', type: 'file', accept: 'audio/*', hidden: '' }),
        element('button', { type: 'button', id: 'listen-play', text: 'Play' }),
      ]),
      element('div', { class: 'row' }, [
        element('label', {}, [element('input', { id: 'listen-filtered', type: 'checkbox', checked: '' }),
          ' A: filtered (clear for B: unfiltered)']),
      ]),
      element('div', { class: 'row' }, [
        element('label', { text: 'Volume ' }, [
          element('input', { id: 'listen-volume', type: 'range', min: '-60', max: '0', step: '1',
            value: String(START_VOLUME_DB) })]),
        element('meter', { id: 'listen-level', min: '-90', max: '0', low: '-20', high: '-6', value: '-90' }),
        element('span', { id: 'listen-level-text' }),
      ]),
      element('div', { id: 'listen-message', class: 'message', role: 'status' }),
      element('h2', { text: 'Download the filter' }),
      element('div', { class: 'row' }, FORMATS.map(([format, text]) =>
        element('button', { type: 'button', 'data-format': format, text }))),
    ]);
    $$('desktop').append(panel);

    source.addEventListener('change', () => {
      $$('listen-file').hidden = source.value !== 'file';
      if (live.source) play();
    });
    $$('listen-file').addEventListener('change', async () => {
      live.fileBuffer = null;
      await loadFile();
      if (live.source) play();
    });
    $$('listen-play').addEventListener('click', () => (live.source ? stop() : play()));
    $$('listen-filtered').addEventListener('change', (event) => {
      if (live.nodes) setFiltered(live.nodes, event.target.checked);
    });
    $$('listen-volume').addEventListener('input', () => {
      if (live.nodes) live.nodes.level.gain.value = Math.pow(10, volumeDb() / 20);
    });
    for (const button of panel.querySelectorAll('button[data-format]')) {
      button.addEventListener('click', () => download(button.dataset.format));
    }
  }

  buildPanel();
  vardexTransport.on('output', onOutput);
  document.addEventListener('vardex-quantise', (event) => followQuantisation(event.detail.format));

  // For tests: the graph the page plays through, on any context, and the filter it uses.
  return { filter, buildGraph, connectSource, setFiltered, whiteNoise, pinkNoise, logSweep, refreshFilter,
    playing: () => live.nodes };
})();
window.vardexListen = vardexListen;
