#!/usr/bin/env node
// Plays the web build in headless Chromium as a player on a phone would: waits for the loading
// scene and the menu, taps PLAY where the game draws it, steers with a finger, holds the finger at
// the house, and waits for the end panel; then reloads the page and restarts the browser to see the
// save come back; last it opens the page as a phone with 3 device pixels a CSS pixel and taps PLAY
// there (the page draws at most 2 a CSS pixel), and lets the autoplay play in a page nobody touched
// (which must not try to vibrate). It reads the game through the page's state probe
// (`ll_state`), and prints each check with what it saw, then the speed and size figures. Exit
// status 1 when a check failed.
//
//   node browser_test.js [--dir build/web | --url http://127.0.0.1:PORT/] [--shots DIR]
//                        [--native build/bin/lumberlane] [--chromium PATH] [--keep-profile DIR]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve');

const root = path.resolve(__dirname, '..', '..');
const WIDTH = 360, HEIGHT = 640;
const MAX_PIXEL_RATIO = 2;  // the page's cap on drawn pixels a CSS pixel

function parseArgs(argv) {
  const o = {dir: path.join(root, 'build', 'web'), url: null, shots: null, native: null, chromium: null,
             dpr: 1, deadline: 110};
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--dir') o.dir = path.resolve(value());
    else if (a === '--url') o.url = value();
    else if (a === '--shots') o.shots = path.resolve(value());
    else if (a === '--native') o.native = path.resolve(value());
    else if (a === '--chromium') o.chromium = value();
    else if (a === '--dpr') o.dpr = Number(value());
    else if (a === '--deadline') o.deadline = Number(value());
    else throw new Error(`unknown option "${a}" (see the head of ${path.basename(__filename)})`);
  }
  return o;
}

// ---- checks and figures ---------------------------------------------------------------------------

