// The web build's figures, in Debian's headless Chromium on SwiftShader:
// transfer size (raw, and as served: the build's brotli copies), Lighthouse's
// mobile report of the first load (performance score, total blocking time,
// Speed Index, bytes transferred), the page's own long tasks while it
// starts, time to the first frame and to the interactive menu, frame time
// p50/p95 in the menu and in level 1 at pixel ratio 3, and memory.
// Targets: 3 MB brotli in total; Lighthouse performance >= 90 and total
// blocking time <= 200 ms; no task over 50 ms; p50 16.7 ms at 844x390.
//
// usage: node bench/web/web_bench.mjs BUILD_WEB_DIR
import { readFileSync, mkdtempSync, rmSync, existsSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import os, { tmpdir } from 'node:os';
import { launchChromium } from '../../tests/web/lib/chromium.mjs';
import { serveFolder } from '../../tests/web/lib/server.mjs';
import { GamePage, sleep } from '../../tests/web/lib/game.mjs';

const [dir] = process.argv.slice(2);
if (!dir || !existsSync(join(dir, 'build.json'))) {
  console.error('usage: web_bench.mjs BUILD_WEB_DIR (run scripts/build-web.sh first)');
  process.exit(2);
}
const build = JSON.parse(readFileSync(join(dir, 'build.json'), 'utf8'));

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
let total = 0, totalBrotli = 0;
console.log('file                                     raw         gzip -9     served (brotli copy, or as it is)');
const names = [...Object.values(build).filter((f) => typeof f === 'object').map((f) => f.file), 'index.html', 'sw.js'];
for (const f of names) {
  const bytes = readFileSync(join(dir, f));
  const brFile = join(dir, f + '.br');
  const br = existsSync(brFile) ? statSync(brFile).size : bytes.length;
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalBrotli += br;
  console.log(`${f.padEnd(41)}${mb(bytes.length).padEnd(12)}${mb(gz).padEnd(12)}${mb(br)}`);
}
console.log(`${'total'.padEnd(41)}${mb(total).padEnd(24)}${mb(totalBrotli)}  (target 3 MB brotli: ${totalBrotli <= 3e6 ? 'met' : 'MISSED'})`);

// Lighthouse's mobile report on the first load, served as a host would
// (compressed, hashed names cached a year). Its numbers are simulated from
// what it saw on this machine, so a busy machine lowers them.
{
  const { lighthouseRun } = await import('../../tests/web/lib/lighthouse.mjs').catch((e) => {
    console.error(`Lighthouse is not installed (scripts/setup-web.sh installs tests/web's npm tools): ${e.message}`);
    process.exit(1);
  });
  const server = await serveFolder(dir);
  try {
    const lh = await lighthouseRun(`${server.url}index.html?offline`);
    const score = Math.round(lh.score * 100);
    console.log(`\nLighthouse ${lh.formFactor}, ${lh.throttling} throttling (load ${os.loadavg()[0].toFixed(1)})`);
    console.log(`  performance          ${score} (target 90: ${score >= 90 ? 'met' : 'MISSED'})`);
    console.log(`  total blocking time  ${lh.totalBlockingTime.toFixed(0)} ms (target 200 ms: ${lh.totalBlockingTime <= 200 ? 'met' : 'MISSED'})`);
    console.log(`  Speed Index          ${(lh.speedIndex / 1000).toFixed(1)} s`);
    console.log(`  first / largest contentful paint ${(lh.firstContentfulPaint / 1000).toFixed(1)} s / ${(lh.largestContentfulPaint / 1000).toFixed(1)} s`);
    console.log(`  transferred          ${mb(lh.transferred)} (target 3 MB: ${lh.transferred <= 3e6 ? 'met' : 'MISSED'})`);
    console.log(`  longest tasks        ${lh.longTasks.slice(0, 5).map((t) => `${t.ms.toFixed(0)} ms (${t.url.split('/').pop()})`).join(', ') || 'none'}`);
    for (const w of lh.warnings) console.log(`  warning: ${w}`);
  } finally {
    await server.close();
  }
}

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
      window.__long = [];
      new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__long.push(e.duration); })
        .observe({ type: 'longtask', buffered: true });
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
    console.log(`  first game callback  ${frames.first.toFixed(0)} ms after navigation start (its start steps come first, one an animation frame)`);
    const long = (await page.evaluate('window.__long')).sort((a, b) => b - a);
    console.log(`  long tasks to menu   ${long.length} over 50 ms${long.length ? `, longest ${long.slice(0, 4).map((d) => d.toFixed(0)).join(', ')} ms` : ''} (target none)`);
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
