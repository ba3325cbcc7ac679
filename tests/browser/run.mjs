// Browser tests of `vardex-host serve`: chromium drives the dialog page as a user
// would (mouse, keyboard, wheel) against a live host with processing running.
// Usage: node run.mjs /path/to/vardex-host
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  control, controlState, launchBrowser, waitForValue, waitUntil, withServedPage,
} from './serve.mjs';
import { decodePng } from './png.mjs';

const hostPath = process.argv[2] || process.env.VARDEX_HOST;
if (!hostPath) {
  console.error('usage: node run.mjs /path/to/vardex-host');
  process.exit(2);
}
// Screenshots of failed tests go beside the build's bin folder.

const ID = {
  format: 6000, f2: 6005, length: 6006, f1: 6007, bypass: 6008, aPass: 6009, aStop: 6010, filtLen: 6011,
  f4: 6012, update: 6013, lowPass: 6014, highPass: 6015, bandPass: 6016, f3: 6017, differentiator: 6019,
  hostFs: 6020, fs: 6021,
  status: 6024, setPath: 6025, path: 6026, writeIr: 6027, gang12: 6028, gang34: 6029, fft: 6030, graph: 123456,
};

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Runs body against a fresh server, folder and page, once the dialog shows its first design.
function dialogTest(name, body) {
  const ready = (page) => waitForValue(page, ID.filtLen, '243');
  it(name, () => withServedPage(browser, hostPath, { name, viewport: { width: 1400, height: 900 }, ready }, body));
}

