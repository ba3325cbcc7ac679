// Measures how long an edit takes to show its new tap count in the page while
// the host processes at the block rate: from the Enter key in f1 to the frame
// in which the "Filt Len" field shows the new count. Prints the figures; asserts nothing.
// Usage: node latency.mjs /path/to/vardex-host [edits]
import { control, launchBrowser, startServe, tempFolder, waitForValue } from './serve.mjs';

const hostPath = process.argv[2];
const edits = Number(process.argv[3] || 40);
if (!hostPath) {
  console.error('usage: node latency.mjs /path/to/vardex-host [edits]');
  process.exit(2);
}

const server = await startServe(hostPath, { cwd: tempFolder('vardex-latency-') });
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await waitForValue(page, 6011, '243');
  const frames = [];
  const updates = [];
  for (let i = 0; i < edits; i++) {
    const value = i % 2 === 0 ? '2500' : '2000';
    await page.click(control(6007));
    await page.keyboard.press('Control+A');
    await page.keyboard.type(value);
    // Let the typing reach the host first: only the commit is timed.
    await page.waitForFunction(() => window.vardex.pending === 0);
    const old = await page.$eval(control(6011), (el) => el.value);
    // The listener is in place before the key goes down.
    await page.evaluate(([selector, before]) => {
      const el = document.querySelector(selector);
      window.vardexMeasure = new Promise((resolve) => {
        let start = null;
        document.addEventListener('keydown', (event) => {
          if (event.key === 'Enter') start = performance.now();
        }, { capture: true, once: true });
        const check = () => {
          if (start !== null && el.value !== before) {
            resolve({ frame: performance.now() - start, update: window.vardex.syncedAt - start });
          } else {
            requestAnimationFrame(check);
          }
        };
        requestAnimationFrame(check);
      });
    }, [control(6011), old]);
    await page.keyboard.press('Enter');
    const outcome = await page.evaluate(() => window.vardexMeasure);
    const { frame, update } = outcome;
    if (process.env.VARDEX_LATENCY_TRACE) console.log(i, frame, update);
    frames.push(frame);
    updates.push(update);
  }
  const summary = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
  };
  console.log(`edits: ${edits}, processing running at the block rate (512 at 48000 Hz)`);
  console.log(`Enter to the field's new text in the page: ${summary(updates)}`);
  console.log(`Enter to the next animation frame showing it: ${summary(frames)}`);
} finally {
  await browser.close();
  await server.stop();
}
