// Browser tests of the response viewer of `vardex-host serve`: chromium works the page as a
// user would (mouse, wheel, keyboard) against a live host with processing running.
// Usage: node viewer.mjs /path/to/vardex-host
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import { after, before, describe, it } from 'node:test';
import { control, controlState, launchBrowser, tempFolder, waitForValue, waitUntil, withServedPage } from './serve.mjs';

const hostPath = process.argv[2] || process.env.VARDEX_HOST;
if (!hostPath) {
  console.error('usage: node viewer.mjs /path/to/vardex-host');
  process.exit(2);
}
const ID = { f2: 6005, f1: 6007, aPass: 6009, aStop: 6010, filtLen: 6011, status: 6024 };

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function viewerTest(name, body) {
  const ready = async (page) => {
    await waitForValue(page, ID.filtLen, '243');
    await waitForDrawn(page, (v) => v.summary && v.summary.analysis.taps === 243);
  };
  it(name, () => withServedPage(browser, hostPath, { name: `viewer-${name}`, viewport: { width: 1600, height: 1000 }, ready }, body));
}

// Waits until the viewer has drawn the newest analysis and `check` holds for it.
// The viewer's state as the tests look at it.
function viewerState(page) {
  return page.evaluate(() => {
    const v = window.vardexViewer;
    return {
      version: v.version, drawnVersion: v.drawnVersion, plot: !!v.plot, view: v.view, logX: v.logX,
      summary: v.summary, points: v.data ? v.data.x.length : 0, first: v.data?.x[0], last: v.data?.x.at(-1),
      distr: v.plot?.scales.x.distr,
    };
  });
}

