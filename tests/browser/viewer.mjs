// Browser tests of the response viewer of `vardex-host serve`: chromium works the page as a
// user would (mouse, wheel, keyboard) against a live host with processing running.
// Usage: node viewer.mjs /path/to/vardex-host
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { control, controlState, launchBrowser, startServe, tempFolder, waitForValue, waitUntil } from './serve.mjs';

const hostPath = process.argv[2] || process.env.VARDEX_HOST;
if (!hostPath) {
  console.error('usage: node viewer.mjs /path/to/vardex-host');
  process.exit(2);
}
const failures = path.join(path.dirname(path.dirname(path.resolve(hostPath))), 'browser-failures');
const ID = { f2: 6005, f1: 6007, aPass: 6009, aStop: 6010, filtLen: 6011, status: 6024 };

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function viewerTest(name, body) {
  it(name, async () => {
    const server = await startServe(hostPath, { cwd: tempFolder() });
    const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
    const page = await context.newPage();
    try {
      await page.goto(server.url);
      await waitForValue(page, ID.filtLen, '243');
      await waitForDrawn(page, (v) => v.summary && v.summary.analysis.taps === 243);
      await body({ page, server });
    } catch (error) {
      mkdirSync(failures, { recursive: true });
      const file = path.join(failures, 'viewer-' + name.replace(/[^a-z0-9]+/gi, '-') + '.png');
      await page.screenshot({ path: file, fullPage: true }).catch(() => {});
      error.message += `\n(screenshot: ${file})\n--- server stderr ---\n${server.stderr()}`;
      throw error;
    } finally {
      await context.close();
      await server.stop();
    }
  });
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

// Pixels of the chart's canvas that are the curve's blue.
function curvePixels(page) {
  return page.evaluate(() => {
    const u = window.vardexViewer.plot;
    const { data } = u.ctx.getImageData(0, 0, u.ctx.canvas.width, u.ctx.canvas.height);
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i + 2] > 150 && data[i] < 90 && data[i + 1] < 140) count++;
    return count;
  });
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