const results = [];
function check(name, ok, saw) {
  results.push({name, ok: !!ok});
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${saw}`);
  return !!ok;
}
const figures = [];
function figure(name, text) {
  figures.push(`${name}: ${text}`);
}
const fmt = (x, d = 2) => (x === null || x === undefined || !isFinite(x) ? 'n/a' : Number(x).toFixed(d));

// ---- the page's compressed size ------------------------------------------------------------------

function downloadSize(dir) {
  let raw = 0, gz = 0;
  const parts = [];
  for (const name of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (!fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const z = zlib.gzipSync(data, {level: 9}).length;
    raw += data.length;
    gz += z;
    parts.push(`${name} ${fmt(data.length / 1e6)}->${fmt(z / 1e6)}`);
  }
  return {raw, gz, parts};
}

function findChromium(given) {
  if (given) return given;
  for (const c of ['/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (fs.existsSync(c)) return c;
  throw new Error('no chromium found: install Debian\'s chromium package or give --chromium PATH');
}

// The game's own figure for the same level: the native headless autoplay's work per frame.
// With dt, every frame advances the game by dt as the page's frames did (as many physics steps a
// frame); without, by the headless default of 1/60 s. With pace, a frame starts every 1/pace s as the
// page's do (frame after frame, the desktop step finds its caches warm and reads several times faster).
function nativeWork(bin, dt, pace) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'll-native-'));
  try {
    const args = ['--headless', '--autoplay', '--levels', '1', '--data-dir', data, '--work-times'];
    if (dt) args.push('--fixed-dt', dt.toFixed(6));
    if (pace) args.push('--pace', String(pace));
    const r = childProcess.spawnSync(bin, args, {encoding: 'utf8', timeout: 60000});
    const m = /work per frame over (\d+) frames: mean ([\d.]+) ms \(engine step ([\d.]+) ms\)/.exec(r.stderr || '');
    if (!m) return {error: `no work line from ${bin} (status ${r.status}): ${(r.stderr || '').slice(-300)}`};
    return {frames: Number(m[1]), work: Number(m[2]), step: Number(m[3])};
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

// ---- the page -------------------------------------------------------------------------------------

// Runs in the page before its scripts: reads the probe every animation frame and keeps the scenes
// and statuses it passed through, and when the menu was first ready to be tapped.
function recorder() {
  const probe = (button) => {
    const M = window.Module;
    // Before the runtime is up (calledRun) the exports exist but cannot be called yet.
    if (!M || !M.calledRun || typeof M._ll_state !== 'function') return null;
    let text;
    if (typeof M.ccall === 'function') {
      text = M.ccall('ll_state', 'string', ['string'], [button || '']);
    } else {
      text = M.UTF8ToString(M._ll_state(0));
    }
    return JSON.parse(text);
  };
  window.__llProbe = probe;
  window.__ll = {seen: [], menuAt: null, error: null};
  let last = '';
  const tick = () => {
    try {
      const s = probe('PLAY');
      if (s && !s.error) {
        const key = `${s.scene}/${s.status}`;
        if (key !== last) window.__ll.seen.push({scene: s.scene, status: s.status, frame: s.frame, t: performance.now()});
        last = key;
        // Once the menu is ready the recorder stops, so it costs the run nothing.
        if (s.status === 'Start' && s.button && s.button.onTop) {
          window.__ll.menuAt = performance.now();
          return;
        }
      }
    } catch (e) {
      window.__ll.error = String(e);
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

class Game {
  constructor(page, deadlineAt) {
    this.page = page;
    this.deadlineAt = deadlineAt;
  }
  state(button = '') {
    return this.page.evaluate((b) => (window.__llProbe ? window.__llProbe(b) : null), button);
  }
  // Polls the state until pred holds; returns the last state seen (pred may still be false).
  async until(pred, seconds, button = '') {
    const end = Math.min(Date.now() + seconds * 1000, this.deadlineAt);
    let s = null;
    for (;;) {
      try {
        s = await this.state(button);
      } catch (e) {
        s = null;  // the page is loading
      }
      if (s && !s.error && pred(s)) return s;
      if (Date.now() > end) return s;
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  // Screen pixels of the game (from the top-left) to the page's CSS pixels, by the canvas's box.
  async toPage(s, x, y) {
    const box = await this.page.evaluate(() => {
      const c = document.querySelector('canvas');
      if (!c) return null;
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    if (!box) throw new Error('the page has no canvas');
    return {x: box.left + x * box.width / s.screen.width, y: box.top + y * box.height / s.screen.height, box};
  }
  async buttonCentre(s) {
    const b = s.button;
    return this.toPage(s, b.x + b.width / 2, b.y + b.height / 2);
  }
}

async function openPage(browser, url, dpr, deadlineAt, consoleLines) {
  const page = await browser.newPage();
  await page.setViewport({width: WIDTH, height: HEIGHT, deviceScaleFactor: dpr, isMobile: true, hasTouch: true});
  await page.evaluateOnNewDocument(recorder);
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  const start = Date.now();
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  return {page, game: new Game(page, deadlineAt), start};
}

// Page time counts from the navigation's start.
function menuTime(ll) {
  return ll.menuAt === null ? `not recorded (${ll.error || 'no error'})` : `${fmt(ll.menuAt / 1000)} s`;
}

async function waitForMenu(game, label) {
  const s = await game.until((s) => s.status === 'Start' && s.button && s.button.onTop, 40, 'PLAY');
  // The recorder looks once an animation frame: give it the frame that follows.
  await game.page.waitForFunction(() => window.__ll && window.__ll.menuAt !== null, {timeout: 3000}).catch(() => {});
  const ll = await game.page.evaluate(() => window.__ll);
  const seen = ll.seen.map((x) => `${x.scene}/${x.status}`).join(' > ');
  check(`${label}: the menu comes up with PLAY to tap`, s && s.status === 'Start' && s.button && s.button.onTop,
        s ? `status ${s.status}, scene "${s.scene}", PLAY ${JSON.stringify(s.button)}; passed ${seen}` :
            `no state from the page${ll.error ? ` (${ll.error})` : ''}`);
  return {s, ll, seen};
}

// The game draws min(device pixel ratio, the page's cap) pixels a CSS pixel of its canvas.
function checkDrawnScale(label, s, box, dpr) {
  const ratio = Math.min(dpr, MAX_PIXEL_RATIO);
  const ok = Math.abs(s.screen.width - box.width * ratio) <= 2 && Math.abs(s.screen.height - box.height * ratio) <= 2;
  check(`${label}: the game draws ${ratio} pixels a CSS pixel at device scale ${dpr}`, ok,
        `game screen ${s.screen.width}x${s.screen.height} for a canvas of ${fmt(box.width, 0)}x${fmt(box.height, 0)} CSS px`);
}

async function launch(chromium, profile) {
  return puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', `--window-size=${WIDTH},${HEIGHT}`],
  });
}

// ---- the play -------------------------------------------------------------------------------------

async function play(o, url) {
  const deadlineAt = Date.now() + o.deadline * 1000;
  const chromium = findChromium(o.chromium);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'll-chromium-'));
  const lines = [];
  let browser = await launch(chromium, profile);
  try {
    let {page, game, start} = await openPage(browser, url, o.dpr, deadlineAt, lines);
    const menu = await waitForMenu(game, 'first load');
    if (!menu.s || menu.s.status !== 'Start') return;
    const loadingSeen = menu.ll.seen.some((x) => x.status === 'Load' || x.scene === 'Loading');
    check('the loading scene runs before the menu', loadingSeen, `passed ${menu.seen}`);
    figure('navigation to menu', `${menuTime(menu.ll)} (${fmt((Date.now() - start) / 1000)} s by the test's clock)`);
    const box = (await game.toPage(menu.s, 0, 0)).box;
    check('the canvas fills the portrait page', box.width >= WIDTH - 1 && box.height >= HEIGHT - 1 &&
          menu.s.screen.height > menu.s.screen.width,
          `canvas ${fmt(box.width, 0)}x${fmt(box.height, 0)} CSS px, game screen ${menu.s.screen.width}x${menu.s.screen.height}`);
    checkDrawnScale('first load', menu.s, box, o.dpr);
    if (o.shots) await page.screenshot({path: path.join(o.shots, 'web-menu.png')});
    const before = menu.s;

    // PLAY, tapped where the game draws it.
    const at = await game.buttonCentre(menu.s);
    await page.touchscreen.tap(at.x, at.y);
    let s = await game.until((s) => s.status === 'Playing', 10);
    check('a tap at PLAY starts the run', s && s.status === 'Playing',
          `tapped (${fmt(at.x, 0)}, ${fmt(at.y, 0)}) CSS px; status ${s && s.status}`);
    if (!s || s.status !== 'Playing') return;
    const runStart = s;
    const runStartT = await page.evaluate(() => performance.now());

    // Steering: one finger, dragged slowly left and right across the lower part of the screen.
    const fingerY = HEIGHT * 0.7;
    let fingerX = WIDTH / 2, dir = 1, sides = [];
    await page.touchscreen.touchStart(fingerX, fingerY);
    let quiet = null, shotRun = false, shotHouse = 0, houseSeen = null, steps = 0, mid = null;
    for (;;) {
      s = await game.state();
      if (!s || s.status !== 'Playing' || Date.now() > deadlineAt) break;
      const building = s.house && (s.house.building || s.house.started);
      if (!building) {  // on the road: swing the finger; at the house it stays down and still
        fingerX += dir * 6;
        if (fingerX > WIDTH * 0.75 || fingerX < WIDTH * 0.25) dir = -dir;
        await page.touchscreen.touchMove(fingerX, fingerY);
        sides.push(s.side);
      }
      ++steps;
      // A quiet stretch for the speed figures: the finger held still and the page left alone (the
      // test's own reads and touch moves cost the page's main thread time).
      if (!quiet && s.distance - runStart.distance > 10) {
        const t0 = await page.evaluate(() => performance.now());
        await new Promise((r) => setTimeout(r, 4000));
        const q = await game.state();
        const t1 = await page.evaluate(() => performance.now());
        const frames = q.frame - s.frame, works = q.work.frames - s.work.frames;
        quiet = {fps: frames / ((t1 - t0) / 1000), frames, secs: (t1 - t0) / 1000,
                 work: (q.work.totalMs - s.work.totalMs) / works, step: (q.work.totalStepMs - s.work.totalStepMs) / works};
        continue;
      }
      if (!shotRun && s.distance - runStart.distance > 30) {
        mid = s;
        shotRun = true;
        if (o.shots) await page.screenshot({path: path.join(o.shots, 'web-run.png')});
      }
      // The house picture once a good part of it stands (a third, then again at two thirds).
      const shots = s.house ? [0.33, 0.66].filter((p) => s.house.progress >= p).length : 0;
      if (shots > shotHouse) {
        houseSeen = s;
        shotHouse = shots;
        if (o.shots) await page.screenshot({path: path.join(o.shots, 'web-house.png')});
      }
      if (s.house && s.house.progress > 0 && !houseSeen) houseSeen = s;
      await new Promise((r) => setTimeout(r, 30));
    }
    const runEndT = await page.evaluate(() => performance.now());
    const runEnd = s;
    await page.touchscreen.touchEnd();

    check('the run advances along the road', mid && mid.distance > runStart.distance,
          mid ? `distance ${fmt(runStart.distance)} -> ${fmt(mid.distance)} in ${mid.frame - runStart.frame} frames`
              : `distance ${fmt(runStart.distance)} -> ${fmt(runEnd && runEnd.distance)} by the end`);
    const spread = sides.length ? Math.max(...sides) - Math.min(...sides) : 0;
    check('touch drags steer the character across the road', spread > 0.5,
          `side position spread ${fmt(spread)} m over ${sides.length} drags`);
    check('the house is built while the finger is held', houseSeen && houseSeen.house.progress > 0,
          houseSeen ? `progress ${fmt(houseSeen.house.progress)} at frame ${houseSeen.frame}` :
                      `no house progress (house ${JSON.stringify(runEnd && runEnd.house)})`);
    // Pieces placed stand around the house (a miscompiled tween once sent them off to one side).
    const h = houseSeen && houseSeen.house;
    const off = h && h.placedCentre ? Math.max(Math.abs(h.placedCentre[0] - h.position[0]),
                                               Math.abs(h.placedCentre[2] - h.position[2])) : NaN;
    check('the placed pieces stand around the house', off < 6,
          h ? `${h.placed} placed, their centre ${JSON.stringify(h.placedCentre && h.placedCentre.map((x) => +x.toFixed(2)))}, ` +
              `the house at ${JSON.stringify(h.position.map((x) => +x.toFixed(2)))}` : 'no house seen');
    check('the run ends won or lost', runEnd && (runEnd.status === 'Win' || runEnd.status === 'Lose'),
          `status ${runEnd && runEnd.status} after ${steps} steering steps`);
    if (runEnd && runEnd.frame > runStart.frame) {
      const frames = runEnd.frame - runStart.frame;
      const secs = (runEndT - runStartT) / 1000;
      const work = (runEnd.work.totalMs - runStart.work.totalMs) / (runEnd.work.frames - runStart.work.frames);
      const step = (runEnd.work.totalStepMs - runStart.work.totalStepMs) / (runEnd.work.frames - runStart.work.frames);
      o.web = {fps: frames / secs, work, step, frames, secs, dt: secs / frames};
      figure('frames a second in the run', `${fmt(frames / secs, 1)} over the whole run while the test steers ` +
             `(${frames} frames in ${fmt(secs, 1)} s), ${quiet ? fmt(quiet.fps, 1) : 'n/a'} in a quiet ` +
             `${quiet ? fmt(quiet.secs, 1) : '?'} s with the finger held (${WIDTH}x${HEIGHT} CSS px at device scale ${o.dpr})`);
      if (quiet) figure('work per frame in the quiet stretch', `${fmt(quiet.work, 3)} ms (engine step ${fmt(quiet.step, 3)} ms)`);
    }

    // The end panel, and the record it saved.
    s = await game.until((s) => s.button && s.button.onTop, 15, runEnd && runEnd.status === 'Win' ? 'CONTINUE' : 'NEXT LEVEL');
    check('the end panel shows its button', s && s.button && s.button.onTop,
          `status ${s && s.status}, button ${JSON.stringify(s && s.button)}`);
    s = await game.until((s) => s.level > before.level && s.recordSaves > 0, 10);
    // Coins still in the air land after the end's save: wait until the record stops changing, as a
    // player who reads the panel before closing the page would.
    for (let still = 0, last = JSON.stringify(s && s.record); s && still < 3 && Date.now() < deadlineAt;) {
      await new Promise((r) => setTimeout(r, 500));
      s = await game.state();
      const now = JSON.stringify(s && s.record);
      still = now === last ? still + 1 : 0;
      last = now;
    }
    const earned = s ? s.record.Money - before.record.Money : NaN;
    check('the level is saved with money earned', s && s.level > before.level && earned > 0,
          s ? `level ${before.level} -> ${s.level}, record money ${fmt(before.record.Money, 0)} -> ${fmt(s.record.Money, 0)}, ` +
              `materials ${JSON.stringify(s.record)}` : 'no state');
    const saved = s;
    if (!saved) return;

    // A reload reads the record back from the browser's storage.
    start = Date.now();
    await page.reload({waitUntil: 'load', timeout: 60000});
    let again = await waitForMenu(game, 'after a reload');
    check('the save survives a reload', again.s && again.s.level === saved.level &&
          again.s.record.Money === saved.record.Money,
          again.s ? `level ${again.s.level} (saved ${saved.level}), money ${again.s.record.Money} (saved ${saved.record.Money})` : 'no state');
    figure('reload to menu', menuTime(again.ll));

    // And so does a browser restart on the same profile.
    await browser.close();
    browser = await launch(chromium, profile);
    ({page, game} = await openPage(browser, url, o.dpr, deadlineAt, lines));
    again = await waitForMenu(game, 'after a browser restart');
    check('the save survives a browser restart', again.s && again.s.level === saved.level &&
          again.s.record.Money === saved.record.Money,
          again.s ? `level ${again.s.level} (saved ${saved.level}), money ${again.s.record.Money} (saved ${saved.record.Money})` : 'no state');

    // A phone of 3 device pixels a CSS pixel: drawn at the cap, and a tap still lands on PLAY.
    await page.close();
    ({page, game} = await openPage(browser, url, 3, deadlineAt, lines));
    const phone = await waitForMenu(game, 'at device scale 3');
    if (phone.s && phone.s.status === 'Start') {
      const at3 = await game.buttonCentre(phone.s);
      checkDrawnScale('at device scale 3', phone.s, at3.box, 3);
      await page.touchscreen.tap(at3.x, at3.y);
      s = await game.until((s) => s.status === 'Playing', 10);
      check('at device scale 3: a tap at PLAY starts the run', s && s.status === 'Playing',
            `tapped (${fmt(at3.x, 0)}, ${fmt(at3.y, 0)}) CSS px; status ${s && s.status}`);
    }

    // The autoplay in a page nobody has touched: its taps and gates would vibrate before any gesture.
    await page.close();
    ({page, game} = await openPage(browser, `${url}?args=${encodeURIComponent('--autoplay')}`, 1, deadlineAt, lines));
    // Left alone at first: the test's own reads of the page count as gestures to the browser.
    await new Promise((r) => setTimeout(r, 12000));
    s = await game.until((s) => s.status === 'Playing' && s.distance > 20, 30);
    check('the autoplay plays in an untouched page', s && s.status === 'Playing',
          `status ${s && s.status}, distance ${fmt(s && s.distance)}`);
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
    const errors = lines.filter((l) => /pageerror|abort|exception|error:/i.test(l));
    check('the page logs no errors', errors.length === 0, errors.length ? errors.slice(0, 5).join(' | ') : `${lines.length} console lines`);
    // A vibration before the page's first tap is refused by the browser with this line.
    const blocked = lines.filter((l) => /Blocked call to navigator\.vibrate/i.test(l));
    check('the page vibrates only after a tap', blocked.length === 0,
          blocked.length ? `${blocked.length} times: ${blocked[0]}` : 'no blocked vibration');
  }
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const t0 = Date.now();
  let server = null, url = o.url;
  if (!url) {
    if (!fs.existsSync(path.join(o.dir, 'index.html')))
      throw new Error(`no page at ${o.dir}/index.html: build the web target first (scripts/web.sh)`);
    server = await serve(o.dir);
    url = `http://127.0.0.1:${server.address().port}/`;
    const size = downloadSize(o.dir);
    figure('machine', `${os.cpus().length} processors, load average ${os.loadavg().map((x) => fmt(x, 1)).join(' ')}`);
    figure('download', `${fmt(size.gz / 1e6)} MB compressed (gzip -9), ${fmt(size.raw / 1e6)} MB raw: ${size.parts.join(', ')}`);
  }
  if (o.shots) fs.mkdirSync(o.shots, {recursive: true});
  try {
    await play(o, url);
  } catch (e) {
    check('the browser test ran to its end', false, e.stack || String(e));
  } finally {
    if (server) server.close();
  }
  if (o.native && o.web) {
    // Headless has no renderer: its work is the engine's step alone.
    figure('work per frame', `web ${fmt(o.web.work, 3)} ms (engine step ${fmt(o.web.step, 3)} ms, render submit ` +
           `${fmt(o.web.work - o.web.step, 3)} ms)`);
    const pace = Math.min(1000, Math.max(1, Math.round(1 / o.web.dt)));
    for (const [name, dt, paced] of [['native headless at 1/60 s a frame', 0, 0],
                                     [`native headless at the page's ${fmt(o.web.dt, 4)} s a frame, paced at ${pace}/s`, o.web.dt, pace]]) {
      const n = nativeWork(o.native, dt, paced);
      if (n.error) figure(name, n.error);
      else figure(name, `${fmt(n.step, 3)} ms over ${n.frames} frames; web/native ${fmt(o.web.work / n.step, 2)}x ` +
                        `with the render submit, ${fmt(o.web.step / n.step, 2)}x for the step alone`);
    }
  } else if (o.web) {
    figure('work per frame', `web ${fmt(o.web.work, 3)} ms (engine step ${fmt(o.web.step, 3)} ms)`);
  }
  for (const f of figures) console.log(`figure ${f}`);
  const failed = results.filter((r) => !r.ok);
  console.log(`${results.length - failed.length} of ${results.length} checks passed in ${fmt((Date.now() - t0) / 1000, 1)} s`);
  process.exit(failed.length ? 1 : 0);
}

main().catch((e) => {
  console.error(`browser test: ${e.message}`);
  process.exit(2);
});
