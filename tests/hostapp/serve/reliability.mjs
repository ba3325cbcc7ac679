// `vardex-host serve` under attack from local processes and many pages, on
// loopback, bounded in count and time: half-open connections and idle WebSockets
// without the token while a page keeps working, a flood of header lines and a
// huge chunked body, 200 pages that each receive every change, random requests,
// and a second server on the same port; and the order in which an edit's new picture and
// state are pushed to a page.
// Usage: node reliability.mjs /path/to/vardex-host [page latency bound in ms]
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import net from 'node:net';
import { describe, it as test } from 'node:test';
import { startServe, tempFolder } from '../../browser/serve.mjs';
import { WsClient } from './wsclient.mjs';

const hostPath = process.argv[2];
const latencyBoundMs = Number(process.argv[3] || 100);
if (!hostPath) {
  console.error('usage: node reliability.mjs /path/to/vardex-host [latency-ms]');
  process.exit(2);
}

// SERVE_TEST=words runs only the tests whose names hold them (for working on one).
const it = (name, body) => (!process.env.SERVE_TEST || name.includes(process.env.SERVE_TEST) ? test : test.skip)(name, body);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function rssMiB(pid) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
  return Number(line.split(/\s+/)[1]) / 1024;
}

async function withServer(body, args = []) {
  const server = await startServe(hostPath, { cwd: tempFolder('vardex-reliability-'), args });
  try {
    await body(server);
  } catch (error) {
    error.message += `\n--- server stderr ---\n${server.stderr().slice(-4000)}`;
    throw error;
  } finally {
    await server.stop();  // rejects unless the server exits cleanly (a sanitizer's report fails it)
  }
}

// Resolves once the server has analysed the design it started with.
async function startUpAnalysed(server) {
  for (const until = performance.now() + 60000; performance.now() < until; await sleep(50)) {
    const summary = await (await fetch(`${server.origin}/api/analysis?token=${server.token}`)).json();
    if (!summary.busy && summary.analysis) return;
  }
  throw new Error('the start-up analysis did not end');
}

// An authenticated page: its WebSocket and its first state.
async function openPage(server) {
  const page = await WsClient.connect(server.port, { origin: server.origin });
  page.send({ type: 'auth', token: server.token });
  await page.next((m) => m.type === 'state');
  return page;
}

// One raw HTTP exchange on a fresh connection; resolves with the status (0: closed without one).
function rawHttp(port, text) {
  return new Promise((resolve) => {
    // The client sends nothing more: a request short of its body ends there.
    const socket = net.connect(port, '127.0.0.1', () => socket.end(text));
    let answer = '';
    socket.on('data', (chunk) => { answer += chunk.toString('latin1'); });
    socket.on('error', () => {});
    socket.on('close', () => resolve(Number(/^HTTP\/1\.1 (\d+)/.exec(answer)?.[1] || 0)));
    setTimeout(() => socket.destroy(), 5000);
  });
}

// Streams chunks to the server until it closes the connection or `limit` bytes are out; resolves with the bytes sent.
function flood(port, head, chunk, limit) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let sent = 0;
    let done = false;
    const finish = () => { if (!done) { done = true; socket.destroy(); resolve(sent); } };
    socket.on('error', finish);
    socket.on('close', finish);
    const pump = () => {
      while (!done && sent < limit) {
        sent += chunk.length;
        if (!socket.write(chunk)) { socket.once('drain', pump); return; }
      }
      if (sent >= limit) finish();
    };
    socket.on('connect', () => { socket.write(head); pump(); });
  });
}

// The page's round trips: WebSocket requests and plain HTTP ones; returns the slowest in ms.
async function pageLatency(server, page, rounds) {
  let slowest = 0;
  for (let i = 0; i < rounds; i++) {
    const started = performance.now();
    const reply = await page.request(1000 + i, '/api/state');
    assert.equal(reply.status, 200);
    const response = await fetch(`${server.origin}/api/output?token=${server.token}`);
    assert.equal(response.status, 200);
    await response.arrayBuffer();
    slowest = Math.max(slowest, performance.now() - started);
  }
  return slowest;
}

