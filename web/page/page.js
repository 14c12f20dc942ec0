// The page around the game: its switches, the emscripten module's settings,
// full screen and sound after a touch, the offline worker. A file of its own,
// not an inline script, so the page's policy allows scripts from the site only.
'use strict';
// In a block: only Module is the page's global, for baypark.js to find.
{
  // Only these page addresses' switches reach the game: ?offline plays as
  // if no network were there, ?list-ui prints where each button is (tests),
  // ?render-scale=X holds the 3D view at X of the pixels and
  // ?graphics=low|medium|high picks the Graphics setting (benchmarks).
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has('offline')) args.push('--offline');
  if (query.has('list-ui')) args.push('--list-ui');
  const scale = query.get('render-scale');
  if (scale && /^(0\.[5-9][0-9]*|1(\.0*)?)$/.test(scale)) args.push('--render-scale', scale);
  const graphics = query.get('graphics');
  if (graphics && /^(low|medium|high)$/.test(graphics)) args.push('--graphics', graphics);

  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const progress = document.getElementById('progress');
  const bar = document.getElementById('progress-bar');
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // This build's files under their content-hashed names (written in by the
  // build), and their sizes for the progress bar.
  const files = { 'baypark.wasm': '@BAYPARK_WASM@', 'baypark.data': '@BAYPARK_DATA@' };
  // Bytes received of the total, the game's code and its data together.
  // The data's figures are emscripten's (its download's progress events);
  // the code's are counted as it streams into the compiler.
  const load = { wasm: 0, wasmTotal: @BAYPARK_WASM_SIZE@, data: 0, dataTotal: @BAYPARK_DATA_SIZE@, steps: 0, done: false };
  // Drawn at most once a frame, however many pieces arrive in between.
  let drawPending = false;
  function drawProgress() {
    drawPending = false;
    const share = Math.min(1, load.received / load.total);
    bar.style.transform = `scaleX(${share})`;
    progress.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }
  function showProgress() {
    load.total = load.wasmTotal + load.dataTotal;
    load.received = Math.min(load.total, load.wasm + load.data);
    load.steps++;
    if (!drawPending) { drawPending = true; requestAnimationFrame(drawProgress); }
  }
  function failed(what) {
    statusText.textContent = 'Baypark could not start: ' + what;
    progress.hidden = true;
  }

  // The game's files are asked for once the loading screen is on the
  // screen (the browser has recorded it as the page's largest paint), so
  // the screen is not kept waiting behind 2 MB of downloads on a slow
  // network; and the screen goes once the game runs, but never before that
  // record: removed before it, the page would count as showing nothing
  // until much later. A browser that records no such paint, or never says,
  // gets the game after the page's first frames.
  let painted = !(window.PerformanceObserver && PerformanceObserver.supportedEntryTypes &&
                  PerformanceObserver.supportedEntryTypes.includes('largest-contentful-paint'));
  let gameAsked = false;
  function onPainted() {
    painted = true;
    hideStatus();
    if (gameAsked) return;
    gameAsked = true;
    const script = document.createElement('script');
    script.src = '@BAYPARK_JS@';
    script.onerror = () => failed(`${script.src} could not be loaded`);
    document.body.appendChild(script);
  }
  function hideStatus() { if (load.done && painted && status.isConnected) status.remove(); }
  if (painted) {
    requestAnimationFrame(() => setTimeout(onPainted, 0));
  } else {
    new PerformanceObserver(onPainted).observe({ type: 'largest-contentful-paint', buffered: true });
    setTimeout(onPainted, 1000);
  }

  var Module = {
    canvas,
    arguments: args,
    bayparkLoad: load,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (path, prefix) => (files[path] || prefix + path),
    // "Downloading data... (received/total)" while the data comes; the
    // total is the size on the wire, which is the compressed size when the
    // server compressed it: the share is what counts.
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        load.data = load.dataTotal * Math.min(1, Number(m[1]) / Number(m[2]));
        showProgress();
      }
    },
    // The code compiles while it streams in: the browser's streaming
    // compiler gets the response as it comes (it needs application/wasm).
    instantiateWasm: (imports, ready) => {
      fetch(files['baypark.wasm'], { credentials: 'same-origin' }).then((response) => {
        if (!response.ok) throw new Error(`${files['baypark.wasm']}: ${response.status} ${response.statusText}`);
        const counted = response.body.pipeThrough(new TransformStream({
          transform(chunk, out) { load.wasm += chunk.byteLength; showProgress(); out.enqueue(chunk); },
        }));
        const streamed = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
        load.streamed = typeof WebAssembly.instantiateStreaming === 'function';
        return load.streamed ? WebAssembly.instantiateStreaming(streamed, imports)
                             : streamed.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      }).then((result) => {
        load.wasm = load.wasmTotal;
        showProgress();
        ready(result.instance, result.module);
      }).catch((e) => { failed(String(e.message || e)); console.error('baypark: ' + e); });
      return {};
    },
    onRuntimeInitialized: () => { load.done = true; hideStatus(); registerWorker(); },
  };
  window.addEventListener('error', (e) => failed(e.message));

  // A touch may do what browsers allow only after one: full screen (with
  // the landscape lock that comes with it) and sound. Full screen uses the
  // touch's activation up, and a button that opens a page in a new tab needs
  // it too, so full screen is asked for after the game's next frame has
  // handled the touch; when the tab took the activation, the next touch
  // asks again. Once full screen is granted it is not asked for again, so a
  // player who leaves it stays out.
  let fullscreenGranted = false;
  function askFullscreen() {
    const root = document.documentElement;
    if (fullscreenGranted || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => {
        fullscreenGranted = true;
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      })
      .catch(() => { /* refused for now (no activation left, or an installed app is full screen already) */ });
  }
  function touched() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
    if (!fullscreenGranted) requestAnimationFrame(() => setTimeout(askFullscreen, 0));
  }
  window.addEventListener('touchend', touched, { capture: true, passive: true });
  window.addEventListener('pointerup', (e) => { if (e.pointerType !== 'touch') touched(); }, { capture: true, passive: true });

  // The offline worker is registered once the game runs: its copy of the
  // game's files then comes from the browser's HTTP cache (their hashed
  // names are kept a year) rather than a second download beside the page's.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline start is off: ' + e));
  }
}
