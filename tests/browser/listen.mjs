// Browser tests of the listening and download panel: the page's own audio graph rendered
// offline, the coefficients following the design, playing, and the export downloads.
// Usage: node listen.mjs /path/to/vardex-host
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { after, before, describe, it } from 'node:test';
import { control, launchBrowser, startServe, tempFolder, waitForValue, waitUntil } from './serve.mjs';

const hostPath = process.argv[2] || process.env.VARDEX_HOST;
if (!hostPath) {
  console.error('usage: node listen.mjs /path/to/vardex-host');
  process.exit(2);
}
const ID = { aStop: 6010, filtLen: 6011 };

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function listenTest(name, body) {
  it(name, async () => {
    const server = await startServe(hostPath, { cwd: tempFolder() });
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
    const page = await context.newPage();
    try {
      await page.goto(server.url);
      await waitForValue(page, ID.filtLen, '243');
      await waitUntil(page, 'the taps fetched', () => window.vardexListen.filter.taps?.length === 243);
      await body({ page, server });
    } catch (error) {
      error.message += `\n--- server stderr ---\n${server.stderr()}`;
      throw error;
    } finally {
      await context.close();
      await server.stop();
    }
  });
}

// Renders 4 s of white noise through the page's graph at the design's rate and returns
// the mean power (Welch, Hann, 4096 points) in the pass band 0..1000 Hz over that in
// the stop band 2000 Hz..fs/2, each 100 Hz clear of its edges, in dB.
function passOverStopDb(page, filtered) {
  return page.evaluate(async (filteredPath) => {
    const { filter, buildGraph, connectSource, whiteNoise } = window.vardexListen;
    const fs = filter.fs;
    const context = new OfflineAudioContext(1, 4 * fs, fs);
    const nodes = buildGraph(context, filter.taps, { filtered: filteredPath, volumeDb: 0 });
    const source = context.createBufferSource();
    source.buffer = whiteNoise(context, 4);
    connectSource(nodes, source);
    source.start();
    const rendered = (await context.startRendering()).getChannelData(0).slice(filter.taps.length);

    const n = 4096;
    const power = new Float64Array(n / 2 + 1);
    const re = new Float64Array(n);
    const im = new Float64Array(n);
    for (let start = 0; start + n <= rendered.length; start += n / 2) {
      for (let i = 0; i < n; i++) {
        re[i] = rendered[start + i] * (0.5 - 0.5 * Math.cos(2 * Math.PI * i / n));
        im[i] = 0;
      }
      for (let i = 1, j = 0; i < n; i++) {   // bit reversal, then radix-2 butterflies
        let bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) { [re[i], re[j]] = [re[j], re[i]]; [im[i], im[j]] = [im[j], im[i]]; }
      }
      for (let len = 2; len <= n; len <<= 1) {
        const angle = -2 * Math.PI / len;
        for (let i = 0; i < n; i += len) {
          for (let k = 0; k < len / 2; k++) {
            const wr = Math.cos(angle * k), wi = Math.sin(angle * k);
            const a = i + k, b = i + k + len / 2;
            const tr = re[b] * wr - im[b] * wi, ti = re[b] * wi + im[b] * wr;
            re[b] = re[a] - tr; im[b] = im[a] - ti; re[a] += tr; im[a] += ti;
          }
        }
      }
      for (let k = 0; k <= n / 2; k++) power[k] += re[k] * re[k] + im[k] * im[k];
    }
    const mean = (lo, hi) => {
      let sum = 0, count = 0;
      for (let k = Math.ceil(lo * n / fs); k <= Math.floor(hi * n / fs); k++) { sum += power[k]; count++; }
      return sum / count;
    };
    return 10 * Math.log10(mean(100, 900) / mean(2100, fs / 2 - 100));
  }, filtered);
}

describe('listening and downloads on the page', () => {
  listenTest('the page\'s graph attenuates the stop band by Astop - 3 dB; B is the unfiltered signal', async ({ page }) => {
    const filtered = await passOverStopDb(page, true);
    assert.ok(filtered >= 80 - 3, `stop band ${filtered.toFixed(1)} dB below the pass band`);
    const unfiltered = await passOverStopDb(page, false);
    assert.ok(Math.abs(unfiltered) < 3, `unfiltered: ${unfiltered.toFixed(1)} dB`);
    console.log(`pass band over stop band: filtered ${filtered.toFixed(1)} dB, unfiltered ${unfiltered.toFixed(1)} dB`);
  });

  listenTest('the coefficients follow the design, and playing meters a level at the design\'s rate', async ({ page }) => {
    await page.click(control(ID.aStop));
    await page.keyboard.press('Control+A');
    await page.keyboard.type('40');
    await page.keyboard.press('Enter');
    await waitUntil(page, 'fewer taps', (id) => document.querySelector(`[data-id="${id}"]`).value !== '243', ID.filtLen);
    const taps = Number(await page.$eval(control(ID.filtLen), (el) => el.value));
    await waitUntil(page, `${taps} taps fetched`, (n) => window.vardexListen.filter.taps?.length === n, taps);
    const stopDb = await passOverStopDb(page, true);
    assert.ok(stopDb >= 40 - 3 && stopDb < 80 - 3, `Astop 40: ${stopDb.toFixed(1)} dB`);
    console.log(`Astop 40, ${taps} taps: stop band ${stopDb.toFixed(1)} dB below the pass band`);

    assert.equal(await page.$eval('#listen-volume', (el) => Number(el.value)), -20);
    await page.click('#listen-play');
    await waitUntil(page, 'a level', () => Number(document.querySelector('#listen-level').value) > -60);
    const note = await page.textContent('#listen-message');
    assert.match(note, /48000 Hz/);
    assert.equal(await page.textContent('#listen-play'), 'Stop');
    await page.click('#listen-play');
    assert.equal(await page.textContent('#listen-play'), 'Play');
  });

  listenTest('the download buttons save the pin\'s filter; the export route keeps the token and Host rules', async ({ page, server }) => {
    const output = await (await page.request.get(`${server.origin}/api/output?token=${server.token}`)).json();
    const pin = output.values.slice(0, 243);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('button[data-format="csv"]')]);
    assert.equal(download.suggestedFilename(), 'vardex-filter.csv');
    const rows = readFileSync(await download.path(), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
    assert.deepEqual(rows.map((l) => Number(l.split(',')[1])), pin);
    const exported = await (await page.request.get(`${server.origin}/api/export/json?token=${server.token}`)).json();
    assert.deepEqual(exported.coefficients, pin);
    assert.equal(exported.metadata.taps, 243);
    assert.ok(exported.metadata.band2_stop_attenuation_db > 70, JSON.stringify(exported.metadata));
    const [wav] = await Promise.all([page.waitForEvent('download'), page.click('button[data-format="wav"]')]);
    assert.equal(readFileSync(await wav.path()).subarray(0, 4).toString(), 'RIFF');

    const get = (path, headers = {}) => new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port: server.port, path, headers }, (res) => {
        res.resume();
        res.on('end', () => resolve(res.statusCode));
      }).on('error', reject);
    });
    assert.equal(await get(`/api/export/npy?token=${server.token}`), 200);
    assert.equal(await get('/api/export/npy'), 403);
    assert.equal(await get(`/api/export/npy?token=${server.token}`, { Host: 'evil.example:80' }), 403);
    assert.equal(await get(`/api/export/npy?token=${server.token}`, { Origin: 'http://evil.example' }), 403);
    assert.equal(await get(`/api/export/xlsx?token=${server.token}`), 404);
    assert.equal(await get(`/api/export/h?fixed=q7&token=${server.token}`), 400);
  });
});