describe('vardex-host serve holds out', () => {
  it('a page keeps working beside 200 half-open connections and 200 idle WebSockets without the token', async () => {
    await withServer(async (server) => {
      const page = await openPage(server);
      const halfOpen = [];
      for (let i = 0; i < 200; i++) {
        const socket = net.connect(server.port, '127.0.0.1');
        socket.on('error', () => {});
        socket.write(`GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nX-Slow: `);
        halfOpen.push(socket);
      }
      const idle = await Promise.all(Array.from({ length: 200 }, () => WsClient.connect(server.port, { origin: server.origin })));
      // A byte now and then keeps the half-open requests going, as a slow client would.
      const dribble = setInterval(() => halfOpen.forEach((s) => s.write('a')), 200);
      try {
        const slowest = await pageLatency(server, page, 30);
        console.log(`# held 200 half-open + 200 idle WebSockets; slowest page round trip ${slowest.toFixed(1)} ms`);
        assert.ok(slowest < latencyBoundMs, `a page round trip took ${slowest.toFixed(1)} ms`);
        // The WebSockets that never showed the token are dropped after a few seconds.
        await sleep(6500);
        assert.equal(idle.filter((c) => !c.closed).length, 0, 'idle WebSockets without the token still open');
        assert.equal((await page.request(1, '/api/state')).status, 200);
      } finally {
        clearInterval(dribble);
        halfOpen.forEach((s) => s.destroy());
        idle.forEach((c) => c.close());
        page.close();
      }
    });
  });

  it('1 GB of header lines and a 300 MB chunked body are refused without the memory growing', async () => {
    await withServer(async (server) => {
      await startUpAnalysed(server);  // its threads are the server's, not the flood's
      const before = rssMiB(server.pid);
      const host = `Host: 127.0.0.1:${server.port}\r\n`;
      const line = Buffer.from(`X-Pad: ${'a'.repeat(1000)}\r\n`.repeat(64));
      const body = Buffer.concat([Buffer.from('10000\r\n'), Buffer.alloc(0x10000, 'b'), Buffer.from('\r\n')]);
      const chunked = (token) => `POST /api/input HTTP/1.1\r\n${host}${token ? `X-Vardex-Token: ${server.token}\r\n` : ''}` +
        'Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n';
      const sent = await Promise.all([
        ...Array.from({ length: 4 }, () => flood(server.port, `GET /api/state?token=${server.token} HTTP/1.1\r\n${host}`, line, 1 << 30)),
        flood(server.port, chunked(true), body, 300 << 20),
        flood(server.port, chunked(false), body, 300 << 20),
      ]);
      const after = rssMiB(server.pid);
      console.log(`# flood: sent ${sent.map((n) => (n / 1024).toFixed(0) + ' KiB').join(', ')} before the server closed; RSS ${before.toFixed(1)} -> ${after.toFixed(1)} MiB`);
      for (const n of sent) assert.ok(n < 64 << 20, `the server read ${n} bytes before refusing`);
      assert.ok(after - before < 20, `RSS grew from ${before} to ${after} MiB`);
      // The answers say why.
      assert.equal(await rawHttp(server.port, `GET /api/state?token=${server.token} HTTP/1.1\r\n${host}${'X-Pad: a\r\n'.repeat(200)}\r\n`), 431);
      const big = Buffer.alloc(300 * 1024, 'c').toString();
      assert.equal(await rawHttp(server.port, `${chunked(true)}${(300 * 1024).toString(16)}\r\n${big}\r\n0\r\n\r\n`), 413);
      assert.equal(await rawHttp(server.port, `${chunked(false)}5\r\nhello\r\n0\r\n\r\n`), 403);
    });
  });

  it('200 pages at once each receive every change', async () => {
    await withServer(async (server) => {
      const pages = await Promise.all(Array.from({ length: 200 }, () => openPage(server)));
      try {
        const control = pages[0];
        for (const [i, sampleRate] of [44100, 96000, 48000].entries()) {
          const reply = await control.request(i + 1, '/api/host/values', { sampleRate });
          assert.equal(reply.status, 200, JSON.stringify(reply.body));
          const seen = await Promise.all(pages.map((page) =>
            page.next((m) => m.type === 'state' && m.body.host.sampleRate === sampleRate, 15000).then(() => true, () => false)));
          assert.equal(seen.filter(Boolean).length, 200, `pages that saw ${sampleRate} Hz`);
        }
      } finally {
        pages.forEach((page) => page.close());
      }
    });
  });

  it('10 000 random requests are answered or refused, and the server goes on', async () => {
    await withServer(async (server) => {
      let seed = 14;
      const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
      const pick = (list) => list[random(list.length)];
      const paths = ['/', '/index.html', '/app.js', '/transport.js', '/style.css', '/api/state', '/api/output', '/api/graph.png',
        '/api/input', '/api/prompt', '/api/host/start', '/api/host/stop', '/api/host/values', '/api/host/show',
        '/api/project/save', '/api/project/load', '/api/nothing', '/%00', '/api/ws', '/../etc/passwd'];
      const bodies = [undefined, '', '{', '[]', 'null', '{"action":"click","id":6016}', '{"action":"key","key":"Tab","focused":true}',
        '{"action":"type","focused":true,"text":"12"}', '{"action":"setText","id":6007,"text":"2100"}', '{"action":"wheel","id":6010,"delta":120}',
        '{"action":"select","id":6000,"index":1}', '{"action":"focus","h":"999999"}', '{"blockSize":256}', '{"sampleRate":44100}',
        '{"path":"p.vdxproj","overwrite":true}', '{"path":"p.vdxproj"}', '{"cancel":true}', '{"action":"close"}', '{"action":"click","id":6025}'];
      const tokens = [server.token, server.token, server.token, '', 'x'.repeat(32), server.token.toUpperCase()];
      const hosts = [`127.0.0.1:${server.port}`, `localhost:${server.port}`, 'evil.example', ''];
      const page = await openPage(server);
      const statuses = new Map();
      const count = (status) => statuses.set(status, (statuses.get(status) || 0) + 1);
      // Four keep-alive clients by fetch, raw requests with odd headers, and the page's WebSocket.
      const workers = Array.from({ length: 4 }, async (_, worker) => {
        for (let i = worker; i < 10000; i += 4) {
          const kind = random(10);
          const path = pick(paths);
          const body = pick(bodies);
          if (kind < 5) {
            const headers = { 'X-Vardex-Token': pick(tokens) };
            if (random(4) === 0) headers['Sec-Fetch-Site'] = pick(['same-origin', 'cross-site', 'none']);
            if (random(4) === 0) headers.Origin = pick([server.origin, 'http://evil.example', 'null']);
            const response = await fetch(`${server.origin}${path}${random(3) === 0 ? '?token=' + pick(tokens) : ''}`,
              { method: body === undefined ? 'GET' : 'POST', headers, body });
            await response.arrayBuffer();
            count(response.status);
          } else if (kind < 8) {
            const reply = await page.request(100000 + i, path, body === undefined ? undefined : (() => {
              try { return JSON.parse(body); } catch { return body; }
            })());
            count(reply.status);
          } else {
            const head = `${pick(['GET', 'POST', 'PUT', 'BREW', ''])} ${path} HTTP/1.${random(2)}\r\nHost: ${pick(hosts)}\r\n` +
              `X-Vardex-Token: ${pick(tokens)}\r\n${random(2) ? 'Content-Length: 5\r\n' : 'Transfer-Encoding: chunked\r\n'}\r\n`;
            count(await rawHttp(server.port, head + pick(['hello', '5\r\nhello\r\n0\r\n\r\n', 'zz\r\n', ''])));
          }
          // An open path prompt holds the dialog's input: answer it now and then.
          if (i % 50 === 0) await page.request(200000 + i, '/api/prompt', { cancel: true });
        }
      });
      await Promise.all(workers);
      console.log(`# statuses: ${JSON.stringify(Object.fromEntries(statuses))}`);
      assert.equal((await page.request(1, '/api/prompt', { cancel: true })).status, 200);
      assert.equal((await page.request(2, '/api/state')).status, 200);
      assert.ok(!statuses.has(500), 'an internal error');
      page.close();
    });
  });

  it('a WebSocket shows the token in its first message or its subprotocol, from this origin only', async () => {
    await withServer(async (server) => {
      const refusedStatus = (options) => WsClient.connect(server.port, options).then(() => 101, (error) => error.status);
      assert.equal(await refusedStatus({ origin: 'http://evil.example' }), 403);
      assert.equal(await refusedStatus({ origin: server.origin, host: 'evil.example' }), 403);
      assert.equal(await refusedStatus({ origin: server.origin, protocol: `vardex, vardex-token.${'0'.repeat(32)}` }), 403);
      assert.equal(await refusedStatus({ origin: server.origin, path: '/api/other' }), 404);
      // The token as a subprotocol: the state comes without a first message.
      const byProtocol = await WsClient.connect(server.port, { origin: server.origin, protocol: `vardex, vardex-token.${server.token}` });
      await byProtocol.next((m) => m.type === 'state');
      byProtocol.close();
      // A wrong token in the first message closes the socket; nothing is answered before the token.
      const wrong = await WsClient.connect(server.port, { origin: server.origin });
      wrong.send({ id: 1, method: 'GET', path: '/api/state' });
      await sleep(300);
      assert.equal(wrong.messages.length, 0);
      assert.equal(wrong.closed, true, 'a request before the token left the socket open');
      const wrongToken = await WsClient.connect(server.port, { origin: server.origin });
      wrongToken.send({ type: 'auth', token: 'x'.repeat(32) });
      await sleep(300);
      assert.equal(wrongToken.closed, true);
      assert.equal(wrongToken.messages.length, 0);
    });
  });

  it('a second server on the same port is refused in one line', async () => {
    await withServer(async (server) => {
      const second = spawn(hostPath, ['serve', '--port', String(server.port)], { stdio: ['ignore', 'pipe', 'pipe'] });
      let stderr = '';
      second.stderr.on('data', (chunk) => { stderr += chunk; });
      const code = await new Promise((resolve) => second.on('exit', resolve));
      assert.equal(code, 1);
      assert.match(stderr, new RegExp(`^vardex-host: cannot listen on 127\\.0\\.0\\.1:${server.port}: the port is in use\\n$`));
      const page = await openPage(server);
      assert.equal((await page.request(1, '/api/state')).status, 200);
      page.close();
    });
  });
});

