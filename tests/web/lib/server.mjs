// Serves a folder on 127.0.0.1 (a free port), GET and HEAD only, with the
// types a browser needs for the game's files. Only regular files inside the
// folder are served: a path that leaves it, a symbolic link (wherever it
// leads), a folder, a named pipe or a device is not found.
//
// What a host must set is in docs/web-hosting.md; this server does the same:
// - a file the build compressed (name.br, name.gz beside it) goes out
//   compressed when the browser accepts it, brotli first, with
//   Content-Encoding and Vary: Accept-Encoding, and the type of the file
//   itself (application/wasm for the game, so it compiles while it streams);
// - a content-hashed name (name.0123456789abcdef.ext) never changes, so it
//   may be kept a year without asking again; everything else (the page, its
//   worker, build.json) is asked for again each time (no-cache).
import { createServer } from 'node:http';
import { closeSync, constants, createReadStream, fstatSync, openSync, realpathSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css; charset=utf-8',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];
export const hashedName = /\.[0-9a-f]{16}\.[a-z]+$/;
export const immutable = 'public, max-age=31536000, immutable';

// The codings the request accepts, by name ("br;q=0" refuses brotli).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// An open regular file at exactly this path (no link on the way), or null.
function openRegular(file) {
  let real;
  try { real = realpathSync(file); } catch { return null; }
  if (real !== file) return null;
  // Opened without following a link swapped in since, and without waiting on a pipe.
  let fd;
  try { fd = openSync(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK); } catch { return null; }
  const st = fstatSync(fd);
  if (!st.isFile()) { closeSync(fd); return null; }
  return { fd, size: st.size };
}

export async function serveFolder(root, port = 0) {
  const base = normalize(realpathSync(root) + sep);
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405).end(); return; }
    let path;
    try { path = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { res.writeHead(400).end(); return; }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (!file.startsWith(base)) { res.writeHead(403).end(); return; }
    const plain = openRegular(file);
    if (!plain) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                      'Cache-Control': hashedName.test(file) ? immutable : 'no-cache' };
    let body = plain;
    const wanted = accepted(req.headers['accept-encoding']);
    for (const [coding, suffix] of encodings) {
      const packed = openRegular(file + suffix);
      if (!packed) continue;
      headers.Vary = 'Accept-Encoding';   // the answer depends on it, for any cache on the way
      if (body === plain && wanted.has(coding)) {
        body = packed;
        headers['Content-Encoding'] = coding;
      } else {
        closeSync(packed.fd);
      }
    }
    if (body !== plain) closeSync(plain.fd);
    headers['Content-Length'] = body.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { closeSync(body.fd); res.end(); return; }
    createReadStream(null, { fd: body.fd }).pipe(res);
  });
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((resolve, reject) => { server.once('error', reject); server.listen(port, '127.0.0.1', resolve); });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((resolve) => { for (const s of sockets) s.destroy(); server.close(resolve); }),
  };
}
