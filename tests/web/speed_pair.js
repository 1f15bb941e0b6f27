#!/usr/bin/env node
// Paired speed figures of the page against the desktop game: the same level at the same fixed frame
// time, headless (no drawing) on both sides, one after the other for several rounds, so that a change
// in the machine's load hits both. Prints each round, the medians and the web/native ratio.
//   node speed_pair.js --native build/bin/lumberlane [--dir build/web] [--rounds 3] [--dt 0.0166667]
//                      [--js-flags "--no-liftoff"] [--chromium PATH] [--draw] [--warm FRAMES] [--profile] [--unpaced]
// --warm N also prints the page's work per frame from its frame N to the end (read through the page's
// state probe), after the browser's optimising compiler has taken over the hot code.
// The desktop game runs paced at 60 frames a second (--pace 60), as the page is by the browser's
// animation frames: frame after frame it would find its caches warm from the frame before, which a
// played game never does, and read about four times faster. --unpaced runs it so all the same.
// --profile runs both sides with --frame-profile and prints each timed part of the step (each system,
// each hook pass) per frame, web against native: the page's from frame --warm on when --warm is given.
// --draw plays the page drawn (software WebGL) instead of headless: its work then holds the render
// submit too, and the frames a second are printed.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve');

const root = path.resolve(__dirname, '..', '..');
const o = {dir: path.join(root, 'build', 'web'), native: null, rounds: 3, dt: '0.0166667', jsFlags: '', chromium: null,
           draw: false, warm: 0, profile: false, unpaced: false};
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  const value = () => process.argv[++i];
  if (a === '--dir') o.dir = path.resolve(value());
  else if (a === '--native') o.native = path.resolve(value());
  else if (a === '--rounds') o.rounds = Number(value());
  else if (a === '--dt') o.dt = value();
  else if (a === '--js-flags') o.jsFlags = value();
  else if (a === '--chromium') o.chromium = value();
  else if (a === '--draw') o.draw = true;
  else if (a === '--profile') o.profile = true;
  else if (a === '--unpaced') o.unpaced = true;
  else if (a === '--warm') o.warm = Number(value());
  else {
    console.error(`speed pair: unknown option "${a}"`);
    process.exit(2);
  }
}
if (!o.native) {
  console.error('speed pair: give the desktop game with --native build/bin/lumberlane');
  process.exit(2);
}
const WORK = /work per frame over (\d+) frames: mean ([\d.]+) ms \(engine step ([\d.]+) ms\)/;
const PROFILE = /frame profile over (\d+) frames \(ms a frame\): (.*)/;
// "Name 0.1234, Other 0.0100" (names may hold spaces) into {Name: ms, ...}.
const parseProfile = (text) => {
  const out = {};
  for (const part of text.split(', ')) {
    const m = /^(.*) ([\d.]+)$/.exec(part.trim());
    if (m) out[m[1]] = Number(m[2]);
  }
  return out;
};
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

function native() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'll-pair-'));
  try {
    const r = childProcess.spawnSync(o.native, ['--headless', '--autoplay', '--levels', '1', '--data-dir', data,
                                                '--work-times', '--fixed-dt', o.dt, ...(o.profile ? ['--frame-profile'] : []),
                                                ...(o.unpaced ? [] : ['--pace', '60'])],
                                   {encoding: 'utf8', timeout: 120000});
    const m = WORK.exec(r.stderr || '');
    if (!m) throw new Error(`no work line from ${o.native}: ${(r.stderr || '').slice(-300)}`);
    const p = PROFILE.exec(r.stderr || '');
    return {frames: Number(m[1]), work: Number(m[2]), step: Number(m[3]), profile: p ? parseProfile(p[2]) : null};
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

async function web(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'll-pair-chromium-'));
  const args = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--window-size=360,640'];
  if (o.jsFlags) args.push(`--js-flags=${o.jsFlags}`);
  const browser = await puppeteer.launch({executablePath: o.chromium || '/usr/bin/chromium', userDataDir: profile,
                                          headless: true, args});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 360, height: 640});
    let line = null, failed = null, profileLine = null;
    page.on('console', (msg) => {
      const t = msg.text();
      if (WORK.test(t)) line = t;
      if (PROFILE.test(t)) profileLine = t;
    });
    page.on('pageerror', (e) => { failed = String(e); });
    const game = ['--autoplay', '--levels', '1', '--work-times', '--fixed-dt', o.dt];
    if (o.profile) game.push('--frame-profile');
    if (!o.draw) game.unshift('--headless');
    const t0 = Date.now();
    await page.goto(`${url}?args=${encodeURIComponent(game.join(' '))}`);
    // The probe's work totals at frame --warm and at the last look before the run's end.
    const probe = () => page.evaluate(() => {
      const M = window.Module;
      if (!M || !M.calledRun || typeof M._ll_state !== 'function') return null;
      const s = JSON.parse(M.ccall('ll_state', 'string', ['string'], ['']));
      return {frame: s.frame, work: s.work, profile: s.profile || null};
    }).catch(() => null);
    let first = null, last = null;
    while (!line && !failed && Date.now() - t0 < 240000) {
      await new Promise((r) => setTimeout(r, o.warm ? 100 : 200));
      if (!o.warm || line) continue;
      const q = await probe();
      if (!q || !q.work || line) continue;
      if (!first && q.frame >= o.warm) first = q;
      last = q;
    }
    if (!line) throw new Error(failed || 'the page gave no work line within 240 s');
    // The profile line comes right after the work line.
    for (let i = 0; o.profile && !profileLine && i < 20; ++i) await new Promise((r) => setTimeout(r, 50));
    const m = WORK.exec(line);
    const frames = Number(m[1]), secs = (Date.now() - t0) / 1000;
    const warm = first && last && last.work.frames > first.work.frames
      ? {frames: last.work.frames - first.work.frames,
         work: (last.work.totalMs - first.work.totalMs) / (last.work.frames - first.work.frames),
         step: (last.work.totalStepMs - first.work.totalStepMs) / (last.work.frames - first.work.frames)}
      : null;
    let profile = profileLine ? parseProfile(PROFILE.exec(profileLine)[2]) : null;
    if (profile && warm && first.profile && last.profile) {
      // Summed seconds at the two looks: the parts' ms a frame after the warm-up.
      const frames = last.frame - first.frame;
      profile = {};
      for (const k of Object.keys(last.profile)) profile[k] = (last.profile[k] - (first.profile[k] || 0)) * 1000 / frames;
    }
    return {frames, work: Number(m[2]), step: Number(m[3]), fps: frames / secs, warm, profile};
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

