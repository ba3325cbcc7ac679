// Benchmark: how long an edit takes to repaint the graph in the page, beside a bare authenticated
// round trip to the host, while the host processes at the block rate. An edit is the Enter key in
// f1 (a new cut-off, the same tap count); it is timed from that key to the arrival of the graph's
// new picture, to its painting on the graph's canvas, and to the next animation frame after it.
// The bare round trips are a request over the page's WebSocket and an HTTP request, each for a
// route that does nothing (answered "not found" after the token is checked). Each edit's time is
// also set against the median of a few HTTP round trips made in the same page just before it:
// the ratio's median and spread are printed. Prints the figures; asserts nothing.
// Edits come at a person's pace, VARDEX_LATENCY_SETTLE_MS (default 400) apart. They alternate between
// two stop-band edges; with VARDEX_LATENCY_FRESH=1 every edit takes an edge not met before (so the
// grid's level labels are new ones too).
// Usage: node graph-latency.mjs /path/to/vardex-host [edits] [taps: 243 or 1000001]
import { control, launchBrowser, startServe, tempFolder, waitForValue, waitUntil } from './serve.mjs';

const [hostPath, editArg, tapArg] = process.argv.slice(2);
const edits = Number(editArg || 40);
const taps = Number(tapArg || 243);
const settleMs = Number(process.env.VARDEX_LATENCY_SETTLE_MS ?? 400);
const fresh = process.env.VARDEX_LATENCY_FRESH === '1';
if (!hostPath || !(taps === 243 || taps === 1000001)) {
  console.error('usage: node graph-latency.mjs /path/to/vardex-host [edits] [243|1000001]');
  process.exit(2);
}
const ID = { f2: 6005, f1: 6007, filtLen: 6011, fft: 6030, graph: 123456 };
// Low pass with Apass 0.1 dB, Astop 80 dB at 48 kHz: f2 is the pass-band edge, f1 the stop-band
// edge; two stop-band edges a hair apart give two curves of the same length.
const plan = taps === 243 ? { f2: '1000', f1: ['2000', '2001'] } : { f2: '1000', f1: ['1000.2408', '1000.24081'] };
// The i-th edit's edge: one of the two, or (fresh) one of `edits` edges spread between them.
const edgeOf = (i) => {
  if (!fresh) return plan.f1[i % 2];
  const [low, high] = plan.f1.map(Number);
  return String(low + ((high - low) * (i + 1)) / (edits + 1));
};

const server = await startServe(hostPath, { cwd: tempFolder('vardex-graph-latency-') });
const browser = await launchBrowser();

async function typeInto(page, id, text) {
  await page.click(control(id));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => window.vardex.pending === 0);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p10: at(0.1), p90: at(0.9), max: sorted.at(-1) };
}
const show = (s) => `median ${s.median.toFixed(2)} ms (p10 ${s.p10.toFixed(2)}, p90 ${s.p90.toFixed(2)}, max ${s.max.toFixed(2)})`;

