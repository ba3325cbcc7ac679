// A small WebSocket client over node:net for the serve tests: the upgrade, masked
// text frames out, text frames in (the server never masks), close on error.
import { randomBytes } from 'node:crypto';
import net from 'node:net';

export class WsClient {
  // Resolves once the upgrade is answered with 101; rejects on any other answer.
  static connect(port, { host = `127.0.0.1:${port}`, origin, protocol, path = '/api/ws' } = {}) {
    return new Promise((resolve, reject) => {
      const socket = net.connect(port, '127.0.0.1');
      const client = new WsClient(socket);
      const key = randomBytes(16).toString('base64');
      const lines = [`GET ${path} HTTP/1.1`, `Host: ${host}`, 'Upgrade: websocket', 'Connection: Upgrade',
        `Sec-WebSocket-Key: ${key}`, 'Sec-WebSocket-Version: 13'];
      if (origin) lines.push(`Origin: ${origin}`);
      if (protocol) lines.push(`Sec-WebSocket-Protocol: ${protocol}`);
      socket.on('error', (error) => { client.closed = true; if (!client.upgraded) reject(error); client.onclose?.(); });
      socket.on('close', () => { client.closed = true; if (!client.upgraded) reject(new Error('closed before the upgrade')); client.onclose?.(); });
      let head = Buffer.alloc(0);
      const onData = (chunk) => {
        head = Buffer.concat([head, chunk]);
        const end = head.indexOf('\r\n\r\n');
        if (end < 0) return;
        socket.off('data', onData);
        const status = Number(head.toString('latin1', 0, end).split(' ')[1]);
        if (status !== 101) { socket.destroy(); reject(Object.assign(new Error(`status ${status}`), { status })); return; }
        client.upgraded = true;
        socket.on('data', (data) => client.receive(data));
        client.receive(head.subarray(end + 4));
        resolve(client);
      };
      socket.on('data', onData);
      socket.write(lines.join('\r\n') + '\r\n\r\n');
    });
  }

  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    this.messages = [];
    this.waiters = [];
    this.closed = false;
    this.upgraded = false;
  }

  send(value) {
    const payload = Buffer.from(typeof value === 'string' ? value : JSON.stringify(value));
    const mask = randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x81, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.from([0x81, 0x80 | 126, payload.length >> 8, payload.length & 255]);
    } else {
      header = Buffer.alloc(10);
      header[0] = 0x81;
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(payload.length), 2);
    }
    for (let i = 0; i < payload.length; i++) payload[i] ^= mask[i % 4];
    this.socket.write(Buffer.concat([header, mask, payload]));
  }

  receive(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    for (;;) {
      if (this.buffer.length < 2) return;
      const opcode = this.buffer[0] & 15;
      let length = this.buffer[1] & 127;
      let at = 2;
      if (length === 126) { if (this.buffer.length < 4) return; length = this.buffer.readUInt16BE(2); at = 4; }
      if (length === 127) { if (this.buffer.length < 10) return; length = Number(this.buffer.readBigUInt64BE(2)); at = 10; }
      if (this.buffer.length < at + length) return;
      const fin = (this.buffer[0] & 0x80) !== 0;
      const payload = this.buffer.subarray(at, at + length);
      this.buffer = this.buffer.subarray(at + length);
      if (opcode === 1 || opcode === 2 || opcode === 0) {
        // A message may come in fragments: a text or binary frame, then continuations up to the final one.
        if (opcode !== 0) this.messageOpcode = opcode;
        this.fragments.push(payload);
        if (fin) this.deliverMessage(this.messageOpcode, Buffer.concat(this.fragments.splice(0)));
      } else if (opcode === 9) this.pong(payload);
      else if (opcode === 8) this.socket.end();
    }
  }

  pong(payload) {
    const mask = randomBytes(4);
    const body = Buffer.from(payload);
    for (let i = 0; i < body.length; i++) body[i] ^= mask[i % 4];
    this.socket.write(Buffer.concat([Buffer.from([0x8A, 0x80 | body.length]), mask, body]));
  }

  // A text message is JSON; a binary one is a JSON head (its length in 4 bytes, least significant
  // first) and bytes, delivered as the head with the bytes in `bytes`.
  deliverMessage(opcode, data) {
    if (opcode === 1) {
      this.deliver(JSON.parse(data.toString('utf8')));
    } else {
      const headLength = data.readUInt32LE(0);
      this.deliver({ ...JSON.parse(data.toString('utf8', 4, 4 + headLength)), bytes: data.subarray(4 + headLength) });
    }
  }

  deliver(message) {
    this.messages.push(message);
    this.waiters = this.waiters.filter((waiter) => !waiter());
  }

  // Resolves with the first message (already received or to come) that matches, or rejects after timeoutMs.
  next(predicate, timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no such message in time')), timeoutMs);
      const check = () => {
        const index = this.messages.findIndex(predicate);
        if (index < 0) return false;
        const [message] = this.messages.splice(index, 1);
        clearTimeout(timer);
        resolve(message);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }

  // One request over the socket, resolving with its reply.
  async request(id, path, body) {
    this.send({ id, method: body === undefined ? 'GET' : 'POST', path, body });
    return this.next((m) => m.type === 'reply' && m.id === id);
  }

  close() { this.socket.destroy(); }
}
