// Helpers of the browser tests: start `vardex-host serve` in a folder of its own,
// launch Debian's chromium through playwright-core, and read the dialog's controls.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function tempFolder(prefix = 'vardex-browser-') {
  return mkdtempSync(path.join(tmpdir(), prefix));
}

// Starts the server with --port 0 and resolves once it has printed its address.
export function startServe(hostPath, { cwd, args = [] } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(hostPath, ['serve', '--port', '0', ...args], { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    let started = false;
    const exited = new Promise((done) => child.on('exit', (code, signal) => done({ code, signal })));
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const match = /(http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]{32}))/.exec(stdout);
      if (match && !started) {
        started = true;
        const [, url, port, token] = match;
        resolve({
          url, token, port: Number(port), origin: `http://127.0.0.1:${port}`, cwd, pid: child.pid,
          stderr: () => stderr,
          // Ends the server as Ctrl+C would; rejects unless it exits cleanly.
          async stop() {
            if (child.exitCode === null && child.signalCode === null) child.kill('SIGINT');
            const timer = setTimeout(() => child.kill('SIGKILL'), 30000);
            const { code, signal } = await exited;
            clearTimeout(timer);
            if (code !== 0) throw new Error(`vardex-host serve exited with ${code ?? signal}:\n${stderr}`);
          },
        });
      }
    });
    child.on('error', reject);
    exited.then(({ code, signal }) => {
      if (!started) reject(new Error(`vardex-host serve exited with ${code ?? signal} before it served:\n${stderr}`));
    });
  });
}

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':').concat(['/usr/bin'])) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium is not installed (scripts/bootstrap installs it)');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
}

export const control = (id) => `[data-id="${id}"]`;

// The control's state as the page shows it.
export function controlState(page, id) {
  return page.$eval(control(id), (el) => ({
    value: 'value' in el && el.tagName !== 'BUTTON' ? el.value : el.textContent,
    disabled: el.disabled === true || el.classList.contains('disabled'),
    checked: el.classList.contains('checked'),
    hidden: el.hidden,
  }));
}

// Waits until the control shows the value; the timeout only bounds a failure.
export async function waitForValue(page, id, expected, timeout = 15000) {
  try {
    await page.waitForFunction(
      ([selector, want]) => {
        const el = document.querySelector(selector);
        return el && el.value === want;
      },
      [control(id), expected], { timeout });
  } catch (error) {
    const state = await controlState(page, id).catch(() => null);
    throw new Error(`control ${id} does not show ${JSON.stringify(expected)}: ${JSON.stringify(state)}`);
  }
}

export async function waitUntil(page, what, predicate, arg, timeout = 15000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout });
  } catch (error) {
    throw new Error(`the page never showed ${what}`);
  }
}

// Runs `body({ page, server, cwd })` against a fresh server in a fresh folder and a fresh page of
// `browser`, once `ready(page)` has resolved. On a failure the page is saved as a screenshot
// `name`.png in browser-failures/ beside the build's bin/, and the server's stderr is added to
// the error.
export async function withServedPage(browser, hostPath, { name, viewport, ready }, body) {
  const cwd = tempFolder();
  const server = await startServe(hostPath, { cwd });
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  try {
    await page.goto(server.url);
    await ready(page);
    await body({ page, server, cwd });
  } catch (error) {
    const failures = path.join(path.dirname(path.dirname(path.resolve(hostPath))), 'browser-failures');
    mkdirSync(failures, { recursive: true });
    const file = path.join(failures, name.replace(/[^a-z0-9]+/gi, '-') + '.png');
    await page.screenshot({ path: file, fullPage: true }).catch(() => {});
    error.message += `\n(screenshot: ${file})\n--- server stderr ---\n${server.stderr()}`;
    throw error;
  } finally {
    await context.close();
    await server.stop();
  }
}
