// The game's page in a phone-sized tab: the phone's viewport and touch, the
// game's console (its --list-ui lines say where every shown element is, in
// drawing-buffer pixels), and touches aimed at those elements.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export { sleep };

// Every wait below is stretched by this much: a software-rendered phone on a
// small, busy machine (two cores in CI) runs several times slower than here.
// Waits end as soon as what they wait for shows, so this only delays failures.
const patience = Number(process.env.BAYPARK_WEB_TEST_PATIENCE || 3);

export class GamePage {
  // browser: a Cdp on the browser's endpoint. phone: { width, height, dpr }
  // in CSS pixels.
  static async open(browser, phone) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new GamePage(browser, sessionId, targetId, phone);
    await page.setUp();
    return page;
  }

  constructor(cdp, sessionId, targetId, phone) {
    this.cdp = cdp;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.phone = phone;
    this.shown = new Map();   // the last complete set of shown elements, by path
    this.pendingSet = [];
    this.setsSeen = 0;
    this.console = [];        // every console line, for the failure report
    this.errors = [];
    this.violations = [];     // what the page's Content-Security-Policy refused
    this.touches = new Map(); // id -> {x, y}
    this.nextTouchId = 1;
    cdp.on('Runtime.consoleAPICalled', (p, sid) => { if (sid === sessionId) this.onConsole(p); });
    // The browser reports a refused load or eval in its log, and the page
    // hears a securitypolicyviolation event (echoed to the console below).
    cdp.on('Log.entryAdded', (p, sid) => {
      if (sid === sessionId && /Content Security Policy/i.test(p.entry.text)) this.violations.push(p.entry.text);
    });
    cdp.on('Runtime.exceptionThrown', (p, sid) => {
      if (sid === sessionId) this.errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text);
    });
  }

  send(method, params) { return this.cdp.send(method, params, this.sessionId); }

  async setUp() {
    const { width, height, dpr } = this.phone;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: dpr, mobile: true,
      screenWidth: width, screenHeight: height, screenOrientation: { type: 'landscapePrimary', angle: 90 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // Vibrations are recorded, not felt: the test reads them back.
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      document.addEventListener('securitypolicyviolation', (e) =>
        console.warn('CSP violation: ' + e.effectiveDirective + ' refused ' + (e.blockedURI || 'an inline script or eval')));
      window.__vibrations = [];
      navigator.vibrate = function (p) { window.__vibrations.push(p); return true; };` });
  }

  onConsole(p) {
    const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
    this.console.push(text);
    if (text.startsWith('CSP violation: ')) this.violations.push(text);
    if (this.console.length > 4000) this.console.splice(0, 1000);
    if (!text.startsWith('{')) return;
    let item;
    try { item = JSON.parse(text); } catch { return; }
    if (item.ui !== undefined) this.pendingSet.push(item);
    else if (item.uiFrame !== undefined) {
      this.shown = new Map(this.pendingSet.map((e) => [e.ui, e]));
      this.pendingSet = [];
      this.setsSeen++;
    }
  }

  async navigate(url) {
    this.shown = new Map();
    this.pendingSet = [];
    const loaded = new Promise((resolve) => {
      const fn = (p, sid) => { if (sid === this.sessionId) resolve(); };
      this.cdp.on('Page.loadEventFired', fn);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    this.shown = new Map();
    this.pendingSet = [];
    await this.send('Page.reload', { ignoreCache: false });
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // What an element shows: a text's text, or a button's label.
  static shows(e) { return e ? (e.text !== undefined ? e.text : e.label) : undefined; }

  find(suffix) {
    let hit = null;
    for (const [k, v] of this.shown) if (k === suffix || k.endsWith('/' + suffix) || k.endsWith(suffix)) hit = v;
    return hit;
  }

  async waitFor(suffix, seconds = 10, want = (e) => true) {
    const end = Date.now() + seconds * 1000 * patience;
    while (Date.now() < end) {
      const e = this.find(suffix);
      if (e && want(e)) return e;
      await sleep(50);
    }
    throw new Error(`${suffix} was not on screen within ${seconds * patience} s`);
  }

  async waitUntil(what, seconds, fn) {
    const end = Date.now() + seconds * 1000 * patience;
    while (Date.now() < end) {
      const v = await fn();
      if (v) return v;
      await sleep(100);
    }
    throw new Error(`${what}: not within ${seconds * patience} s`);
  }

  // The middle of an element, in CSS pixels.
  centre(e) {
    const d = this.phone.dpr;
    return { x: (e.x + e.w / 2) / d, y: (e.y + e.h / 2) / d };
  }

  async touchEvent(type) {
    const points = [...this.touches.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // Puts a finger down on the element (offset from its middle by a share
  // of its size) and leaves it there; returns its id.
  async press(suffix, dx = 0, dy = 0) {
    const e = await this.waitFor(suffix);
    const id = this.nextTouchId++;
    const c = this.centre(e);
    const d = this.phone.dpr;
    this.touches.set(id, { x: c.x + dx * e.w / d, y: c.y + dy * e.h / d });
    await this.touchEvent('touchStart');
    return id;
  }

  async release(id) {
    this.touches.delete(id);
    await this.touchEvent('touchEnd');
  }

  async releaseAll() {
    this.touches.clear();
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async tap(suffix, seconds = 10) {
    const e = await this.waitFor(suffix, seconds, (x) => x.interactable !== false);
    const id = await this.press(e.ui);
    await sleep(80);
    await this.release(id);
    return e;
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try { await this.cdp.send('Target.closeTarget', { targetId: this.targetId }); } catch { /* gone */ }
  }
}
