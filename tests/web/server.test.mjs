// The test server serves the regular files inside its folder and nothing
// else: not a file reached through a link (inside or outside the folder),
// not a path that climbs out, not a folder or a named pipe.
// usage: node --test tests/web/server.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { serveFolder } from './lib/server.mjs';

// A raw GET: fetch() would tidy "/../" away before it is sent.
function get(port, path) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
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