async function typeInto(page, id, text) {
  await page.click(control(id));
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

async function frameWidth(page) {
  return page.$eval('#dialog-frame', (el) => el.getBoundingClientRect().width);
}

async function outputBlock(page, server) {
  const response = await page.request.get(`${server.origin}/api/output?token=${server.token}`);
  assert.equal(response.status(), 200);
  return response.json();
}

async function graphPng(page, server) {
  const response = await page.request.get(`${server.origin}/api/graph.png?token=${server.token}`);
  assert.equal(response.status(), 200);
  return response.body();
}

// A raw request, so that Host and Origin can be set as another site's page would.
function rawRequest(server, { method = 'GET', path: target, headers = {}, body }) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.port, method, path: target, headers }, (res) => {
      let text = '';
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

describe('the Vardex dialog in a browser', () => {
  dialogTest('loads with the defaults and the design of the started effect', async ({ page }) => {
    assert.equal((await controlState(page, ID.f1)).value, '2000');
    assert.equal((await controlState(page, ID.f2)).value, '1000');
    assert.equal((await controlState(page, ID.aPass)).value, '0.1');
    assert.equal((await controlState(page, ID.aStop)).value, '80');
    assert.equal((await controlState(page, ID.filtLen)).value, '243');
    const lowPass = await controlState(page, ID.lowPass);
    assert.equal(lowPass.checked, true);
    assert.equal(lowPass.value, 'Low Pass');
    assert.equal((await controlState(page, ID.highPass)).checked, false);
    assert.equal((await controlState(page, ID.f3)).disabled, true);
    assert.equal((await controlState(page, ID.f4)).disabled, true);
    // A valid design: the status line is greyed.
    assert.equal((await controlState(page, ID.status)).disabled, true);
    assert.equal((await controlState(page, ID.hostFs)).value, 'Solvane Fs');
    assert.equal((await controlState(page, ID.hostFs)).checked, true);
    assert.equal((await controlState(page, ID.fs)).disabled, true);
    // Every control of the template is drawn.
    const drawn = await page.$$eval('#dialog-client [data-kind]', (els) => els.length);
    assert.ok(drawn >= 44, `only ${drawn} windows drawn`);
  });

  dialogTest('f1 typed with gang ticked and Enter moves f2 and redesigns', async ({ page, server }) => {
    const before = await outputBlock(page, server);
    const graphBefore = await graphPng(page, server);
    await page.click(control(ID.gang12));
    await waitUntil(page, 'gang pressed', (s) => document.querySelector(s).classList.contains('checked'), control(ID.gang12));
    // Ticking gang alone changes no field.
    assert.equal((await controlState(page, ID.f2)).value, '1000');
    await typeInto(page, ID.f1, '2500');
    await page.keyboard.press('Enter');
    await waitForValue(page, ID.f2, '1500');
    assert.equal((await controlState(page, ID.f1)).value, '2500');
    // The pair moved together, so the transition width and the tap count stay;
    // the new design shows in the coefficients that stream out and in the graph.
    assert.equal((await controlState(page, ID.filtLen)).value, '243');
    let after = await outputBlock(page, server);
    for (let i = 0; i < 100 && JSON.stringify(after.values) === JSON.stringify(before.values); i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      after = await outputBlock(page, server);
    }
    assert.equal(after.nonZero, 243);
    assert.notDeepEqual(after.values, before.values, 'the output still carries the old design');
    assert.notDeepEqual(await graphPng(page, server), graphBefore, 'the graph still shows the old design');
    // Enter does not close the dialog.
    assert.equal(await page.isVisible('#dialog-frame'), true);
    // Without gang, moving f1 changes the transition width and the tap count.
    await page.click(control(ID.gang12));
    await typeInto(page, ID.f1, '3000');
    await page.keyboard.press('Enter');
    await waitUntil(page, 'a new tap count', (s) => document.querySelector(s).value !== '243', control(ID.filtLen));
    assert.equal((await controlState(page, ID.f2)).value, '1500');
  });

  dialogTest('Tab commits the field and moves the focus to the next one', async ({ page }) => {
    await typeInto(page, ID.f1, '3000');
    await page.keyboard.press('Tab');
    await waitUntil(page, 'a new tap count', (s) => document.querySelector(s).value !== '243', control(ID.filtLen));
    await waitUntil(page, 'the focus on f2', (s) => document.activeElement === document.querySelector(s), control(ID.f2));
    // The focus came by Tab: the whole text is selected, so typing replaces it.
    await page.keyboard.type('1200');
    await page.keyboard.press('Enter');
    await waitForValue(page, ID.f2, '1200');
    assert.equal((await controlState(page, ID.f1)).value, '3000');
  });

  dialogTest('keys typed right after Tab land in the field it focused, 50 times over', async ({ page }) => {
    const settled = () => page.waitForFunction(() => window.vardex.pending === 0);
    for (let i = 0; i < 50; i++) {
      const f1 = String(1500 + i);
      const f2 = String(1200 + i);
      await typeInto(page, ID.f1, f1);
      await page.keyboard.press('Tab');
      await page.keyboard.type(f2);  // no wait for the focus to follow
      await settled();
      assert.equal((await controlState(page, ID.f1)).value, f1, `round ${i}: f1`);
      assert.equal((await controlState(page, ID.f2)).value, f2, `round ${i}: f2`);
    }
    // Every Tab counts: four quick ones reach what four slow ones reach.
    const focusedId = () => page.evaluate(() => document.activeElement?.dataset?.id);
    await page.click(control(ID.f1));
    const slow = [];
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      await settled();
      slow.push(await focusedId());
    }
    assert.equal(new Set(slow).size, 4, `the tab stops ${slow}`);
    await page.click(control(ID.f1));
    for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');
    await settled();
    assert.equal(await focusedId(), slow[3]);
  });

  dialogTest('the wheel steps Astop', async ({ page }) => {
    await page.hover(control(ID.aStop));
    await page.mouse.wheel(0, -100);
    await waitForValue(page, ID.aStop, '81');
    await page.mouse.wheel(0, 100);
    await page.mouse.wheel(0, 100);
    await waitForValue(page, ID.aStop, '79');
  });

  dialogTest('Band Pass enables f3 and f4', async ({ page }) => {
    await page.click(control(ID.bandPass));
    await waitUntil(page, 'f3 enabled', (s) => !document.querySelector(s).disabled, control(ID.f3));
    assert.equal((await controlState(page, ID.f4)).disabled, false);
    assert.equal((await controlState(page, ID.bandPass)).checked, true);
    assert.equal((await controlState(page, ID.lowPass)).checked, false);
    // f3 and f4 are still empty: the status line says so, no longer greyed.
    await waitUntil(page, 'the status line shown', (s) => !document.querySelector(s).classList.contains('disabled'), control(ID.status));
    assert.equal((await controlState(page, ID.status)).value, 'Invalid Parameters !!');
    // The differentiator takes f1 only.
    await page.click(control(ID.differentiator));
    await waitUntil(page, 'f2 disabled', (s) => document.querySelector(s).disabled, control(ID.f2));
    assert.equal((await controlState(page, ID.f3)).disabled, true);
    assert.equal((await controlState(page, ID.aPass)).disabled, true);
    assert.equal((await controlState(page, ID.f1)).disabled, false);
  });

  dialogTest('FFT widens the dialog and shows the graph, whose pixels follow the design', async ({ page, server }) => {
    const narrow = await frameWidth(page);
    const canvas = `${control(ID.graph)} canvas`;
    assert.equal(await page.isVisible(canvas), true);
    const clientWidth = await page.$eval('#dialog-client', (el) => el.getBoundingClientRect().width);
    const graphLeft = await page.$eval(control(ID.graph), (el) => el.offsetLeft);
    assert.ok(graphLeft >= clientWidth, 'the graph is cut off in the narrow dialog');

    await page.click(control(ID.fft));
    await waitUntil(page, 'the wide dialog', (w) => document.querySelector('#dialog-frame').getBoundingClientRect().width === w + 348, narrow);
    const wideClient = await page.$eval('#dialog-client', (el) => el.getBoundingClientRect().width);
    const graph = await page.$eval(control(ID.graph), (el) => ({ left: el.offsetLeft, right: el.offsetLeft + el.offsetWidth }));
    assert.ok(graph.right <= wideClient, 'the graph lies inside the wide dialog');
    await waitUntil(page, 'the graph picture', (s) => document.querySelector(s).dataset.version !== undefined, canvas);

    const before = await graphPng(page, server);
    assert.equal(before.readUInt32BE(16), 306, 'graph width');
    assert.equal(before.readUInt32BE(20), 198, 'graph height');
    const shownBefore = await page.$eval(canvas, (el) => Number(el.dataset.version));
    const pictureRequests = [];
    page.on('request', (request) => { if (request.url().includes('/api/graph.png')) pictureRequests.push(request.url()); });
    await typeInto(page, ID.aStop, '40');
    await page.keyboard.press('Enter');
    await waitUntil(page, 'a new tap count', (s) => document.querySelector(s).value !== '243', control(ID.filtLen));
    await waitUntil(page, 'the new graph picture', ([s, old]) => Number(document.querySelector(s).dataset.version) > old,
      [canvas, shownBefore]);
    const afterPng = await graphPng(page, server);
    assert.notDeepEqual(afterPng, before, 'the graph did not change with the design');
    // The host pushes the new picture before the state that names it: the page paints it without a
    // request, pixel for pixel the picture the host serves, one canvas pixel to one on the page.
    const shown = await page.$eval(canvas, (el) => ({
      width: el.width, height: el.height, cssWidth: el.clientWidth, cssHeight: el.clientHeight,
      rgba: Array.from(el.getContext('2d').getImageData(0, 0, el.width, el.height).data),
    }));
    const served = decodePng(afterPng);
    assert.deepEqual([shown.width, shown.height, shown.cssWidth, shown.cssHeight], [306, 198, 306, 198]);
    assert.deepEqual([served.width, served.height], [306, 198]);
    assert.ok(Buffer.from(shown.rgba).equals(served.rgba), 'the page does not show the picture the host serves');
    assert.deepEqual(pictureRequests, [], 'the page asked for the pushed picture');

    await page.click(control(ID.fft));
    await waitUntil(page, 'the narrow dialog again', (w) => document.querySelector('#dialog-frame').getBoundingClientRect().width === w, narrow);
  });

  // The page's reader of pushed groups: a picture only when the groups fill it exactly.
  dialogTest('the page takes pushed groups that fill the picture exactly and no others', async ({ page }) => {
    const cases = [
      // [what, channels, groups, a picture of 2 x 2 expected]
      ['grey literals and a run', 1, [1, 10, 20, 128, 30], true],
      ['grey: one pixel short', 1, [1, 10, 20, 0, 30], false],
      ['grey: a group too many', 1, [1, 10, 20, 128, 30, 0, 40], false],
      ['grey: a run past the end', 1, [1, 10, 20, 129, 30], false],
      ['grey: literals cut off', 1, [3, 10, 20, 30], false],
      ['grey: the last run without its pixel', 1, [1, 10, 20, 128], false],
      ['RGB: a run of four', 3, [130, 1, 2, 3], true],
      ['RGB: literals cut off', 3, [3, 1, 2, 3, 4, 5, 6], false],
    ];
    const results = await page.evaluate((list) => list.map(([, channels, groups]) => {
      const image = imageOf(Uint8Array.from(groups), 2, 2, channels, null);
      return image === null ? null : Array.from(image.data);
    }), cases);
    cases.forEach(([what, , , fills], i) => assert.equal(results[i] !== null, fills, what));
    assert.deepEqual(results[0], [10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 30, 30, 30, 255]);
    assert.deepEqual(results[6], [1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255]);
  });

  dialogTest('Set Path, write IR to file and Update write the coefficients', async ({ page, server, cwd }) => {
    const file = path.join(cwd, 'taps.txt');
    await page.click(control(ID.setPath));
    await page.waitForSelector('#prompt-backdrop:not([hidden])');
    assert.equal(await page.textContent('#prompt-title'), 'Set the Saving path..');
    // While the prompt is open the dialog takes no input.
    const busy = await page.evaluate(async (token) => (await fetch('/api/input', {
      method: 'POST', headers: { 'X-Vardex-Token': token }, body: JSON.stringify({ action: 'click', id: 6016 }),
    })).status, server.token);
    assert.equal(busy, 409);
    await page.fill('#prompt-path', file);
    await page.click('#prompt-save');
    await page.waitForSelector('#prompt-backdrop', { state: 'hidden' });
    await waitForValue(page, ID.path, file);
    assert.equal(existsSync(file), false, 'Set Path alone writes nothing');

    await page.click(control(ID.writeIr));
    await waitUntil(page, 'write IR ticked', (s) => document.querySelector(s).classList.contains('checked'), control(ID.writeIr));
    await page.click(control(ID.update));
    for (let i = 0; i < 100 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
    const lines = readFileSync(file, 'utf8').trim().split('\n');
    assert.equal(lines.length, 243);
    assert.ok(lines.every((line) => Number.isFinite(Number(line))), 'every line is a number');
    const taps = lines.map(Number);
    assert.ok(Math.abs(taps[0] - taps[242]) < 1e-15, 'the taps are symmetric');

    // Set Path on a file that exists asks before replacing it.
    const other = path.join(cwd, 'other.txt');
    await page.click(control(ID.setPath));
    await page.waitForSelector('#prompt-backdrop:not([hidden])');
    await page.fill('#prompt-path', file);
    await page.click('#prompt-save');
    await waitUntil(page, 'the replace question', () => /already exists/.test(document.querySelector('#prompt-message').textContent));
    assert.equal(await page.textContent('#prompt-save'), 'Replace');
    // Another name after the question: no replace any more, and this one is taken.
    await page.fill('#prompt-path', other);
    await page.click('#prompt-save');
    await page.waitForSelector('#prompt-backdrop', { state: 'hidden' });
    await waitForValue(page, ID.path, other);
    // Cancel keeps the path.
    await page.click(control(ID.setPath));
    await page.waitForSelector('#prompt-backdrop:not([hidden])');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#prompt-backdrop', { state: 'hidden' });
    assert.equal((await controlState(page, ID.path)).value, other);
    // Replacing is confirmed with a second Save.
    await page.click(control(ID.setPath));
    await page.waitForSelector('#prompt-backdrop:not([hidden])');
    await page.fill('#prompt-path', file);
    await page.click('#prompt-save');
    await waitUntil(page, 'the replace question', () => /already exists/.test(document.querySelector('#prompt-message').textContent));
    await page.click('#prompt-save');
    await page.waitForSelector('#prompt-backdrop', { state: 'hidden' });
    await waitForValue(page, ID.path, file);
  });

  dialogTest('the close box hides the dialog and the host shows it again', async ({ page }) => {
    // Escape alone leaves the dialog open.
    await page.click(control(ID.f1));
    await page.keyboard.press('Escape');
    await page.click(control(ID.aStop));
    assert.equal(await page.isVisible('#dialog-frame'), true);

    await page.click('#closebox');
    await page.waitForSelector('#dialog-frame', { state: 'hidden' });
    await page.waitForSelector('#show-dialog:not([disabled])');
    await page.click('#show-dialog');
    await page.waitForSelector('#dialog-frame', { state: 'visible' });
    // The dialog kept its state.
    assert.equal((await controlState(page, ID.filtLen)).value, '243');
  });

  dialogTest('the host controls: stop, sampling frequency, output pin, project', async ({ page, cwd }) => {
    await waitUntil(page, 'the output block', () => Number(document.querySelector('#output-plot').dataset.nonZero) === 243);
    assert.match(await page.textContent('#output-summary'), /count 512 \(243 non-zero\)/);

    // A new host sampling frequency reaches the design.
    await page.fill('#sample-rate', '96000');
    await page.click('#apply-values');
    await waitUntil(page, 'a longer filter', (s) => Number(document.querySelector(s).value) > 400, control(ID.filtLen));
    assert.equal((await controlState(page, ID.fs)).value, '48000', 'the typed frequency field keeps its text');

    await page.click('#stop');
    await waitUntil(page, 'processing stopped', () => document.querySelector('#run-state').textContent === 'stopped');
    assert.equal((await controlState(page, ID.format)).disabled, false);
    // Stopped, the output format can be chosen: "VarLen" opens the Length field.
    assert.equal((await controlState(page, ID.length)).disabled, true);
    await page.selectOption(control(ID.format), { label: 'VarLen' });
    await waitUntil(page, 'Length enabled', (s) => !document.querySelector(s).disabled, control(ID.length));
    await page.selectOption(control(ID.format), { label: 'PlayBuffer' });
    await waitUntil(page, 'Length disabled', (s) => document.querySelector(s).disabled, control(ID.length));

    const project = path.join(cwd, 'session.vdxproj');
    await page.fill('#project-path', project);
    await page.click('#save-project');
    await waitUntil(page, 'the saved message', () => /saved/.test(document.querySelector('#host-message').textContent));
    assert.equal(existsSync(project), true);

    await page.click(control(ID.bandPass));
    await waitUntil(page, 'f3 enabled', (s) => !document.querySelector(s).disabled, control(ID.f3));
    await page.click('#load-project');
    await waitUntil(page, 'Low Pass restored', (s) => document.querySelector(s).classList.contains('checked'), control(ID.lowPass));
    assert.equal((await controlState(page, ID.f3)).disabled, true);

    await page.click('#start');
    await waitUntil(page, 'processing', () => document.querySelector('#run-state').textContent.startsWith('processing'));
    assert.equal((await controlState(page, ID.format)).disabled, true);
  });

  dialogTest('saving over another project asks first; loading names the IR file the project writes', async ({ page, cwd }) => {
    const other = path.join(cwd, 'other.vdxproj');
    writeFileSync(other, 'not mine');
    await page.fill('#project-path', other);
    await page.click('#save-project');
    await waitUntil(page, 'the replace question', () => /already exists/.test(document.querySelector('#host-message').textContent));
    assert.equal(await page.textContent('#save-project'), 'Replace');
    assert.equal(readFileSync(other, 'utf8'), 'not mine');
    await page.click('#save-project');
    await waitUntil(page, 'the saved message', () => /saved/.test(document.querySelector('#host-message').textContent));
    assert.equal(readFileSync(other).subarray(0, 7).toString(), 'VDXPROJ');
    // The session's own project is saved again without a question.
    await page.$eval('#host-message', (el) => { el.textContent = ''; });
    await page.click('#save-project');
    await waitUntil(page, 'saved again', () => /saved/.test(document.querySelector('#host-message').textContent) &&
      document.querySelector('#save-project').textContent === 'Save');

    // A project that writes the impulse response says where before it is loaded.
    const irFile = path.join(cwd, 'taps.txt');
    await page.click(control(ID.setPath));
    await page.waitForSelector('#prompt-backdrop:not([hidden])');
    await page.fill('#prompt-path', irFile);
    await page.click('#prompt-save');
    await page.waitForSelector('#prompt-backdrop', { state: 'hidden' });
    await page.click(control(ID.writeIr));
    await waitUntil(page, 'write IR ticked', (s) => document.querySelector(s).classList.contains('checked'), control(ID.writeIr));
    const withIr = path.join(cwd, 'with-ir.vdxproj');
    await page.fill('#project-path', withIr);
    await page.click('#save-project');
    await waitUntil(page, 'the saved message', () => /saved/.test(document.querySelector('#host-message').textContent));
    rmSync(irFile, { force: true });
    await page.fill('#project-path', withIr);
    await page.click('#load-project');
    await waitUntil(page, 'the IR question', () => /writes the impulse response to/.test(document.querySelector('#host-message').textContent));
    assert.match(await page.textContent('#host-message'), new RegExp(irFile.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
    assert.equal(existsSync(irFile), false, 'the file was written before the question was answered');
    await page.click('#load-project');
    await waitUntil(page, 'the loaded message', () => /loaded/.test(document.querySelector('#host-message').textContent));
    assert.equal(existsSync(irFile), true);
  });

  dialogTest('requests without the token, or from another site, are refused', async ({ page, server }) => {
    const host = `127.0.0.1:${server.port}`;
    const click = JSON.stringify({ action: 'click', id: ID.bandPass });
    const post = { method: 'POST', path: '/api/input', body: click };
    const refused = [
      { path: '/' },
      { path: '/api/state' },
      { path: '/api/graph.png' },
      { path: '/api/state?token=' + '0'.repeat(32) },
      { ...post, headers: { Host: host, 'Content-Type': 'application/json' } },
      { ...post, headers: { Host: host, 'X-Vardex-Token': 'x' + server.token.slice(1) } },
      // The right token from a page of another site, or under another host name.
      { ...post, headers: { Host: host, 'X-Vardex-Token': server.token, Origin: 'http://evil.example' } },
      { ...post, headers: { Host: host, 'X-Vardex-Token': server.token, Origin: 'null' } },
      { ...post, headers: { Host: `evil.example:${server.port}`, 'X-Vardex-Token': server.token } },
      { ...post, headers: { Host: host, 'X-Vardex-Token': server.token, 'Sec-Fetch-Site': 'cross-site' } },
      { method: 'POST', path: '/api/prompt', body: JSON.stringify({ path: '/tmp/x' }), headers: { Host: host } },
    ];
    for (const request of refused) {
      const response = await rawRequest(server, request);
      assert.equal(response.status, 403, `${request.method || 'GET'} ${request.path} ${JSON.stringify(request.headers)}`);
    }
    // None of them reached the dialog.
    assert.equal((await controlState(page, ID.lowPass)).checked, true);
    // The same click with the token, from this origin, goes through.
    const allowed = await rawRequest(server, {
      ...post, headers: { Host: host, 'X-Vardex-Token': server.token, Origin: server.origin },
    });
    assert.equal(allowed.status, 200, allowed.text);
    await waitUntil(page, 'Band Pass checked', (s) => document.querySelector(s).classList.contains('checked'), control(ID.bandPass));
  });
});