// A window of a state's dialog tree by its control id.
function windowOf(node, id) {
  if (node.id === id) return node;
  for (const child of node.children) {
    const found = windowOf(child, id);
    if (found) return found;
  }
  return null;
}

// The state a page's request gets back.
const pageState = async (page) => (await page.request(99, '/api/state')).body;

// The graph's pixel version in a state's dialog tree (null: no pixels).
const graphVersion = (dialog) => windowOf(dialog, 123456).pixels;

// The pixels of a pushed picture from its groups, read from the format alone (PictureRuns.h), as
// straight RGBA bytes.
function unpackPicture(message) {
  const { width, height, channels, bytes } = message;
  const rgba = Buffer.alloc(width * height * 4);
  let at = 0;
  let pixel = 0;
  const put = (from) => {
    const p = bytes.subarray(from, from + channels);
    const [r, g, b, a] = channels === 1 ? [p[0], p[0], p[0], 255] : channels === 3 ? [...p, 255] : [...p];
    rgba.set([r, g, b, a], 4 * pixel++);
  };
  while (at < bytes.length) {
    const lead = bytes[at++];
    if (lead < 128) {
      for (let k = 0; k <= lead; k++, at += channels) put(at);
    } else {
      for (let k = 0; k < lead - 126; k++) put(at);
      at += channels;
    }
  }
  assert.equal(pixel, width * height, 'the groups fill the picture');
  return rgba;
}

