#!/usr/bin/env node
// Where the page spends its time: plays the page headless (no drawing) or drawn under Chrome's
// sampling profiler and prints the functions with the most self time. Build the page with the
// function names kept (link with --profiling-funcs) for readable names.
//   node profile_page.js --dir DIR [--secs 12] [--draw] [--top 40] [--dt 0.0166667]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve');

const o = {dir: null, secs: 12, draw: false, top: 40, dt: '0.0166667'};
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === '--dir') o.dir = path.resolve(process.argv[++i]);
  else if (a === '--secs') o.secs = Number(process.argv[++i]);
  else if (a === '--top') o.top = Number(process.argv[++i]);
  else if (a === '--dt') o.dt = process.argv[++i];
  else if (a === '--draw') o.draw = true;
  else { console.error(`profile: unknown option "${a}"`); process.exit(2); }
}
if (!o.dir) { console.error('profile: give the page\'s folder with --dir'); process.exit(2); }

(async () => {
  const server = await serve(o.dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'll-prof-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', userDataDir: profile, headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=360,640']});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 360, height: 640});
    const cdp = await page.target().createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval: 200});
    const game = ['--autoplay', '--levels', '1', '--fixed-dt', o.dt];
    if (!o.draw) game.unshift('--headless');
    await page.goto(`http://127.0.0.1:${server.address().port}/?args=${encodeURIComponent(game.join(' '))}`);
    await new Promise((r) => setTimeout(r, 3000));
    await cdp.send('Profiler.start');
    await new Promise((r) => setTimeout(r, o.secs * 1000));
    const {profile: p} = await cdp.send('Profiler.stop');
    const byId = new Map(p.nodes.map((n) => [n.id, n]));
    const self = new Map();
    const dts = p.timeDeltas;
    p.samples.forEach((id, k) => {
      const n = byId.get(id);
      const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anon'})`;
      self.set(name, (self.get(name) || 0) + (dts[k + 1] || 0) / 1000);
    });
    const total = [...self.entries()].filter(([k]) => k !== '(idle)' && k !== '(program)').reduce((s, [, v]) => s + v, 0);
    console.log(`busy ${total.toFixed(0)} ms of ${o.secs * 1000} ms sampled (idle, program left out)`);
    for (const [name, ms] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, o.top))
      console.log(`${ms.toFixed(1).padStart(8)} ms ${(100 * ms / total).toFixed(1).padStart(5)}%  ${name.slice(0, 140)}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch((e) => { console.error(`profile: ${e.message}`); process.exit(1); });
