// Lighthouse (from npm, tests/web/package.json) on a served page, in the
// same Debian Chromium the browser test uses: its default settings, a
// mobile phone with its simulated throttling (slow 4G, a CPU four times
// slower), performance only.
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { chromiumFlags } from './chromium.mjs';

// The flags of the browser test, less the DevTools pipe (Lighthouse talks
// over a port) and headless's own (chrome-launcher adds none).
const flags = chromiumFlags.filter((f) => f !== '--remote-debugging-pipe');

export async function lighthouseRun(url, binary = process.env.BAYPARK_CHROMIUM || '/usr/bin/chromium') {
  const chrome = await chromeLauncher.launch({ chromePath: binary, chromeFlags: flags, logLevel: 'silent' });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                          onlyCategories: ['performance'] });
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    const a = lhr.audits;
    const value = (id) => (a[id] && typeof a[id].numericValue === 'number' ? a[id].numericValue : NaN);
    return {
      formFactor: lhr.configSettings.formFactor,
      throttling: lhr.configSettings.throttlingMethod,
      score: lhr.categories.performance.score,
      totalBlockingTime: value('total-blocking-time'),
      speedIndex: value('speed-index'),
      firstContentfulPaint: value('first-contentful-paint'),
      largestContentfulPaint: value('largest-contentful-paint'),
      transferred: value('total-byte-weight'),
      longTasks: (a['long-tasks']?.details?.items || []).map((t) => ({ url: t.url, ms: t.duration, at: t.startTime })),
      warnings: lhr.runWarnings || [],
    };
  } finally {
    await chrome.kill();
  }
}
