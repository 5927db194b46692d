import http from 'node:http';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
const html = `<!doctype html><div id=drop style="width:400px;height:400px">drop</div><script>
window.handles=[];
const d=document.getElementById('drop');
d.addEventListener('dragover',e=>e.preventDefault());
d.addEventListener('drop',e=>{e.preventDefault(); for (const it of e.dataTransfer.items) window.handles.push(it.getAsFileSystemHandle());});
</script>`;
const server = http.createServer((q, r) => { r.setHeader('content-type', 'text/html'); r.end(html); });
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync('/tmp/wexp/prof-');
mkdirSync(join(profile, 'Default'));
const grant = { [`${origin},*`]: { setting: 1 } };
writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({ profile: { content_settings: { exceptions: {
  file_system_write_guard: grant, file_system_read_guard: grant } } } }));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: false, userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
const page = await browser.newPage();
await page.goto(origin);
const cdp = await page.createCDPSession();
const files = process.argv.slice(2);
const data = { items: [], files, dragOperationsMask: 1 };
for (const type of ['dragEnter', 'dragOver', 'drop'])
  await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
await page.waitForFunction(() => window.handles.length > 0);
const out = await page.evaluate(async () => {
  const res = [];
  for (const p of window.handles) {
    const h = await p;
    const r = { name: h.name, kind: h.kind };
    try { r.perm = await h.queryPermission({ mode: 'readwrite' }); } catch (e) { r.perm = e.name; }
    try {
      const w = await h.createWritable({ keepExistingData: true });
      r.created = true;
      await w.write({ type: 'write', position: 0, data: 'XY' });
      try { await w.close(); r.closed = true; } catch (e) { r.close = `${e.name}: ${e.message}`; }
    } catch (e) { r.create = `${e.name}: ${e.message}`; }
    res.push(r);
  }
  return res;
});
console.log(JSON.stringify(out, null, 1));
await browser.close(); server.close();
