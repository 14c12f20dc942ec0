// Serves a web build on 127.0.0.1 and prints its address.
// usage: node tests/web/serve.mjs BUILD_WEB_DIR [PORT]
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { serveFolder } from './lib/server.mjs';

const [dir, port = '8080'] = process.argv.slice(2);
if (!dir || !existsSync(join(dir, 'index.html'))) {
  console.error(`usage: serve.mjs BUILD_WEB_DIR [PORT] (no index.html in ${dir}: run scripts/build-web.sh)`);
  process.exit(2);
}
try {
  const server = await serveFolder(dir, Number(port));
  console.log(`Baypark is served at ${server.url} (Ctrl-C stops it)`);
  process.on('SIGINT', () => server.close().then(() => process.exit(0)));
} catch (e) {
  console.error(`cannot serve on 127.0.0.1:${port}: ${e.message} (set BAYPARK_WEB_PORT to another port)`);
  process.exit(1);
}
