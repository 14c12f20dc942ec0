// A DevTools-protocol connection over Chromium's --remote-debugging-pipe:
// JSON messages, each ended by a NUL byte, written to the browser's fd 3
// and read from its fd 4. It needs nothing beyond Node itself (any Node,
// Debian's 18 too, which has no built-in WebSocket). Commands answer as
// promises; events go to listeners by method name.
export class Cdp {
  // input: the browser's fd 3 (we write), output: its fd 4 (we read).
  constructor(input, output) {
    this.input = input;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();
    this.closed = false;
    let buffered = '';
    output.setEncoding('utf8');
    output.on('data', (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const text = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        if (text) this.onMessage(JSON.parse(text));
      }
    });
    const closed = () => {
      if (this.closed) return;
      this.closed = true;
      for (const { reject, method } of this.pending.values()) reject(new Error(`the browser closed during ${method}`));
      this.pending.clear();
    };
    output.on('close', closed);
    output.on('error', closed);
    input.on('error', closed);
  }

  onMessage(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    for (const fn of this.listeners.get(msg.method) || []) fn(msg.params, msg.sessionId);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error(`DevTools is closed (${method})`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.input.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(method, fn) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(fn);
  }

  close() {
    try { this.input.end(); } catch { /* already gone */ }
  }
}
