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
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  var Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) status.textContent = text; },
    onRuntimeInitialized: () => { status.remove(); },
  };
  window.addEventListener('error', (e) => { status.textContent = 'Baypark could not start: ' + e.message; });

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

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline start is off: ' + e));
    });
  }
}
