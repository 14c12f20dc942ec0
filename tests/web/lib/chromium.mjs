// Debian's Chromium, headless, with WebGL 2 on SwiftShader through ANGLE,
// every connection kept on 127.0.0.1, and a profile folder of its own.
import { spawn } from 'node:child_process';

export const chromiumFlags = [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--no-first-run', '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-pings', '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--remote-debugging-port=0',
  '--remote-allow-origins=*', '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
];

export async function launchChromium(profileDir, binary = process.env.BAYPARK_CHROMIUM || 'chromium') {
  const proc = spawn(binary, [...chromiumFlags, `--user-data-dir=${profileDir}`, 'about:blank'],
                     { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  const wsUrl = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`chromium did not start within 30 s:\n${log}`)), 30000);
    proc.on('error', (e) => { clearTimeout(timer); reject(new Error(`cannot run ${binary}: ${e.message} (scripts/setup-web.sh installs it)`)); });
    proc.on('exit', (code) => { clearTimeout(timer); reject(new Error(`chromium exited (${code}) before DevTools was up:\n${log}`)); });
    proc.stderr.on('data', (d) => {
      log += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
  });
  proc.removeAllListeners('exit');
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  return {
    proc, wsUrl,
    httpBase: wsUrl.replace(/^ws:\/\/([^/]+)\/.*$/, 'http://$1'),
    // A crash-like end (SIGKILL): nothing the page has not written survives.
    async kill() { if (proc.exitCode === null) { proc.kill('SIGKILL'); await exited; } },
    async close() { if (proc.exitCode === null) { proc.kill('SIGTERM'); await exited; } },
  };
}
