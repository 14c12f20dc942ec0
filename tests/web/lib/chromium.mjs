// Debian's Chromium, headless, with WebGL 2 on SwiftShader through ANGLE,
// every connection kept on 127.0.0.1, and a profile folder of its own.
import { spawn } from 'node:child_process';
import { Cdp } from './cdp.mjs';

export const chromiumFlags = [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--no-first-run', '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-pings', '--disable-extensions', '--mute-audio', '--disable-dev-shm-usage',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--remote-debugging-pipe',
  '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
];

// Starts the browser and answers once DevTools answers on the pipe.
export async function launchChromium(profileDir, binary = process.env.BAYPARK_CHROMIUM || 'chromium') {
  const proc = spawn(binary, [...chromiumFlags, `--user-data-dir=${profileDir}`, 'about:blank'],
                     { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  proc.stderr.on('data', (d) => { log += d; if (log.length > 20000) log = log.slice(-10000); });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  const started = new Promise((resolve, reject) => {
    proc.on('error', (e) => reject(new Error(`cannot run ${binary}: ${e.message} (scripts/setup-web.sh installs it)`)));
    exited.then((code) => reject(new Error(`chromium exited (${code}) before DevTools answered:\n${log}`)));
  });
  const cdp = new Cdp(proc.stdio[3], proc.stdio[4]);
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`chromium's DevTools did not answer within 30 s:\n${log}`)), 30000);
  });
  try {
    await Promise.race([cdp.send('Browser.getVersion'), started, timeout]);
  } finally {
    clearTimeout(timer);
  }
  return {
    proc, cdp,
    // A crash-like end (SIGKILL): nothing the page has not written survives.
    async kill() { if (proc.exitCode === null && proc.signalCode === null) { proc.kill('SIGKILL'); await exited; } },
    async close() {
      if (proc.exitCode !== null || proc.signalCode !== null) return;
      cdp.send('Browser.close').catch(() => {});
      const t = setTimeout(() => proc.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(t);
    },
  };
}