try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await waitForValue(page, ID.filtLen, '243');
  await page.click(control(ID.fft));
  await waitUntil(page, 'the graph', (selector) => {
    const canvas = document.querySelector(selector);
    return canvas && !canvas.hidden && canvas.dataset.version !== undefined;
  }, `${control(ID.graph)} canvas`);
  await typeInto(page, ID.f2, plan.f2);
  await typeInto(page, ID.f1, plan.f1[1]);
  // The dialog's count for these edges, within a per cent of the one asked for.
  await page.waitForFunction(([selector, want]) => Math.abs(Number(document.querySelector(selector).value) - want) <= want / 100,
    [control(ID.filtLen), taps], { timeout: 60000 });
  const shownTaps = await page.$eval(control(ID.filtLen), (el) => el.value);

  // Bare round trips, alternating the two kinds.
  const bareTrips = ({ token, rounds }) => (async () => {
    const ws = [];
    const http = [];
    for (let i = 0; i < rounds; i++) {
      let start = performance.now();
      await vardexTransport.request('/api/nothing').catch(() => {});
      ws.push(performance.now() - start);
      start = performance.now();
      await (await fetch(`/api/nothing?token=${token}`)).text();
      http.push(performance.now() - start);
    }
    return { ws, http };
  })();
  const bare = await page.evaluate(bareTrips, { token: server.token, rounds: 60 });

  const arrivals = [];  // Enter to the new picture's message
  const paints = [];    // ... to its painting on the canvas
  const frames = [];    // ... to the next animation frame after that
  const ratios = [];    // painting / the median HTTP round trip just before the edit
  for (let i = 0; i < edits; i++) {
    await page.click(control(ID.f1));
    await page.keyboard.press('Control+A');
    await page.keyboard.type(edgeOf(i));
    await page.waitForFunction(() => window.vardex.pending === 0);
    // At a person's pace: what the last edit set going (the response viewer's requests, the
    // host's pushes) has settled before the next one.
    await page.waitForTimeout(settleMs);
    const near = await page.evaluate(bareTrips, { token: server.token, rounds: 5 });
    const nearHttp = summary(near.http).median;
    // The listeners are in place before the key goes down.
    await page.evaluate((selector) => {
      const canvas = document.querySelector(selector);
      const before = Number(canvas.dataset.version);
      window.vardexGraphMeasure = new Promise((resolve) => {
        let start = null;
        let arrived = null;
        document.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') start = performance.now();
        }, { capture: true, once: true });
        window.vardexGraphArrived = (head) => {
          if (start !== null && arrived === null && head.v > before) arrived = performance.now() - start;
        };
        if (!window.vardexHooked) {
          window.vardexHooked = true;
          // Ahead of the page's own listener, which paints the picture.
          vardexTransport.listeners.graph.unshift((head) => window.vardexGraphArrived(head));
        }
        const painted = (event) => {
          if (start === null || !(event.detail.version > before)) return;
          canvas.removeEventListener('vardex-picture', painted);
          const paint = performance.now() - start;
          requestAnimationFrame(() => resolve({ arrived, paint, frame: performance.now() - start }));
        };
        canvas.addEventListener('vardex-picture', painted);
      });
    }, `${control(ID.graph)} canvas`);
    await page.keyboard.press('Enter');
    const { arrived, paint, frame } = await page.evaluate(() => window.vardexGraphMeasure);
    if (process.env.VARDEX_LATENCY_TRACE) console.log(i, arrived?.toFixed(2), paint.toFixed(2), frame.toFixed(2), nearHttp.toFixed(2));
    arrivals.push(arrived ?? paint);
    paints.push(paint);
    frames.push(frame);
    ratios.push(paint / nearHttp);
  }
  const wsTrip = summary(bare.ws);
  const httpTrip = summary(bare.http);
  const paint = summary(paints);
  const ratio = summary(ratios);
  console.log(`${shownTaps} taps, ${edits} edits ${settleMs} ms apart${fresh ? ', each to a new edge' : ''}, ` +
              'processing at the block rate (512 at 48000 Hz)');
  console.log(`bare round trip over the WebSocket: ${show(wsTrip)}`);
  console.log(`bare round trip over HTTP:          ${show(httpTrip)}`);
  console.log(`Enter to the new picture's arrival: ${show(summary(arrivals))}`);
  console.log(`Enter to the graph's new picture:   ${show(paint)}`);
  console.log(`Enter to the next frame after it:   ${show(summary(frames))}`);
  console.log(`ratio of medians, new picture / bare round trip: ${(paint.median / wsTrip.median).toFixed(2)} (WebSocket), ` +
              `${(paint.median / httpTrip.median).toFixed(2)} (HTTP)`);
  console.log(`ratio per edit, new picture / median of 5 HTTP round trips just before it: median ${ratio.median.toFixed(2)} ` +
              `(p10 ${ratio.p10.toFixed(2)}, p90 ${ratio.p90.toFixed(2)}, max ${ratio.max.toFixed(2)})`);
} finally {
  await browser.close();
  await server.stop();
}
