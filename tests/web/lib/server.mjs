// Serves a folder on 127.0.0.1 (a free port), GET and HEAD only, with the
// types a browser needs for the game's files. Only regular files inside the
// folder are served: a path that leaves it, a symbolic link (wherever it
// leads), a folder, a named pipe or a device is not found.
import { createServer } from 'node:http';
import { closeSync, constants, createReadStream, fstatSync, openSync, realpathSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css; charset=utf-8',
};

export async function serveFolder(root, port = 0) {
  const base = normalize(realpathSync(root) + sep);
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405).end(); return; }
    let path;
    try { path = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { res.writeHead(400).end(); return; }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (!file.startsWith(base)) { res.writeHead(403).end(); return; }
    const notFound = () => res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    // No link anywhere on the way: the real path is the path asked for.
    let real;
    try { real = realpathSync(file); } catch { notFound(); return; }
    if (real !== file) { notFound(); return; }
    // Opened without following a link swapped in since, and without waiting on a pipe.
    let fd;
    try { fd = openSync(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK); } catch { notFound(); return; }
    const st = fstatSync(fd);
    if (!st.isFile()) { closeSync(fd); notFound(); return; }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                         'Content-Length': st.size, 'Cache-Control': 'no-cache' });
    if (req.method === 'HEAD') { closeSync(fd); res.end(); return; }
    createReadStream(null, { fd }).pipe(res);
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
