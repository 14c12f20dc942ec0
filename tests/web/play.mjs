// Plays the web build in Debian's Chromium, set up as a phone, by touch
// only: splash, menu, car, mode, level 1 driven into the bay with a held
// pedal and simultaneous steering touches, the completion panel and its
// coins; then the save after a reload (and after the browser is killed),
// and a start with no server and no network, from the service worker. The
// manifest's id, maskable icons (opaque to the edges, the sign within the
// safe zone) and install-sheet screenshots are read back in the page.
//
// usage: node tests/web/play.mjs BUILD_WEB_DIR [SCREENSHOT_DIR]
// Prints one line per check and "N passed, M failed"; exits 1 on a failure.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { launchChromium } from './lib/chromium.mjs';
import { serveFolder } from './lib/server.mjs';
import { GamePage, sleep } from './lib/game.mjs';
import { readRecord } from './lib/record.mjs';

const [buildDir, shotDir = join(buildDir || '.', 'web-test-shots')] = process.argv.slice(2);
if (!buildDir || !existsSync(join(buildDir, 'baypark.wasm'))) {
  console.error(`usage: play.mjs BUILD_WEB_DIR [SCREENSHOT_DIR] (no baypark.wasm in ${buildDir}: run scripts/build-web.sh)`);
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

// Landscape phones at pixel ratio 3: an iPhone's 844x390 and a 2400x1080
// Android screen (800x360 CSS pixels).
const phones = [
  { name: '844x390', width: 844, height: 390, dpr: 3, restart: 'reload' },
  { name: '2400x1080', width: 800, height: 360, dpr: 3, restart: 'kill', menuButtons: true },
];

let passed = 0, failed = 0;
function record(ok, name, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
async function check(name, fn) {
  try {
    const detail = await fn();
    return record(true, name, typeof detail === 'string' ? detail : '');
  } catch (e) {
    return record(false, name, e.message);
  }
}
function expect(cond, message) { if (!cond) throw new Error(message); }

async function shot(page, phone, what) {
  const file = join(shotDir, `${phone.name}-${what}.png`);
  writeFileSync(file, await page.screenshot());
}

async function toLevelSelection(page) {
  await page.tap('MainMenu/Play', 20);
  await sleep(700);
  await page.tap('CarSelection/Select');
  await sleep(700);
  await page.tap('ModePanel/Modes/Classic/Card');
  await page.waitFor('LevelSelection/ClassicGrid/Page1/Level1/Button');
  await sleep(700);
}

const locked = (page, level) => page.find(`ClassicGrid/Page1/Level${level}/Lock`) !== null;

async function playPhone(phone) {
  const profile = mkdtempSync(join(tmpdir(), 'baypark-chromium-'));
  const server = await serveFolder(buildDir);
  const url = `${server.url}index.html?list-ui`;
  let chrome = await launchChromium(profile);
  let browser = chrome.cdp;
  let page = await GamePage.open(browser, phone);
  const p = (name) => `${phone.name}: ${name}`;
  const stages = [];
  try {
    const ok = await check(p('the page starts and shows the splash, then the menu'), async () => {
      await page.navigate(url);
      await page.waitUntil('a first interface set', 30, () => page.setsSeen > 0);
      const splashSeen = [...page.shown.keys()].some((k) => k.includes('Splash'));
      await page.waitFor('MainMenu/Play', 20);
      expect(splashSeen, 'the first frames showed no splash');
    });
    if (!ok) return;
    const keepsToItsPolicy = () => check(p('the page keeps to its Content-Security-Policy: nothing refused'), async () => {
      const policy = await page.evaluate(
        '(document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\') || {}).content || ""');
      expect(/default-src 'none'/.test(policy) && /script-src 'self' 'wasm-unsafe-eval'/.test(policy),
             `the page's policy is "${policy}"`);
      expect(page.violations.length === 0, page.violations.slice(0, 5).join('; '));
    });
    await keepsToItsPolicy();
    await check(p('the canvas is drawn at the pixel ratio'), async () => {
      const [w, h, cw, ch] = await page.evaluate(
        '(() => { const c = document.getElementById("canvas"); return [c.width, c.height, c.clientWidth, c.clientHeight]; })()');
      expect(w === Math.round(cw * phone.dpr) && h === Math.round(ch * phone.dpr),
             `drawing buffer ${w}x${h} for ${cw}x${ch} CSS pixels`);
      expect(cw === phone.width && ch === phone.height, `canvas ${cw}x${ch} does not fill ${phone.width}x${phone.height}`);
      return `${w}x${h}`;
    });
    if (phone === phones[0]) await check(p('the manifest: an id, maskable icons to the edges with the sign in the safe zone, install-sheet screenshots'), async () => {
      // In the page: the manifest it links, each image decoded and read back
      // from a canvas. A maskable icon is opaque to its edges, and outside
      // the safe zone (the circle of 40 % of its size that every mask keeps)
      // shows only its background, so no launcher's shape cuts the sign.
      const m = await page.evaluate(`(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const manifest = await (await fetch(link.href)).json();
        const load = (src) => new Promise((ok, bad) => {
          const img = new Image();
          img.onload = () => ok(img);
          img.onerror = () => bad(new Error('cannot load ' + src));
          img.src = new URL(src, link.href).href;
        });
        const icons = [];
        for (const icon of manifest.icons || []) {
          if (!(icon.purpose || '').split(' ').includes('maskable')) continue;
          const img = await load(icon.src);
          const c = document.createElement('canvas');
          c.width = img.naturalWidth; c.height = img.naturalHeight;
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          const px = g.getImageData(0, 0, c.width, c.height).data;
          const n = c.width, at = (x, y) => (y * n + x) * 4;
          const bg = [px[0], px[1], px[2]];
          let seeThrough = 0, outsideDiffers = 0, insideDiffers = 0;
          for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
            const i = at(x, y);
            if (px[i + 3] < 255) seeThrough++;
            const differs = Math.abs(px[i] - bg[0]) + Math.abs(px[i + 1] - bg[1]) + Math.abs(px[i + 2] - bg[2]) > 24;
            const r = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / n;
            if (differs && r > 0.4) outsideDiffers++;
            if (differs && r < 0.4) insideDiffers++;
          }
          icons.push({ src: icon.src, sizes: icon.sizes, w: c.width, h: c.height, seeThrough, outsideDiffers, insideDiffers });
        }
        const shots = [];
        for (const s of manifest.screenshots || []) {
          const img = await load(s.src);
          shots.push({ src: s.src, sizes: s.sizes, got: img.naturalWidth + 'x' + img.naturalHeight, label: s.label || '' });
        }
        return JSON.stringify({ id: manifest.id, icons, shots });
      })()`).then((t) => JSON.parse(t));
      expect(typeof m.id === 'string' && m.id.length > 0, 'the manifest has no id');
      expect(m.icons.length > 0, 'the manifest names no maskable icon');
      for (const i of m.icons) {
        expect(i.sizes === `${i.w}x${i.h}` && i.w === i.h, `${i.src} is ${i.w}x${i.h}, the manifest says ${i.sizes}`);
        expect(i.seeThrough === 0, `${i.src} has ${i.seeThrough} see-through pixels: a mask would show a plate there`);
        expect(i.outsideDiffers === 0, `${i.src} draws ${i.outsideDiffers} pixels outside the safe zone`);
        expect(i.insideDiffers > i.w * i.h * 0.05, `${i.src} shows no sign inside the safe zone`);
      }
      expect(m.shots.length >= 1, 'the manifest names no screenshots for the install sheet');
      for (const s of m.shots) {
        expect(s.got === s.sizes && s.label, `${s.src} is ${s.got} (the manifest says ${s.sizes}), label "${s.label}"`);
      }
      return `id ${m.id}; ${m.icons.map((i) => i.src).join(', ')}; ${m.shots.length} screenshots`;
    });
    await check(p('a fresh save starts at 0 coins with level 2 locked'), async () => {
      await page.waitFor('CoinBar/CoinsText', 5, (e) => GamePage.shows(e) === '0');
    });
    await shot(page, phone, '1-menu');

    const pageState = () => page.evaluate(`({ fullscreen: !!document.fullscreenElement,
      audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
      awake: !!(Module.bayparkScreen && Module.bayparkScreen.lock) })`);
    const before = await pageState();
    if (phone.menuButtons) {
      await check(p('MORE opens the https developer page in a new tab that cannot reach back'), async () => {
        await browser.send('Target.setDiscoverTargets', { discover: true });
        const opened = new Promise((resolve) => {
          const seen = (q) => { if (q.targetInfo.url.startsWith('https://')) resolve(q.targetInfo); };
          browser.on('Target.targetCreated', seen);
          browser.on('Target.targetInfoChanged', seen);
        });
        await page.tap('MainMenu/Buttons/More');
        let timer;
        const tab = await Promise.race([opened, new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error('no new tab within 15 s')), 15000);
        })]);
        clearTimeout(timer);
        await browser.send('Target.closeTarget', { targetId: tab.targetId }).catch(() => {});
        await browser.send('Target.setDiscoverTargets', { discover: false });
        expect(tab.url === 'https://games.baypark.example/', `opened ${tab.url}`);
        expect(tab.canAccessOpener === false, 'the new tab can reach the game through window.opener');
        return tab.url;
      });
      await check(p('QUIT, YES leaves to the menu (a page cannot close its tab)'), async () => {
        await sleep(500);
        await page.tap('MainMenu/Buttons/Quit');
        await page.tap('QuitPanel/Card/Yes');
        await page.waitUntil('the menu again, without the quit panel', 10,
                             () => !page.find('QuitPanel') && page.find('MainMenu/Play'));
        expect(await page.evaluate('1 + 1') === 2, 'the page stopped answering');
      });
    }
    const played = await check(p('touch goes from the menu through car and mode to level 1'), async () => {
      await toLevelSelection(page);
      expect(locked(page, 2), 'level 2 shows no lock on a fresh save');
      await page.tap('LevelSelection/ClassicGrid/Page1/Level1/Button');
      await page.waitFor('Hud/PauseBtn', 30);
      await page.waitFor('Controls/DriveSet/Accelerator', 10);
      await sleep(800);
    });
    if (!played) return;
    await shot(page, phone, '2-level1');
    await check(p('the first touch brought full screen and sound; the screen is kept awake'), async () => {
      const after = await pageState();
      expect(!before.fullscreen && after.fullscreen, `full screen before/after the first touch: ${before.fullscreen}/${after.fullscreen}`);
      expect(before.audio === 'suspended' && after.audio === 'running', `sound before/after: ${before.audio}/${after.audio}`);
      expect(after.awake, 'no screen wake lock is held');
    });

    // What the game hands the audio context (Module.bayparkSound, a few
    // times a second): the mixed buffer's loudness and the looping clips.
    const heard = () => page.evaluate('JSON.stringify(Module.bayparkSound || null)').then((t) => JSON.parse(t));
    const engineOf = (h) => (h && h.loops.find((l) => l.clip === 'engine')) || null;
    const idle = await heard();
    let pedalDown = null;
    const parked = await check(p('a held pedal, taken over by a second finger, drives into the bay'), async () => {
      const t0 = Date.now();
      const first = await page.press('Controls/DriveSet/Accelerator', -0.2, 0);
      await sleep(1500);
      pedalDown = await heard();
      // A second finger joins on the pedal, then the first lifts: the pedal
      // stays down as long as either holds it.
      const second = await page.press('Controls/DriveSet/Accelerator', 0.2, 0.2);
      await sleep(400);
      await shot(page, phone, '3-two-fingers');
      await page.release(first);
      // The hit counter as last shown before the panel (the HUD goes then).
      let hits;
      await page.waitUntil('the completion panel', 40, () => {
        const count = GamePage.shows(page.find('Hud/Hits/Count'));
        if (count !== undefined) hits = count;
        return page.find('CompletePanel');
      });
      await page.release(second);
      await shot(page, phone, '4-complete');
      expect(hits === '0/3', `the car hit something on the way (hits ${hits})`);
      return `parked ${((Date.now() - t0) / 1000).toFixed(1)} s after the pedal went down, hits ${hits}`;
    });
    await check(p('the engine is fed to the audio context, rising with the pedal'), async () => {
      const a = engineOf(idle), b = engineOf(pedalDown);
      expect(idle && idle.updates > 0, 'no sound readout from the game');
      expect(a && a.rate < 1.3 && a.volume > 0, `engine at the level's start: ${JSON.stringify(a)}`);
      expect(b && b.rate > 1.8 && b.volume > a.volume, `engine with the pedal held: ${JSON.stringify(b)}`);
      expect(pedalDown.rms > 0.005, `the buffers sent to the audio context are silent (RMS ${pedalDown.rms})`);
      return `engine at ${a.rate.toFixed(2)}x, volume ${a.volume.toFixed(2)} standing; ` +
             `${b.rate.toFixed(2)}x, ${b.volume.toFixed(2)} with the pedal; output RMS ${pedalDown.rms.toFixed(3)}`;
    });
    if (!parked) return;
    await check(p('parking pays 50 coins and opens level 2 in the saved record'), async () => {
      const r = await readRecord(page);
      expect(r.Coins === 50 && r.LevelPlayed === 1, `record ${JSON.stringify({ Coins: r.Coins, LevelPlayed: r.LevelPlayed })}`);
    });
    await check(p('the completion panel scores the park, and the record keeps its best'), async () => {
      const text = (name) => GamePage.shows(page.find(`CompletePanel/Card/${name}/Figure`));
      const hits = text('ScoreHits'), time = text('ScoreTime'), precision = text('ScorePrecision');
      expect(hits === 'No hits', `hits line: ${hits}`);
      expect(/^[0-9.]+ s, par [0-9]+ s$/.test(time || ''), `time line: ${time}`);
      expect(/^[0-9.]+ m off, [0-9]+ deg skew$/.test(precision || ''), `precision line: ${precision}`);
      const r = await readRecord(page);
      expect(r.BestStars1 >= 2 && r.BestTime1 > 0, `best of level 1 in the record: ${JSON.stringify({ BestStars1: r.BestStars1, BestTime1: r.BestTime1 })}`);
      return `${hits}; ${time}; ${precision}; ${r.BestStars1} stars kept`;
    });
    await check(p('the park counts in the figures and earns its achievement, in the saved record'), async () => {
      const toast = page.find('AchievementToast/Card/Title');
      const r = await readRecord(page);
      expect(r.StatParks === 1 && r.Achieved0 === 1, `record ${JSON.stringify({ StatParks: r.StatParks, Achieved0: r.Achieved0 })}`);
      expect(r.DailyLastDay > 0, `the daily reward's count did not start: ${r.DailyLastDay}`);
      return `StatParks ${r.StatParks}, first park earned${toast ? ` (toast "${GamePage.shows(toast)}")` : ''}`;
    });
    await check(p('parking shook the phone (effects on)'), async () => {
      const v = await page.evaluate('window.__vibrations');
      expect(v.includes(500), `navigator.vibrate calls: ${JSON.stringify(v)} (parking shakes for 500 ms)`);
    });
    await check(p('the save is copied out to IndexedDB soon after the writes'), async () => {
      const s = await page.waitUntil('the copy-out', 10, () => page.evaluate(
        '(() => { const s = Module.bayparkSave; return s.flushed === s.requested && !s.busy && s.copies > 0 ? ' +
        '{ lag: s.lastFlushAt - s.lastRequestAt, copies: s.copies, writes: s.requested, failures: s.failures } : null; })()'));
      expect(s.failures === 0, `${s.failures} copies failed`);
      return `${s.writes} writes in ${s.copies} copies; last copy done ${s.lag.toFixed(0)} ms after the last write`;
    });

    // The save across a reload, or across a browser killed outright.
    await check(p(`after a ${phone.restart === 'kill' ? 'killed browser' : 'reload'} the coins and the lock are kept`), async () => {
      if (phone.restart === 'kill') {
        await chrome.kill();
        chrome = await launchChromium(profile);
        browser = chrome.cdp;
        page = await GamePage.open(browser, phone);
        await page.navigate(url);
      } else {
        await page.reload();
      }
      await page.waitFor('MainMenu/Play', 30);
      await page.waitFor('CoinBar/CoinsText', 5, (e) => GamePage.shows(e) === '50');
      const r = await readRecord(page);
      expect(r.Coins === 50 && r.LevelPlayed === 1, `record after restart ${JSON.stringify(r)}`);
      await shot(page, phone, '5-menu-after-restart');
      await toLevelSelection(page);
      expect(!locked(page, 2), 'level 2 is locked again');
      expect(locked(page, 3), 'level 3 is open');
    });

    // A hit you can see and feel: level 2 driven into its barrier with the
    // pedal held shakes the view (Module.bayparkShake) and the phone.
    // What the parking aids read out on the way into the barrier.
    let nearestFront = 99, quickestBeep = 99, guidesSeen = 'none';
    const sampleAids = async () => {
      const a = await page.evaluate('JSON.stringify(Module.bayparkAids || null)').then((t) => JSON.parse(t));
      if (!a) return;
      nearestFront = Math.min(nearestFront, a.front);
      if (a.beep >= 0) quickestBeep = Math.min(quickestBeep, a.beep);
      if (a.guides !== 'none') guidesSeen = a.guides;
    };
    await check(p('a hit on level 2 shakes the view and the phone'), async () => {
      const before = await page.evaluate('JSON.stringify(Module.bayparkShake || null)').then((t) => JSON.parse(t));
      await page.tap('LevelSelection/ClassicGrid/Page1/Level2/Button');
      await page.waitFor('Hud/PauseBtn', 30);
      await page.waitFor('Controls/DriveSet/Accelerator', 10);
      await sleep(800);
      const finger = await page.press('Controls/DriveSet/Accelerator', 0, 0);
      let hits;
      try {
        await page.waitUntil('a hit on the barrier', 30, async () => {
          await sampleAids();
          hits = GamePage.shows(page.find('Hud/Hits/Count'));
          return hits === '1/3';
        });
        await shot(page, phone, '6-hit');
      } finally {
        await page.release(finger);
      }
      const after = await page.evaluate('JSON.stringify(Module.bayparkShake || null)').then((t) => JSON.parse(t));
      const kicksBefore = before ? before.kicks : 0;
      expect(after && after.kicks > kicksBefore && after.strongest > 0.01, `camera shake readout ${JSON.stringify(after)}`);
      const v = await page.evaluate('window.__vibrations');
      expect(v.includes(250), `navigator.vibrate calls: ${JSON.stringify(v)} (a hit shakes for 250 ms)`);
      return `shake ${after.strongest.toFixed(2)} m, hits ${hits}`;
    });

    // On the way in, level 2's lesson keeping the gear in D: the front
    // sensors saw the barrier's arm come near and beeped faster; no guide lines ahead in D by default (Module.bayparkAids).
    await check(p('driving at the barrier the front sensors beep faster as it nears'), async () => {
      // Read ten times a second at the car's speed: the last few centimetres
      // can pass between two readings.
      expect(nearestFront < 1.0, `the nearest the front sensors saw: ${nearestFront} m`);
      expect(quickestBeep < 0.6, `the quickest beep: ${quickestBeep} s (1 s at 1.5 m, 0 the steady tone)`);
      expect(guidesSeen === 'none', `guide lines shown in D: ${guidesSeen}`);
      expect(page.find('Hud/Sensors') !== null, 'the sensor arcs are on the HUD');
      return `nearest ${nearestFront.toFixed(2)} m, quickest beep ${quickestBeep.toFixed(2)} s`;
    });

    await check(p('with no server and no network the page starts from the service worker'), async () => {
      await page.waitUntil('the service worker controls the page', 30,
                           () => page.evaluate('!!(navigator.serviceWorker && navigator.serviceWorker.controller)'));
      await server.close();
      await page.send('Network.enable');
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await page.reload();
      await page.waitFor('MainMenu/Play', 30);
      await page.waitFor('CoinBar/CoinsText', 5, (e) => GamePage.shows(e) === '50');
      expect(await page.evaluate('navigator.onLine') === false, 'the browser still says it is online');
      await shot(page, phone, '7-offline-menu');
    });
    // After play, a reload or a restart and the offline start from the worker.
    await keepsToItsPolicy();
  } finally {
    if (page.errors.length) console.log(`${phone.name}: page errors:\n  ${page.errors.join('\n  ')}`);
    if (failed) console.log(`${phone.name}: last console lines:\n  ${page.console.filter((l) => !l.startsWith('{')).slice(-15).join('\n  ')}`);
    await chrome.close();
    await server.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

for (const phone of phones) {
  try {
    await playPhone(phone);
  } catch (e) {
    record(false, `${phone.name}: the run`, e.stack || e.message);
  }
}
console.log(`screenshots: ${shotDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
