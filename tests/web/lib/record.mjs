// The save file as the page holds it (read back from IndexedDB at start),
// copied out of the page's file system and opened with SQLite (python3's).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';

export async function readRecord(page) {
  const files = await page.evaluate(`(() => {
    const out = {};
    for (const name of ['save.db', 'save.db-wal']) {
      try {
        const bytes = Module.FS.readFile('/save/' + name);
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[name] = btoa(s);
      } catch (e) { /* not there */ }
    }
    return out;
  })()`);
  if (!files['save.db']) throw new Error('the page has no /save/save.db');
  const dir = mkdtempSync(join(tmpdir(), 'baypark-record-'));
  try {
    for (const [name, b64] of Object.entries(files)) writeFileSync(join(dir, name), Buffer.from(b64, 'base64'));
    const py = spawnSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps(dict(db.execute("SELECT key, value FROM record"))))`, join(dir, 'save.db')], { encoding: 'utf8' });
    if (py.status !== 0) throw new Error(`reading the saved record failed: ${py.stderr}`);
    return JSON.parse(py.stdout);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
