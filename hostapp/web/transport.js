// The page's one connection to vardex-host: a WebSocket that carries requests
// and their answers in order, and the state the host pushes. Other parts of the
// page use it through `vardexTransport`:
//   vardexTransport.request(path, body)  a Promise of the answer's body (a route
//                                       of the host's API; body undefined: GET)
//   vardexTransport.on('state' | 'output' | 'graph' | 'connection', listener)
// A binary message is a JSON head (its length in 4 bytes, least significant first) and bytes:
// its listeners get the head and the bytes (a Uint8Array), as 'graph' gets the PNG of a picture.
// Requests made while the socket is not open wait for it, in order.
'use strict';

class RequestError extends Error {
  constructor(message, status, code) { super(message); this.status = status; this.code = code; }
}

class VardexTransport {
  constructor(token) {
    this.token = token;
    this.socket = null;
    this.open = false;
    this.nextId = 1;
    this.waiting = new Map();   // id -> { resolve, reject }
    this.unsent = [];           // messages made while the socket was not open
    this.listeners = { state: [], output: [], graph: [], connection: [] };
    this.retryMs = 250;
  }

  on(type, listener) { this.listeners[type].push(listener); }

  emit(type, ...args) { for (const listener of this.listeners[type]) listener(...args); }

  connect() {
    const socket = new WebSocket(`ws://${location.host}/api/ws`);
    this.socket = socket;
    socket.binaryType = 'arraybuffer';
    socket.addEventListener('open', () => {
      socket.send(JSON.stringify({ type: 'auth', token: this.token }));
      this.open = true;
      this.retryMs = 250;
      for (const text of this.unsent.splice(0)) socket.send(text);
      this.emit('connection', true, '');
    });
    socket.addEventListener('message', (event) => this.receive(event.data));
    socket.addEventListener('close', (event) => {
      if (this.socket !== socket) return;
      this.open = false;
      this.socket = null;
      const reason = event.code === 1008 || event.reason ? (event.reason || 'refused') : '';
      for (const [, waiter] of this.waiting) waiter.reject(new RequestError('the connection to vardex-host was lost', 503));
      this.waiting.clear();
      this.emit('connection', false, reason);
      setTimeout(() => this.connect(), this.retryMs);
      this.retryMs = Math.min(this.retryMs * 2, 4000);
    });
  }

  receive(data) {
    if (data instanceof ArrayBuffer) { this.receiveBinary(data); return; }
    let message;
    try { message = JSON.parse(data); } catch { return; }
    if (message.type === 'reply') {
      const waiter = this.waiting.get(message.id);
      if (!waiter) return;
      this.waiting.delete(message.id);
      const body = message.body || {};
      if (message.status >= 200 && message.status < 300) waiter.resolve(body);
      else waiter.reject(new RequestError(body.error || `status ${message.status}`, message.status, body.code));
    } else if (message.type in this.listeners) {
      this.emit(message.type, message.body);
    }
  }

  receiveBinary(buffer) {
    if (buffer.byteLength < 4) return;
    const headLength = new DataView(buffer).getUint32(0, true);
    if (headLength > buffer.byteLength - 4) return;
    let head;
    try { head = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, headLength))); } catch { return; }
    if (head && head.type !== 'reply' && head.type in this.listeners) {
      this.emit(head.type, head, new Uint8Array(buffer, 4 + headLength));
    }
  }

  request(path, body) {
    const id = this.nextId++;
    const text = JSON.stringify({ id, method: body === undefined ? 'GET' : 'POST', path, body });
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      if (this.open) this.socket.send(text); else this.unsent.push(text);
    });
  }
}

const vardexTransport = new VardexTransport(document.querySelector('meta[name="vardex-token"]').content);
