// Measures how long an edit takes to reach the response viewer while the host processes at
// the block rate: from the Enter key in f1 to the frame in which the viewer shows the new
// design's figures and curve (its tap count, drawn from the newest analysis), at about 240
// taps (PlayBuffer, block 512) and at about 10^6 (VarLen, Length 999999, block 512).
// Prints the figures, and for each size when the dialog showed the new N and how long the
// analysis took in vardex-host; asserts nothing.
// Usage: node viewer-latency.mjs /path/to/vardex-host [edits]
import { control, launchBrowser, startServe, tempFolder, waitForValue } from './serve.mjs';

const hostPath = process.argv[2];
const edits = Number(process.argv[3] || 10);
if (!hostPath) {
  console.error('usage: node viewer-latency.mjs /path/to/vardex-host [edits]');
  process.exit(2);
}
const ID = { format: 6000, length: 6006, f2: 6005, f1: 6007, filtLen: 6011 };

async function typeInto(page, id, text) {
  await page.click(control(id));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// The viewer has drawn the newest analysis, of a design of `taps` taps that the pin carries.
function drawn(page, taps, timeout = 120000) {
  return page.waitForFunction((n) => {
    const v = window.vardexViewer;
    return v.summary && v.summary.analysis && v.summary.analysis.taps === n && v.summary.pinHoldsDialogDesign &&
      v.drawnVersion === v.version && !v.fetching;
  }, taps, { timeout, polling: 50 });
}

// One edit of f1: the times from Enter (page clock) to the dialog's new N, the figures
// table's change and the frame that shows the drawn curve.
async function timedEdit(page, f1) {
  await page.click(control(ID.f1));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(f1);
  await page.waitForFunction(() => window.vardex.pending === 0);
  const before = await page.$eval(control(ID.filtLen), (el) => el.value);
  await page.evaluate(([lengthSelector, old]) => {
    const field = document.querySelector(lengthSelector);
    const figures = document.getElementById('viewer-figures');
    window.vardexMeasure = new Promise((resolve) => {
      let start = null, dialog = null, table = null;
      document.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') start = performance.now();
      }, { capture: true, once: true });
      new MutationObserver((_, observer) => {
        const v = window.vardexViewer;
        if (start !== null && v.summary && String(v.summary.analysis.taps) === field.value && field.value !== old) {
          table = performance.now() - start;
          observer.disconnect();
        }
      }).observe(figures, { childList: true, subtree: true });
      const check = () => {
        const v = window.vardexViewer;
        if (start !== null && dialog === null && field.value !== old) dialog = performance.now() - start;
        const shown = dialog !== null && table !== null && v.summary && String(v.summary.analysis.taps) === field.value &&
          v.summary.pinHoldsDialogDesign && v.drawnVersion === v.version && v.drawnAt - start > table - 1;
        if (shown) resolve({ dialog, table, frame: performance.now() - start, analysisMs: v.summary.milliseconds });
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
  }, [control(ID.filtLen), before]);
  await page.keyboard.press('Enter');
  return page.evaluate(() => window.vardexMeasure);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(0)} ms, p90 ${at(0.9).toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms`;
}

async function series(page, label, values, count) {
  const results = [];
  for (let i = 0; i < count + 1; i++) {
    const outcome = await timedEdit(page, values[i % 2]);
    if (process.env.VARDEX_LATENCY_TRACE) console.log(label, i, JSON.stringify(outcome));
    if (i > 0) results.push(outcome);  // the first edit of a size also plans its transform
  }
  const taps = await page.$eval(control(ID.filtLen), (el) => el.value);
  console.log(`${label} (N = ${taps} and the other f1's), ${count} edits, processing at the block rate (512 at 48000 Hz):`);
  console.log(`  Enter to the dialog's new N:          ${summary(results.map((r) => r.dialog))}`);
  console.log(`  Enter to the viewer's new figures:    ${summary(results.map((r) => r.table))}`);
  console.log(`  Enter to the frame with the new curve: ${summary(results.map((r) => r.frame))}`);
  console.log(`  the analysis in vardex-host:          ${summary(results.map((r) => r.analysisMs))}`);
}

const server = await startServe(hostPath, { cwd: tempFolder('vardex-viewer-latency-') });
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForValue(page, ID.filtLen, '243');
  await drawn(page, 243);
  await series(page, 'about 240 taps', ['2100', '2000'], edits);

  // About 10^6 taps: VarLen with the longest Length the field takes, and a transition of 0.245 Hz.
  const request = (path, body) => page.evaluate(([p, b]) => vardexTransport.request(p, b), [path, body]);
  await request('/api/host/stop', {});
  await request('/api/input', { action: 'select', id: ID.format, index: 1 });
  await request('/api/input', { action: 'setText', id: ID.length, text: '999999' });
  await request('/api/input', { action: 'key', id: ID.length, key: 'Enter' });
  await request('/api/host/start', {});
  await typeInto(page, ID.f1, '2000');
  await typeInto(page, ID.f2, '2000.245');
  await page.waitForFunction((selector) => Number(document.querySelector(selector).value) > 900000, control(ID.filtLen),
    { timeout: 120000 });
  const big = Number(await page.$eval(control(ID.filtLen), (el) => el.value));
  await drawn(page, big);
  await series(page, 'about 10^6 taps', ['1999.999', '2000'], edits);
} finally {
  await browser.close();
  await server.stop();
}