describe('vardex-host serve pushes an edit', () => {
  it('the new picture goes out before any state that names it, pixel for pixel the served PNG', async () => {
    await withServer(async (server) => {
      const { decodePng } = await import('../../browser/png.mjs');
      const page = await openPage(server);
      try {
        assert.equal((await page.request(1, '/api/input', { action: 'setText', id: 6007, text: '3000' })).status, 200);
        await page.next((m) => m.type === 'state' && windowOf(m.body.dialog, 6007).text === '3000');
        await sleep(100);  // what else the typing pushed
        page.messages.length = 0;
        const reply = await page.request(2, '/api/input', { action: 'key', id: 6007, key: 'Enter' });
        assert.equal(reply.status, 200);
        const named = graphVersion(reply.body.dialog);
        // What was pushed since the Enter, in the order it came, up to the state that names the picture.
        const isNaming = (m) => m.type === 'state' && graphVersion(m.body.dialog) === named;
        for (let waited = 0; !page.messages.some(isNaming) && waited < 10000; waited += 10) await sleep(10);
        const pushed = page.messages.slice(0, page.messages.findIndex(isNaming) + 1).filter((m) => m.type !== 'output');
        assert.deepEqual(pushed.map((m) => m.type), ['graph', 'state'], 'the picture, then one state for the edit');
        const picture = pushed[0];
        assert.equal(picture.v, named, 'the pushed picture is the one the answer names');
        const served = decodePng(Buffer.from(await (await fetch(`${server.origin}/api/graph.png?token=${server.token}`)).arrayBuffer()));
        assert.deepEqual([picture.width, picture.height], [served.width, served.height]);
        assert.ok(unpackPicture(picture).equals(served.rgba), 'the pushed pixels are not the served picture');
      } finally {
        page.close();
      }
    });
  });

  it('inputs from two pages and plain requests at once are each handled once', async () => {
    await withServer(async (server) => {
      const pages = [await openPage(server), await openPage(server)];
      try {
        const wheel = { action: 'wheel', id: 6010, delta: 120 };  // Astop up by one
        const start = Number(windowOf((await pageState(pages[0])).dialog, 6010).text);
        const rounds = 12;
        const sent = [];
        for (let i = 0; i < rounds; i++) {
          for (const [k, page] of pages.entries()) sent.push(page.request(100 + 10 * i + k, '/api/input', wheel));
          sent.push(fetch(`${server.origin}/api/input`, {
            method: 'POST', headers: { 'X-Vardex-Token': server.token }, body: JSON.stringify(wheel),
          }).then(async (response) => ({ status: response.status, body: await response.json() })));
        }
        const answers = await Promise.all(sent);
        for (const answer of answers) {
          assert.equal(answer.status, 200);
          assert.equal(answer.body.taken, true);
        }
        const state = await (await fetch(`${server.origin}/api/state?token=${server.token}`)).json();
        assert.equal(Number(windowOf(state.dialog, 6010).text), start + 3 * rounds, 'each step once');
      } finally {
        for (const page of pages) page.close();
      }
    });
  });

  it('edits in a row: each new picture goes out once, in the order painted, the last the one the last state names', async () => {
    await withServer(async (server) => {
      const { decodePng } = await import('../../browser/png.mjs');
      const page = await openPage(server);
      try {
        page.messages.length = 0;
        // Edits sent without waiting for each other: one input at a time, each painting a picture.
        const replies = [];
        for (let i = 0; i < 6; i++) {
          replies.push(page.request(10 + 2 * i, '/api/input', { action: 'setText', id: 6007, text: String(3000 + (i % 2)) }));
          replies.push(page.request(11 + 2 * i, '/api/input', { action: 'key', id: 6007, key: 'Enter' }));
        }
        const answers = await Promise.all(replies);
        for (const answer of answers) assert.equal(answer.status, 200);
        const named = graphVersion(answers.at(-1).body.dialog);
        const isNaming = (m) => m.type === 'state' && graphVersion(m.body.dialog) === named;
        for (let waited = 0; !page.messages.some(isNaming) && waited < 10000; waited += 10) await sleep(10);
        await sleep(200);  // anything sent late
        const versions = page.messages.filter((m) => m.type === 'graph').map((m) => m.v);
        assert.ok(versions.length >= 6, `a picture for each edit: ${versions}`);
        for (let i = 1; i < versions.length; i++) assert.ok(versions[i] > versions[i - 1], `pictures in order, once each: ${versions}`);
        assert.equal(versions.at(-1), named, 'the last picture is the one the last answer names');
        const states = page.messages.filter((m) => m.type === 'state');
        assert.equal(graphVersion(states.at(-1).body.dialog), named, 'the last state names the last picture');
        const last = page.messages.filter((m) => m.type === 'graph').at(-1);
        const served = decodePng(Buffer.from(await (await fetch(`${server.origin}/api/graph.png?token=${server.token}`)).arrayBuffer()));
        assert.ok(unpackPicture(last).equals(served.rgba), 'the last pushed pixels are the served picture');
      } finally {
        page.close();
      }
    });
  });
});