// Waits until the viewer has drawn the newest analysis and `check` holds for its state.
async function waitForDrawn(page, check, what = 'the viewer drawn') {
  const deadline = Date.now() + 15000;
  for (;;) {
    const v = await viewerState(page);
    if (v.drawnVersion === v.version && v.drawnVersion >= 0 && v.plot && v.summary && check(v)) return v;
    if (Date.now() > deadline) {
      throw new Error(`the page never showed ${what} (the viewer: version ${v.version}, drawn ${v.drawnVersion}, ` +
        `${v.summary?.analysis.taps} taps, aStop ${v.summary?.analysis.aStopDb})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function typeAndEnter(page, id, text) {
  await page.click(control(id));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// Pixels of the chart's canvas that are the curve's blue (or, for the overlay, its orange).
function curvePixels(page, overlay = false) {
  return page.evaluate((orange) => {
    const u = window.vardexViewer.plot;
    const { data } = u.ctx.getImageData(0, 0, u.ctx.canvas.width, u.ctx.canvas.height);
    const blue = (r, g, b) => b > 150 && r < 90 && g < 140;
    const isOrange = (r, g, b) => r > 200 && g > 80 && g < 160 && b < 80;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if ((orange ? isOrange : blue)(data[i], data[i + 1], data[i + 2])) count++;
    return count;
  }, overlay);
}

// The colour of the canvas at a value of the x and y scales.
function colourAt(page, x, y) {
  return page.evaluate(([xv, yv]) => {
    const u = window.vardexViewer.plot;
    const px = Math.round(u.valToPos(xv, 'x', true)), py = Math.round(u.valToPos(yv, 'y', true));
    const [r, g, b] = u.ctx.getImageData(px, py, 1, 1).data;
    return { r, g, b };
  }, [x, y]);
}

const xScale = (page) => page.evaluate(() => ({ ...window.vardexViewer.plot.scales.x }));

function rawRequest(server, target, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.port, path: target, headers }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('the response viewer', () => {
  viewerTest('draws every view, zooms with the wheel and resets on a double click', async ({ page }) => {
    for (const view of ['magnitude-db', 'magnitude', 'phase', 'delay', 'impulse', 'step']) {
      await page.click(`#viewer [data-view="${view}"]`);
      await waitForDrawn(page, (v) => v.view === view && v.points > 100, view);
      assert.ok(await curvePixels(page) > 150, `${view}: no curve drawn`);
    }
    await page.click('#viewer [data-view="magnitude-db"]');
    await waitForDrawn(page, (v) => v.view === 'magnitude-db');
    const full = await xScale(page);
    assert.equal(full.min, 0);
    assert.equal(full.max, 24000);
    const box = await page.$eval('#viewer-chart .u-over', (el) => { const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    await page.mouse.move(box.x + box.w * 0.25, box.y + box.h / 2);
    for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -100);
    await waitUntil(page, 'a zoomed axis', () => { const s = window.vardexViewer.plot.scales.x; return s.max - s.min < 12000; });
    const zoomed = await xScale(page);
    // Zoomed about the pointer: the frequency under it stays inside.
    assert.ok(zoomed.min < 6000 && zoomed.max > 6000 && zoomed.min > 0, JSON.stringify(zoomed));
    // The finer view fetches its own, denser points.
    await waitForDrawn(page, (v) => v.first >= zoomed.min - 1 && v.last <= zoomed.max + 1, 'the zoomed range');
    // Drag pans.
    await page.mouse.move(box.x + box.w * 0.5, box.y + box.h / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.w * 0.3, box.y + box.h / 2, { steps: 5 });
    await page.mouse.up();
    const panned = await xScale(page);
    assert.ok(panned.min > zoomed.min, `drag did not pan: ${JSON.stringify(panned)}`);
    await page.mouse.dblclick(box.x + box.w / 2, box.y + box.h / 2);
    await waitUntil(page, 'the whole axis again', () => { const s = window.vardexViewer.plot.scales.x; return s.min === 0 && s.max === 24000; });
    // The logarithmic frequency axis.
    await page.check('#viewer-log');
    await waitForDrawn(page, (v) => v.logX && v.distr === 3);
    assert.ok(await curvePixels(page) > 150, 'no curve on the logarithmic axis');
  });

  viewerTest('the readout at a chosen frequency equals the JSON there', async ({ page, server }) => {
    const chosen = 3000;
    const box = await page.$eval('#viewer-chart .u-over', (el) => { const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    const px = await page.evaluate((f) => window.vardexViewer.plot.valToPos(f, 'x'), chosen);
    await page.mouse.move(box.x + px, box.y + box.h / 2);
    await waitUntil(page, 'a readout', () => document.querySelector('#viewer-readout').dataset.frequency !== undefined);
    const shown = await page.$eval('#viewer-readout', (el) => ({ ...el.dataset, text: el.textContent }));
    const f = Number(shown.frequency);
    assert.ok(Math.abs(f - chosen) < 24000 / box.w * 3, `readout at ${f} Hz for ${chosen} Hz`);
    const response = await page.request.get(`${server.origin}/api/analysis/series?view=magnitude&from=${f}&to=${f}&token=${server.token}`);
    assert.equal(response.status(), 200);
    const json = await response.json();
    const k = json.x.indexOf(f);
    assert.ok(k >= 0, `no grid point at ${f} in ${JSON.stringify(json.x)}`);
    assert.equal(Number(shown.magnitudeDb), json.magnitudeDb[k]);
    assert.equal(Number(shown.phase), json.phase[k]);
    assert.equal(Number(shown.delay), json.delay[k]);
    assert.match(shown.text, new RegExp(`\\|H\\| ${json.magnitudeDb[k].toFixed(4).replace('-', '\\-')} dB`));
  });

  viewerTest('the mask is green for a design that meets it and red for one that misses', async ({ page }) => {
    // 6000/4000 Hz at 40 dB meets both bands; the defaults miss 80 dB by about 1 dB.
    await typeAndEnter(page, ID.f1, '6000');
    await typeAndEnter(page, ID.f2, '4000');
    await typeAndEnter(page, ID.aPass, '0.5');
    await typeAndEnter(page, ID.aStop, '40');
    await waitForDrawn(page, (v) => v.summary.analysis.aStopDb === 40 && v.summary.pinHoldsDialogDesign, 'the 40 dB design');
    assert.deepEqual(await page.evaluate(() => window.vardexViewer.mask.map((b) => b.met)), [true, true]);
    const green = await colourAt(page, 15000, -20);
    assert.ok(green.g > green.r + 20, `stop band not green: ${JSON.stringify(green)}`);
    assert.equal(await page.$$eval('#viewer-figures tr.missed', (rows) => rows.length), 0);

    await typeAndEnter(page, ID.aStop, '80');
    await typeAndEnter(page, ID.aPass, '0.1');
    await waitForDrawn(page, (v) => v.summary.analysis.aStopDb === 80 && v.summary.analysis.aPassDb === 0.1 && v.summary.pinHoldsDialogDesign, 'the 80 dB design');
    const verdicts = await page.evaluate(() => window.vardexViewer.summary.analysis.bands.map((b) => b.verdict));
    assert.equal(verdicts[0], 'met');
    assert.match(verdicts[1], /^missed by \d+\.\d\d dB$/);
    const red = await colourAt(page, 15000, -40);
    assert.ok(red.r > red.g + 20, `stop band not red: ${JSON.stringify(red)}`);
    const row = await page.$eval('#viewer-figures tr.missed', (el) => el.dataset.verdict);
    assert.equal(row, verdicts[1]);
  });

  viewerTest('"Filter too Long" shows the hint, and each button makes the design fit', async ({ page }) => {
    // 100 Hz of transition: N = 2411 taps on a pin of 512.
    await typeAndEnter(page, ID.f1, '1100');
    await waitForValue(page, ID.filtLen, '2411');
    await waitUntil(page, 'the hint', () => !document.querySelector('#viewer-hint').hidden);
    const text = await page.$eval('#viewer-hint .text', (el) => el.textContent);
    assert.equal(text, 'N = 2411 taps, the pin carries 512: choose VarLen with Length ≥ 2411, or a block size ≥ 2411');
    assert.equal((await controlState(page, ID.status)).value.trim(), 'Filter too Long');
    await page.click('#hint-block');
    await waitForDrawn(page, (v) => v.summary.pinHoldsDialogDesign && v.summary.analysis.taps === 2411, 'the 2411-tap design analysed');
    assert.equal(await page.$eval('#viewer-hint', (el) => el.hidden), true);
    assert.equal((await controlState(page, ID.status)).disabled, true);

    // 50 Hz: N = 4819 on a block of 2411; now the format.
    await typeAndEnter(page, ID.f1, '1050');
    await waitForValue(page, ID.filtLen, '4819');
    await waitUntil(page, 'the hint again', () => !document.querySelector('#viewer-hint').hidden);
    await page.click('#hint-varlen');
    await waitForDrawn(page, (v) => v.summary.pinHoldsDialogDesign && v.summary.analysis.taps === 4819, 'the 4819-tap design analysed');
    assert.equal(await page.$eval('#viewer-hint', (el) => el.hidden), true);
    assert.equal((await controlState(page, ID.status)).disabled, true);
  });

  viewerTest('the analysis routes keep the token, Host and Origin rules, and an edit reaches the viewer fast', async ({ page, server }) => {
    for (const route of ['/api/analysis', '/api/analysis/series?view=magnitude']) {
      assert.equal(await rawRequest(server, route), 403, `${route} without a token`);
      assert.equal(await rawRequest(server, `${route}${route.includes('?') ? '&' : '?'}token=${'0'.repeat(32)}`), 403);
      const ok = `${route}${route.includes('?') ? '&' : '?'}token=${server.token}`;
      assert.equal(await rawRequest(server, ok), 200, route);
      assert.equal(await rawRequest(server, ok, { Host: `evil.example:${server.port}` }), 403, `${route} for another Host`);
      assert.equal(await rawRequest(server, ok, { Origin: 'http://evil.example' }), 403, `${route} from another Origin`);
    }
    // Edit to new figures on the page (not a timed test: the time is printed for the record).
    const times = [];
    for (const f1 of ['2100', '2000', '2100', '2000', '2100']) {
      const before = await page.evaluate(() => window.vardexViewer.drawnVersion);
      const start = Date.now();
      await typeAndEnter(page, ID.f1, f1);
      await waitForDrawn(page, (v) => v.drawnVersion > before && v.summary.pinHoldsDialogDesign, 'the edit');
      times.push(Date.now() - start);
    }
    console.log(`# edit to updated viewer at N about 240: ${times.join(', ')} ms`);
  });
});

// ---- Quantisation in the viewer ----------------------------------------------------------

// Chooses the format and waits for its curve and its report of the newest design.
async function quantiseTo(page, format) {
  await page.selectOption('#quantise-format', format);
  const label = { float32: 'float32', q15: 'Q15', q23: 'Q23', q31: 'Q31' }[format];
  await waitForDrawn(page, () => true);
  await waitUntil(page, `the ${label} overlay and report`, (want) => {
    const v = window.vardexViewer;
    const summary = document.querySelector('#quantise-summary');
    return v.plot && v.plot.series.length === 3 && v.plot.series[2].label === want && v.data.overlay &&
      v.drawnVersion === v.version && summary.dataset.format === want.toLowerCase() &&
      window.vardexQuantise.state.reportVersion === v.version;
  }, label);
}

const quantisedReport = (page) => page.evaluate(() => ({
  ...document.querySelector('#quantise-summary').dataset,
  text: document.querySelector('#quantise-summary').textContent,
  met: document.querySelector('#quantise-verdict').dataset.met,
  verdict: document.querySelector('#quantise-verdict').textContent,
  verdictClass: document.querySelector('#quantise-verdict').className,
  bands: [...document.querySelectorAll('#quantise-bands span')].map((s) => ({ text: s.textContent, className: s.className })),
}));

function cliQuantisation(args) {
  const out = execFileSync(hostPath, ['design', ...args, '--json'], { encoding: 'utf8', cwd: tempFolder() });
  return JSON.parse(out).quantisation;
}

describe('quantisation in the viewer', () => {
  viewerTest('Q15 draws over the design; its value at a frequency and its degradation are the JSON\'s and the CLI\'s', async ({ page, server }) => {
    assert.equal(await curvePixels(page, true), 0, 'an overlay before any quantisation');
    await quantiseTo(page, 'q15');
    assert.ok(await curvePixels(page, true) > 150, 'no Q15 curve drawn');
    assert.ok(await curvePixels(page) > 150, 'the designed curve is gone');
    const legend = await page.$eval('#viewer-chart .u-legend', (el) => el.textContent);
    assert.match(legend, /designed/);
    assert.match(legend, /Q15/);

    // The readout under the pointer at 3 kHz (in the stop band, where Q15 shows): both curves as the routes answer.
    const chosen = 3000;
    const box = await page.$eval('#viewer-chart .u-over', (el) => { const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    const px = await page.evaluate((f) => window.vardexViewer.plot.valToPos(f, 'x'), chosen);
    await page.mouse.move(box.x + px, box.y + box.h / 2);
    await waitUntil(page, 'a readout of both curves', () => document.querySelector('#viewer-readout').dataset.overlayDb !== undefined);
    const shown = await page.$eval('#viewer-readout', (el) => ({ ...el.dataset, text: el.textContent }));
    const f = Number(shown.frequency);
    assert.ok(Math.abs(f - chosen) < 24000 / box.w * 3, `readout at ${f} Hz for ${chosen} Hz`);
    const get = async (route) => {
      const response = await page.request.get(`${server.origin}${route}&token=${server.token}`);
      assert.equal(response.status(), 200, route);
      return response.json();
    };
    const overlay = await get(`/api/quantisation/series?format=q15&view=magnitude&from=${f}&to=${f}`);
    const plain = await get(`/api/analysis/series?view=magnitude&from=${f}&to=${f}`);
    const k = overlay.x.indexOf(f);
    assert.ok(k >= 0, `no grid point at ${f} in ${JSON.stringify(overlay.x)}`);
    assert.equal(Number(shown.overlayDb), overlay.quantised.magnitudeDb[k]);
    assert.equal(Number(shown.magnitudeDb), plain.magnitudeDb[plain.x.indexOf(f)]);
    assert.equal(overlay.magnitudeDb[k], plain.magnitudeDb[plain.x.indexOf(f)]);
    // Q15 lifts the floor there well above the design's (-92 dB against -76 dB or so).
    assert.ok(overlay.quantised.magnitudeDb[k] > overlay.magnitudeDb[k] + 6, JSON.stringify(overlay));
    assert.match(shown.text, new RegExp(`Q15 \\|H\\| ${overlay.quantised.magnitudeDb[k].toFixed(4).replace('-', '\\-')} dB`));

    // The figures beside it are those of `design --quantise q15 --json`.
    const cli = cliQuantisation(['--quantise', 'q15']);
    const report = await quantisedReport(page);
    assert.ok(Math.abs(Number(report.degradation) - cli.degradation) < 1e-9, `${report.degradation} vs ${cli.degradation}`);
    assert.ok(Math.abs(Number(report.after) - cli.after) < 1e-9, `${report.after} vs ${cli.after}`);
    assert.equal(Number(report.saturated), cli.saturated);
    assert.ok(report.text.includes(`${cli.before.toFixed(2)} dB → ${cli.after.toFixed(2)} dB (${cli.degradation.toFixed(2)} dB worse)`), report.text);
    assert.ok(cli.degradation > 5, `Q15 costs the default low pass ${cli.degradation} dB`);

    // The logarithmic axis and the impulse view keep both curves.
    await page.check('#viewer-log');
    await waitForDrawn(page, (v) => v.logX && v.distr === 3);
    assert.ok(await curvePixels(page, true) > 150, 'no Q15 curve on the logarithmic axis');
    await page.click('#viewer [data-view="impulse"]');
    await waitForDrawn(page, (v) => v.view === 'impulse' && v.points > 100, 'the impulse');
    assert.equal(await page.evaluate(() => window.vardexViewer.plot.series.length), 3);

    // None takes the curve away again.
    await page.selectOption('#quantise-format', 'none');
    await waitUntil(page, 'one curve', () => window.vardexViewer.plot?.series.length === 2 && !window.vardexViewer.data.overlay);
    assert.equal(await page.$eval('#quantise-summary', (el) => el.textContent), '');
  });

  viewerTest('a design whose Q15 form misses is shown as missed, its Q23 form as met, and the report follows the design', async ({ page }) => {
    // Astop 70: the design meets it (70.4 dB), its Q15 form does not (67.1 dB).
    await typeAndEnter(page, ID.aStop, '70');
    await waitForDrawn(page, (v) => v.summary.analysis.aStopDb === 70 && v.summary.pinHoldsDialogDesign, 'the 70 dB design');
    const cli = cliQuantisation(['--astop', '70', '--quantise', 'q15']);
    assert.equal(cli.originalMet, true);
    assert.equal(cli.quantisedMet, false);
    await quantiseTo(page, 'q15');
    let report = await quantisedReport(page);
    assert.equal(report.met, 'false');
    assert.equal(report.verdict, 'the requirements are no longer met');
    assert.match(report.verdictClass, /\bmissed\b/);
    assert.deepEqual(report.bands.map((b) => b.className), ['met', 'missed']);
    assert.match(report.bands[1].text, /^stop: missed by \d+\.\d\d dB$/);
    assert.ok(Math.abs(Number(report.degradation) - cli.degradation) < 1e-9, `${report.degradation} vs ${cli.degradation}`);
    const missed = await page.$eval('#quantise-verdict', (el) => getComputedStyle(el).color);
    assert.equal(missed, 'rgb(205, 30, 30)');

    await quantiseTo(page, 'q23');
    report = await quantisedReport(page);
    assert.equal(report.met, 'true');
    assert.equal(report.verdict, 'the requirements are still met');
    assert.deepEqual(report.bands.map((b) => b.className), ['met', 'met']);

    // A new design while Q23 stays chosen: its report comes with it.
    const before = await page.evaluate(() => window.vardexViewer.version);
    await typeAndEnter(page, ID.aStop, '80');
    await waitForDrawn(page, (v) => v.version > before && v.summary.analysis.aStopDb === 80 && v.summary.pinHoldsDialogDesign, 'the 80 dB design');
    await quantiseTo(page, 'q23');
    const q23 = cliQuantisation(['--quantise', 'q23']);
    report = await quantisedReport(page);
    assert.ok(Math.abs(Number(report.after) - q23.after) < 1e-9, `${report.after} vs ${q23.after}`);
    assert.equal(report.verdict, 'the requirements are not met');
  });

  viewerTest('the C header download carries the integers of the fixed-point format chosen', async ({ page, server }) => {
    const header = 'button[data-format="h"]';
    assert.equal(await page.$eval(header, (el) => el.textContent), 'C header');
    await quantiseTo(page, 'q31');
    assert.equal(await page.$eval(header, (el) => el.textContent), 'C header + Q31');
    const taps = (await (await page.request.get(`${server.origin}/api/export/json?token=${server.token}`)).json()).coefficients;
    const downloadText = async () => {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click(header)]);
      const chunks = [];
      for await (const chunk of await download.createReadStream()) chunks.push(chunk);
      return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8') };
    };
    const q31 = await downloadText();
    assert.equal(q31.name, 'vardex-filter.h');
    const array = /static const int32_t vardex_filter_q31\[VARDEX_FILTER_LENGTH\] = \{([^}]*)\}/.exec(q31.text);
    assert.ok(array, q31.text.slice(0, 2000));
    const integers = array[1].split(',').map((s) => s.trim()).filter(Boolean).map((s) => (s === 'INT32_MIN' ? -(2 ** 31) : Number(s)));
    assert.equal(integers.length, taps.length);
    const expected = taps.map((c) => Math.min(Math.max(Math.round(c * 2 ** 31), -(2 ** 31)), 2 ** 31 - 1) + 0);  // no -0
    assert.deepEqual(integers, expected);

    await quantiseTo(page, 'float32');
    assert.equal(await page.$eval(header, (el) => el.textContent), 'C header');
    const plain = await downloadText();
    assert.ok(!plain.text.includes('int32_t') && plain.text.includes('static const float vardex_filter_float'), plain.text.slice(0, 600));
  });

  viewerTest('the quantisation routes keep the token, Host and Origin rules and the page\'s security policy', async ({ server }) => {
    const headers = (target, extra = {}) => new Promise((resolve, reject) => {
      const req = http.request({ host: '127.0.0.1', port: server.port, path: target, headers: extra }, (res) => {
        res.resume();
        res.on('end', () => resolve({ status: res.statusCode, csp: res.headers['content-security-policy'] }));
      });
      req.on('error', reject);
      req.end();
    });
    const reference = await headers(`/api/analysis?token=${server.token}`);
    assert.ok(reference.csp, 'no security policy on the analysis');
    for (const route of ['/api/quantisation?format=q15', '/api/quantisation/series?format=q15&view=magnitude']) {
      assert.equal(await rawRequest(server, route), 403, `${route} without a token`);
      assert.equal(await rawRequest(server, `${route}&token=${'0'.repeat(32)}`), 403);
      const ok = `${route}&token=${server.token}`;
      const answer = await headers(ok);
      assert.equal(answer.status, 200, route);
      assert.equal(answer.csp, reference.csp, route);
      assert.equal(await rawRequest(server, ok, { Host: `evil.example:${server.port}` }), 403, `${route} for another Host`);
      assert.equal(await rawRequest(server, ok, { Origin: 'http://evil.example' }), 403, `${route} from another Origin`);
    }
    assert.equal(await rawRequest(server, `/api/quantisation?format=q16&token=${server.token}`), 400);
    assert.equal(await rawRequest(server, `/api/quantisation/series?format=q15&view=spectrum&token=${server.token}`), 400);
  });
});