(async () => {
  const server = await serve(o.dir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const w = [], n = [];
  try {
    for (let r = 0; r < o.rounds; ++r) {
      const load = os.loadavg()[0].toFixed(1);
      const a = await web(url);
      const b = native();
      w.push(a);
      n.push(b);
      console.log(`round ${r + 1} (load ${load}): web ${a.frames} frames, work ${a.work.toFixed(3)} ms, step ` +
                  `${a.step.toFixed(3)} ms, ${a.fps.toFixed(1)} frames/s overall; native ${b.frames} frames, step ` +
                  `${b.step.toFixed(3)} ms; step web/native ${(a.step / b.step).toFixed(2)}x` +
                  (a.warm ? `; web from frame ${o.warm} (${a.warm.frames} frames): step ${a.warm.step.toFixed(3)} ms, ` +
                            `${(a.warm.step / b.step).toFixed(2)}x` : ''));
    }
  } finally {
    server.close();
  }
  const ws = median(w.map((x) => x.step)), ww = median(w.map((x) => x.work)), ns = median(n.map((x) => x.step));
  console.log(`medians over ${o.rounds} rounds${o.jsFlags ? ` (js flags ${o.jsFlags})` : ''}${o.draw ? ' (page drawn)' : ''}` +
              `${o.unpaced ? ' (native unpaced)' : ' (native paced at 60/s)'}: ` +
              `web step ${ws.toFixed(3)} ms, web work ${ww.toFixed(3)} ms, native step ${ns.toFixed(3)} ms; ` +
              `step web/native ${(ws / ns).toFixed(2)}x, work web/native ${(ww / ns).toFixed(2)}x; ` +
              (o.warm && w.every((x) => x.warm)
                ? `web step from frame ${o.warm} ${median(w.map((x) => x.warm.step)).toFixed(3)} ms ` +
                  `(${(median(w.map((x) => x.warm.step)) / ns).toFixed(2)}x); ` : '') +
              `load now ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  if (o.profile && w.every((x) => x.profile) && n.every((x) => x.profile)) {
    const names = [...new Set([...w, ...n].flatMap((x) => Object.keys(x.profile)))];
    const rows = names.map((k) => ({k, web: median(w.map((x) => x.profile[k] || 0)), nat: median(n.map((x) => x.profile[k] || 0))}))
      .sort((a, b) => b.web - a.web);
    console.log(`parts of the step, ms a frame (medians; web${o.warm ? ` from frame ${o.warm}` : ''}):`);
    for (const r of rows)
      console.log(`  ${r.k.padEnd(28)} web ${r.web.toFixed(4)}  native ${r.nat.toFixed(4)}  ` +
                  (r.nat > 0 ? `${(r.web / r.nat).toFixed(2)}x` : '-'));
    const sum = (k) => rows.reduce((t, r) => t + r[k], 0);
    console.log(`  ${'sum'.padEnd(28)} web ${sum('web').toFixed(4)}  native ${sum('nat').toFixed(4)}  ${(sum('web') / sum('nat')).toFixed(2)}x`);
  }
})().catch((e) => {
  console.error(`speed pair: ${e.message}`);
  process.exit(1);
});
