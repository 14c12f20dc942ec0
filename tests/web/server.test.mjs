// The test server serves the regular files inside its folder and nothing
// else: not a file reached through a link (inside or outside the folder),
// not a path that climbs out, not a folder or a named pipe.
// usage: node --test tests/web/server.test.mjs
import { test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { serveFolder } from './lib/server.mjs';

// A raw GET: fetch() would tidy "/../" away before it is sent, and would
// undo the compression this test looks at.
function get(port, path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => { chunks.push(c); });
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({ status: res.statusCode, raw, body: raw.toString(), headers: res.headers });
      });
    });
    req.setTimeout(5000, () => req.destroy(new Error(`no answer for ${path}`)));
    req.on('error', reject);
    req.end();
  });
}

test('only regular files inside the folder are served', async () => {
  const top = mkdtempSync(join(tmpdir(), 'baypark-serve-'));
  const site = join(top, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(site, 'index.html'), 'the page');
  writeFileSync(join(site, 'sub', 'inner.js'), 'inner');
  writeFileSync(join(top, 'secret.txt'), 'not for the browser');
  symlinkSync(join(top, 'secret.txt'), join(site, 'out.txt'));
  symlinkSync(join(site, 'index.html'), join(site, 'alias.html'));
  symlinkSync(top, join(site, 'up'));
  execFileSync('mkfifo', [join(site, 'pipe.js')]);
  const server = await serveFolder(site, 0);
  try {
    const cases = [
      ['/', 200, 'the page'],
      ['/index.html', 200, 'the page'],
      ['/sub/inner.js', 200, 'inner'],
      ['/out.txt', 404],           // a link out of the folder
      ['/alias.html', 404],        // a link, even to a file inside
      ['/up/secret.txt', 404],     // through a linked folder
      ['/../secret.txt', 'refused'],   // 403 or 404: never the file
      ['/%2e%2e/secret.txt', 'refused'],
      ['/sub', 404],               // a folder
      ['/pipe.js', 404],           // would wait for a writer
      ['/missing.js', 404],
    ];
    for (const [path, status, body] of cases) {
      const got = await get(server.port, path);
      if (status === 'refused') assert.ok(got.status === 403 || got.status === 404, `${path}: ${got.status}`);
      else assert.equal(got.status, status, `${path}: ${got.status} ${got.body}`);
      if (body !== undefined) assert.equal(got.body, body, path);
      assert.ok(!got.body.includes('not for the browser'), path);
    }
  } finally {
    await server.close();
    rmSync(top, { recursive: true, force: true });
  }
});

// A build folder as the build writes it: hashed files with their brotli and
// gzip copies beside them, the page unhashed.
test('compressed copies go to browsers that take them, with the file\'s own type; hashed names are kept a year', async () => {
  const site = mkdtempSync(join(tmpdir(), 'baypark-serve-'));
  const wasm = 'baypark.0123456789abcdef.wasm';
  const files = {
    'index.html': '<!doctype html>the page',
    [wasm]: 'WASM-BYTES',
    'page.fedcba9876543210.js': 'the page script',
    'icon-192.00112233445566ff.png': 'PNG',
    'sw.js': 'the worker',
  };
  for (const [name, text] of Object.entries(files)) writeFileSync(join(site, name), text);
  for (const name of ['index.html', wasm]) {
    writeFileSync(join(site, name + '.br'), brotliCompressSync(files[name]));
    writeFileSync(join(site, name + '.gz'), gzipSync(files[name]));
  }
  writeFileSync(join(site, 'page.fedcba9876543210.js.gz'), gzipSync(files['page.fedcba9876543210.js']));
  const server = await serveFolder(site, 0);
  const year = 'public, max-age=31536000, immutable';
  try {
    const cases = [
      // path, Accept-Encoding, coding sent, type, cache
      [`/${wasm}`, 'gzip, deflate, br', 'br', 'application/wasm', year],
      [`/${wasm}`, 'gzip', 'gzip', 'application/wasm', year],
      [`/${wasm}`, 'br;q=0, gzip', 'gzip', 'application/wasm', year],
      [`/${wasm}`, undefined, undefined, 'application/wasm', year],
      [`/${wasm}`, 'identity', undefined, 'application/wasm', year],
      ['/', 'br', 'br', 'text/html; charset=utf-8', 'no-cache'],
      ['/index.html', 'gzip', 'gzip', 'text/html; charset=utf-8', 'no-cache'],
      ['/page.fedcba9876543210.js', 'br, gzip', 'gzip', 'text/javascript', year],   // only a gzip copy
      ['/icon-192.00112233445566ff.png', 'br', undefined, 'image/png', year],       // none
      ['/sw.js', 'br', undefined, 'text/javascript', 'no-cache'],
    ];
    for (const [path, accept, coding, type, cache] of cases) {
      const name = path === '/' ? 'index.html' : path.slice(1);
      const sent = await get(server.port, path, accept ? { 'Accept-Encoding': accept } : {});
      const what = `${path} (${accept})`;
      assert.equal(sent.status, 200, what);
      assert.equal(sent.headers['content-encoding'], coding, what);
      assert.equal(sent.headers['content-type'], type, what);
      assert.equal(sent.headers['cache-control'], cache, what);
      const packed = existsSync(join(site, name + '.br')) || existsSync(join(site, name + '.gz'));
      assert.equal(sent.headers.vary, packed ? 'Accept-Encoding' : undefined, what);
      const raw = sent.raw;
      assert.equal(Number(sent.headers['content-length']), raw.length, what);
      const body = coding === 'br' ? brotliDecompressSync(raw) : coding === 'gzip' ? gunzipSync(raw) : raw;
      assert.equal(body.toString(), files[name], what);
    }
    const head = await get(server.port, `/${wasm}`, { 'Accept-Encoding': 'br' }, 'HEAD');
    assert.equal(head.headers['content-encoding'], 'br');
    assert.equal(Number(head.headers['content-length']), brotliCompressSync(files[wasm]).length);
    assert.equal(head.body, '');
  } finally {
    await server.close();
    rmSync(site, { recursive: true, force: true });
  }
});
