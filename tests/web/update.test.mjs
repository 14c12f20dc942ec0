// A new build reaches a player who has played the old one: the page is
// written by the build's own page step (cmake/WebPage.cmake) into one folder,
// played, then written again with a different game; one reload runs the new
// game, its worker replaces the old cache, and the new game starts offline.
// The game itself is a stand-in script that says which build it is.
// usage: node --test tests/web/update.test.mjs (needs chromium, cmake, brotli)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './lib/chromium.mjs';
import { serveFolder } from './lib/server.mjs';
import { GamePage } from './lib/game.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// What the link step leaves in the build folder, then the page step.
function writeBuild(dir, name) {
  // As emscripten's loader does once the game can run.
  writeFileSync(join(dir, 'baypark.js'), `window.bayparkBuild = ${JSON.stringify(name)}; Module.onRuntimeInitialized();\n`);
  writeFileSync(join(dir, 'baypark.wasm'), `wasm of build ${name}`);
  writeFileSync(join(dir, 'baypark.data'), `data of build ${name}`);
  for (const size of [192, 512]) {
    mkdirSync(join(dir, 'icons', `${size}x${size}`), { recursive: true });
    writeFileSync(join(dir, 'icons', `${size}x${size}`, 'baypark.png'), `icon ${size}`);
    writeFileSync(join(dir, 'icons', `${size}x${size}`, 'baypark-maskable.png'), `maskable icon ${size}`);
  }
  execFileSync('cmake', [`-DSRC=${join(root, 'web', 'page')}`, `-DOUT=${dir}`, '-P', join(root, 'cmake', 'WebPage.cmake')]);
  return JSON.parse(readFileSync(join(dir, 'build.json'), 'utf8'));
}

test('one reload after a new build runs the new build, and its worker keeps it for offline', { timeout: 120000 }, async () => {
  const top = mkdtempSync(join(tmpdir(), 'baypark-update-'));
  const site = join(top, 'site');
  mkdirSync(site);
  const a = writeBuild(site, 'A');
  const server = await serveFolder(site, 0);
  const chrome = await launchChromium(join(top, 'profile'));
  const page = await GamePage.open(chrome.cdp, { width: 844, height: 390, dpr: 1 });
  const reload = async () => {
    const loaded = new Promise((resolve) => chrome.cdp.on('Page.loadEventFired', (p, sid) => { if (sid === page.sessionId) resolve(); }));
    await page.reload();
    await loaded;
  };
  const state = () => page.evaluate(`(async () => ({
    build: window.bayparkBuild || null,
    controlled: !!navigator.serviceWorker.controller,
    caches: (await caches.keys()).sort(),
  }))()`);
  try {
    await page.navigate(`${server.url}index.html`);
    let s = await page.waitUntil('build A runs under its worker, its files cached', 20, async () => {
      const now = await state();
      return now.build === 'A' && now.controlled && now.caches.includes(`baypark-${a.build}`) ? now : null;
    });
    assert.deepEqual(s.caches, [`baypark-${a.build}`]);

    const b = writeBuild(site, 'B');
    assert.notEqual(b.build, a.build);
    assert.ok(!existsSync(join(site, a['baypark.js'].file)), 'the old build\'s files are gone from the folder');
    await reload();
    s = await page.waitUntil('build B runs after one reload', 20, async () => {
      const now = await state();
      return now.build ? now : null;
    });
    assert.equal(s.build, 'B', 'the reload ran the old build');
    s = await page.waitUntil('the new worker holds only the new build\'s cache', 20, async () => {
      const now = await state();
      return now.caches.length === 1 && now.caches[0] === `baypark-${b.build}` ? now : null;
    });

    // No network: the new build comes from the new worker's cache.
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await server.close();
    await reload();
    s = await page.waitUntil('build B starts with no network', 20, async () => {
      const now = await state().catch(() => null);
      return now && now.build ? now : null;
    });
    assert.equal(s.build, 'B');
  } finally {
    await chrome.close();
    await server.close();
    rmSync(top, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
});
