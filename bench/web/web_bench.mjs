// The web build's figures, in Debian's headless Chromium on SwiftShader:
// transfer size (raw and brotli), time to the first frame and to the
// interactive menu, frame time p50/p95 in the menu and in level 1 at pixel
// ratio 3, and memory. Targets: 6 MB brotli in total, the menu interactive
// in the first listing after the splash, p50 16.7 ms at 844x390.
//
// usage: node bench/web/web_bench.mjs BUILD_WEB_DIR
import { readFileSync, mkdtempSync, rmSync, existsSync } from 'node:fs';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { join } from 'node:path';
import os, { tmpdir } from 'node:os';
import { launchChromium } from '../../tests/web/lib/chromium.mjs';
import { serveFolder } from '../../tests/web/lib/server.mjs';
import { GamePage, sleep } from '../../tests/web/lib/game.mjs';

const [dir] = process.argv.slice(2);
if (!dir || !existsSync(join(dir, 'baypark.wasm'))) {
  console.error('usage: web_bench.mjs BUILD_WEB_DIR (run scripts/build-web.sh first)');
  process.exit(2);
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
let total = 0, totalBrotli = 0;
console.log('file                raw         gzip -9     brotli -q11');
for (const f of ['baypark.wasm', 'baypark.data', 'baypark.js', 'index.html', 'sw.js', 'manifest.webmanifest',
                 'icon-192.png', 'icon-512.png']) {
  const bytes = readFileSync(join(dir, f));
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                   [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length;
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalBrotli += br;
  console.log(`${f.padEnd(20)}${mb(bytes.length).padEnd(12)}${mb(gz).padEnd(12)}${mb(br)}`);
}
console.log(`${'total'.padEnd(20)}${mb(total).padEnd(24)}${mb(totalBrotli)}  (target 6 MB brotli: ${totalBrotli <= 6e6 ? 'met' : 'MISSED'})`);

const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

// Animation-frame intervals over a few seconds: the game's frames are the
// page's, so a slow game frame shows as a long interval.
async function frameTimes(page, seconds) {
  return page.evaluate(`new Promise((resolve) => {
    const times = [];
    const end = performance.now() + ${seconds * 1000};
    function tick(t) { times.push(t); if (t < end) requestAnimationFrame(tick); else resolve(times); }
    requestAnimationFrame(tick);
  })`).then((t) => t.slice(1).map((x, i) => x - t[i]));
}

async function memory(page) {
  return page.evaluate(`({ wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
                           js: performance.memory ? performance.memory.usedJSHeapSize : 0 })`);
}

// The same small phone at pixel ratio 1 too: it tells the game's own cost
// from the software renderer's cost per pixel.
const phones = [
  { name: '844x390 DPR 3', width: 844, height: 390, dpr: 3 },
  { name: '2400x1080 DPR 3', width: 800, height: 360, dpr: 3 },
  { name: '844x390 DPR 1', width: 844, height: 390, dpr: 1 },
];
console.log(`\nmachine: ${os.cpus().length} cores, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
for (const phone of phones) {
  const profile = mkdtempSync(join(tmpdir(), 'baypark-bench-'));
  const server = await serveFolder(dir);
  const chrome = await launchChromium(profile);
  const page = await GamePage.open(chrome.cdp, phone);
  try {
    // Every animation-frame callback is the game's once its loop runs: the
    // first one to finish is the first frame drawn.
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.__frames = { count: 0, first: null };
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => {
        cb(t);
        window.__frames.count++;
        if (window.__frames.first === null) window.__frames.first = performance.now();
      });` });
    // Listings: the frame each one closes, whether the splash or an
    // interactable PLAY is in it, and when it came (page clock).
    const listings = [];
    chrome.cdp.on('Runtime.consoleAPICalled', (p) => {
      const text = p.args[0] && p.args[0].value;
      if (typeof text !== 'string' || !text.includes('"uiFrame"')) return;
      const frame = JSON.parse(text).uiFrame;
      const keys = [...page.shown.keys()];
      const play = page.find('MainMenu/Play');
      listings.push({ frame, at: p.timestamp, splash: keys.some((k) => k.includes('Splash')),
                      menu: !!play && play.interactable !== false });
    });
    const start = Date.now();
    await page.navigate(`${server.url}index.html?list-ui&offline`);
    await page.waitFor('MainMenu/Play', 30);
    await sleep(300);
    console.log(`\n${phone.name}`);
    const origin = await page.evaluate('performance.timeOrigin');
    const frames = await page.evaluate('window.__frames');
    const lastSplash = listings.filter((l) => l.splash).pop();
    const firstMenu = listings.find((l) => l.menu);
    console.log(`  first frame          ${frames.first.toFixed(0)} ms after navigation start`);
    if (firstMenu) {
      console.log(`  interactive menu     ${(firstMenu.at - origin).toFixed(0)} ms after navigation start (frame ${firstMenu.frame}); ` +
                  `the last listing with the splash was frame ${lastSplash ? lastSplash.frame : '-'} ` +
                  `(listings come at most 4 a second)`);
    }
    await sleep(1000);
    const menu = await frameTimes(page, 5);
    console.log(`  menu frames          p50 ${pct(menu, 0.5).toFixed(1)} ms, p95 ${pct(menu, 0.95).toFixed(1)} ms over ${menu.length}`);
    let m = await memory(page);
    console.log(`  memory in the menu   wasm heap ${mb(m.wasm)}, JS heap ${mb(m.js)}`);
    await page.tap('MainMenu/Play');
    await sleep(700);
    await page.tap('CarSelection/Select');
    await sleep(700);
    await page.tap('ModePanel/Modes/Classic/Card');
    await sleep(700);
    await page.tap('LevelSelection/ClassicGrid/Page1/Level1/Button');
    await page.waitFor('Hud/PauseBtn', 30);
    await sleep(1000);
    const pedal = await page.press('Controls/DriveSet/Accelerator');
    const level = await frameTimes(page, 5);
    await page.release(pedal);
    console.log(`  level 1 frames       p50 ${pct(level, 0.5).toFixed(1)} ms, p95 ${pct(level, 0.95).toFixed(1)} ms over ${level.length} (driving)`);
    m = await memory(page);
    console.log(`  memory in level 1    wasm heap ${mb(m.wasm)}, JS heap ${mb(m.js)}`);
    console.log(`  (run took ${((Date.now() - start) / 1000).toFixed(0)} s)`);
  } finally {
    await chrome.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}
