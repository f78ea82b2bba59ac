// Browser tests of the web build, in Debian's chromium through puppeteer-core.
//   node run.mjs --web DIR --native DIR [--out DIR]
// DIR of --web holds index.html, pathpaw.js/.wasm/.data; --native is a native
// build folder (app/pathpaw, tools/pathpaw-data/pathpaw-data, content/).
// Each check prints one line; the exit status is the number of failures.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../app/web/serve.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((acc, a, i, all) => (a.startsWith('--') ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const webDir = resolve(args.web ?? 'build/web/web');
const nativeDir = resolve(args.native ?? 'build/release');
const outDir = resolve(args.out ?? join(tmpdir(), 'pathpaw-web-test'));
mkdirSync(outDir, { recursive: true });
const WIDTH = 540, HEIGHT = 960;
const contentDir = join(nativeDir, 'content');

function findChromium() {
  if (process.env.PATHPAW_CHROMIUM) return process.env.PATHPAW_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        execFileSync('test', ['-x', join(dir, name)]);
        return join(dir, name);
      } catch { /* next */ }
    }
  }
  throw new Error('chromium not found on PATH (set PATHPAW_CHROMIUM)');
}

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
}

// A recorded solution: frame -> DOM events, points in screen percentages
// with y measured from the bottom, as the native script player reads them.
function scriptSteps(text) {
  const steps = [];
  const pt = (x, y) => ({ x: parseFloat(x) / 100, y: 1 - parseFloat(y) / 100 });
  for (const raw of text.split('\n')) {
    const tok = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (tok.length < 2) continue;
    const frame = Number(tok[0]);
    const [action, ...rest] = tok.slice(1);
    const points = [];
    for (let i = 0; i + 1 < rest.length; i += 2) points.push(pt(rest[i], rest[i + 1]));
    if (action === 'tap') {
      steps.push({ frame, kind: 'down', ...points[0] }, { frame: frame + 1, kind: 'up', ...points[0] });
    } else if (action === 'quit') {
      steps.push({ frame, kind: 'end' });
    } else if (action === 'drag') {
      steps.push({ frame, kind: 'down', ...points[0] });
      points.slice(1).forEach((p, i) => steps.push({ frame: frame + 1 + i, kind: 'move', ...p }));
      steps.push({ frame: frame + points.length, kind: 'up', ...points[points.length - 1] });
    }
  }
  return steps.sort((a, b) => a.frame - b.frame);
}

// Runs in the page: before each frame, sends the DOM events due in it (mouse
// or touch) to the canvas, and holds the game still at a chosen frame.
function installDriver() {
  window.pathpawDriver = { steps: [], holdAt: Infinity, sent: 0, touch: false, pressed: false };
  const d = window.pathpawDriver;
  Module.preMainLoop = () => {
    const next = Module._pathpaw_frame_count() + 1;
    if (next > d.holdAt) return false;
    const canvas = Module.canvas;
    const r = canvas.getBoundingClientRect();
    while (d.steps.length && d.steps[0].frame <= next) {
      const s = d.steps.shift();
      if (s.kind === 'end') continue;
      const clientX = r.left + s.x * r.width, clientY = r.top + s.y * r.height;
      if (d.touch) {
        const t = new Touch({ identifier: 1, target: canvas, clientX, clientY, pageX: clientX, pageY: clientY });
        const type = { down: 'touchstart', move: 'touchmove', up: 'touchend' }[s.kind];
        const live = s.kind === 'up' ? [] : [t];
        canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: live,
          targetTouches: live, changedTouches: [t] }));
      } else {
        // A mouse moves to where it presses: SDL takes the pointer position
        // from motion events only.
        const kinds = s.kind === 'move' ? ['mousemove'] : ['mousemove', s.kind === 'down' ? 'mousedown' : 'mouseup'];
        for (const type of kinds) {
          if (type !== 'mousemove') d.pressed = type === 'mousedown';
          canvas.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX, clientY,
            button: 0, buttons: d.pressed ? 1 : 0 }));
        }
      }
      d.sent++;
    }
    return true;
  };
}

async function newPage(browser, query = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: true });
  const console_ = [];
  page.on('console', (m) => console_.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => console_.push({ type: 'error', text: String(e) }));
  await page.goto(`${base}/${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._pathpaw_frame_count, { timeout: 60000 });
  await page.evaluate(installDriver);
  return { page, console: console_ };
}

const frameCount = (page) => page.evaluate(() => Module._pathpaw_frame_count());
const waitFrame = (page, n, timeout = 120000) =>
  page.waitForFunction((n) => Module._pathpaw_frame_count() >= n, { timeout, polling: 50 }, n);
const readData = (page, name) => page.evaluate((name) => {
  try { return Array.from(Module.FS.readFile('/data/' + name)); } catch { return null; }
}, name);
const syncCount = (page) => page.evaluate(() => Module.pathpawSyncCount || 0);

async function holdAndShoot(page, frame, file) {
  await page.evaluate((f) => { window.pathpawDriver.holdAt = f; }, frame);
  await waitFrame(page, frame);
  // One more animation frame so the held frame is on screen.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const canvas = await page.$('#canvas');
  await canvas.screenshot({ path: file });
  await page.evaluate(() => { window.pathpawDriver.holdAt = Infinity; });
}

// Mean absolute difference per channel (0-255) between two PNGs of one size,
// decoded by the browser itself.
async function pngDifference(page, a, b) {
  const load = (f) => 'data:image/png;base64,' + readFileSync(f).toString('base64');
  return page.evaluate(async (a, b) => {
    const pixels = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} vs ${q.w}x${q.h}` };
    let sum = 0, far = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      let px = 0;
      for (let k = 0; k < 3; k++) px += Math.abs(p.d[i + k] - q.d[i + k]);
      sum += px;
      if (px > 96) far++;
    }
    const n = p.d.length / 4;
    return { mean: sum / (3 * n), farShare: far / n };
  }, load(a), load(b));
}

const solution = readFileSync(join(contentDir, 'Solutions', 'Stage001.txt'), 'utf8');
// NEXT sits 330 reference units below the centre of a 1080 x 1920 canvas.
const nextButton = { x: 0.5, y: 0.5 + 330 / 1920 };
const chromium = findChromium();
const server = await serve(webDir, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) launchArgs.push('--no-sandbox');
const profile = mkdtempSync(join(tmpdir(), 'pathpaw-chromium-'));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: launchArgs, userDataDir: profile });
const started = Date.now();
try {
  // 1. The title renders like the native build's frame.
  const nativeTitle = join(outDir, 'native-title.png');
  const scratch = mkdtempSync(join(tmpdir(), 'pathpaw-native-'));
  execFileSync(join(nativeDir, 'app', 'pathpaw'), ['--headless', '--frames', '90', '--screenshot', nativeTitle,
    '--data-dir', scratch], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  {
    const t0 = Date.now();
    const { page, console: log } = await newPage(browser, '?clock=fixed');
    await waitFrame(page, 1);
    const firstFrameMs = Date.now() - t0;
    const webTitle = join(outDir, 'web-title.png');
    await holdAndShoot(page, 90, webTitle);
    const diff = await pngDifference(page, nativeTitle, webTitle);
    check(!diff.size && diff.mean < 6 && diff.farShare < 0.02, 'title matches the native frame',
      diff.size ?? `mean difference ${diff.mean.toFixed(2)}/255, ${(diff.farShare * 100).toFixed(2)} % of pixels far off`);
    console.log(`info first frame ${firstFrameMs} ms after navigation`);
    const errors = log.filter((m) => m.type === 'error');
    check(errors.length === 0, 'no console errors on the title', errors.map((e) => e.text).join(' | '));
    await page.close();
  }

  // 2. Stage 1's recorded solution, by touch, reaches the goal; NEXT saves.
  {
    const { page, console: log } = await newPage(browser, '?clock=fixed');
    await page.evaluate((steps) => { window.pathpawDriver.steps = steps; window.pathpawDriver.touch = true; },
      scriptSteps(solution));
    // The recording ends (its quit line) a while after the goal.
    const lastFrame = Math.max(...scriptSteps(solution).map((s) => s.frame));
    await waitFrame(page, lastFrame + 60);
    await page.screenshot({ path: join(outDir, 'web-result.png') });
    const analytics = await readData(page, 'analytics.jsonl');
    const events = analytics ? Buffer.from(analytics).toString('utf8') : '';
    check(/"complete"/i.test(events) && /Level_001/.test(events), 'stage 1 solution reaches the goal by touch',
      events.trim().split('\n').slice(-2).join(' '));
    // NEXT: a mouse click this time.
    const before = await syncCount(page);
    const at = (await frameCount(page)) + 2;
    await page.evaluate((s) => { window.pathpawDriver.touch = false; window.pathpawDriver.steps = s; },
      [{ frame: at, kind: 'down', ...nextButton }, { frame: at + 1, kind: 'up', ...nextButton }]);
    await page.waitForFunction((b) => (Module.pathpawSyncCount || 0) > b, { timeout: 30000 }, before).catch(() => {});
    const record = await readData(page, 'Main_Data.velta');
    check(record !== null && (await syncCount(page)) > before, 'NEXT saves the record to IndexedDB');
    if (record) writeFileSync(join(outDir, 'Main_Data.velta'), Buffer.from(record));
    const errors = log.filter((m) => m.type === 'error');
    check(errors.length === 0, 'no console errors while playing', errors.map((e) => e.text).join(' | '));
    await page.close();
  }

  // 3. A reload starts at stage 2 (the record came back from IndexedDB).
  {
    const { page } = await newPage(browser, '?clock=fixed');
    const at = (await frameCount(page)) + 5;
    await page.evaluate((s) => { window.pathpawDriver.steps = s; },
      [{ frame: at, kind: 'down', x: 0.5, y: 0.6 }, { frame: at + 1, kind: 'up', x: 0.5, y: 0.6 }]);
    await waitFrame(page, at + 30);
    const events = Buffer.from((await readData(page, 'analytics.jsonl')) ?? []).toString('utf8');
    check(/Level_002/.test(events), 'after a reload the game starts stage 2');
    await page.close();
  }

  // 4. The record moves between builds: the browser's reads natively, and
  // the desktop game plays on from it ...
  const pathpawData = join(nativeDir, 'tools', 'pathpaw-data', 'pathpaw-data');
  const nativeStage = (folder) => {
    const r = spawnSync(pathpawData, ['record', '--data', folder, '--content', contentDir, '--copy', 'main'],
      { encoding: 'utf8' });
    const m = /stage (\d+)/.exec(`${r.stdout}\n${r.stderr}`);
    return m ? Number(m[1]) : null;
  };
  const folder = mkdtempSync(join(tmpdir(), 'pathpaw-record-'));
  writeFileSync(join(folder, 'Main_Data.velta'), readFileSync(join(outDir, 'Main_Data.velta')));
  check(nativeStage(folder) === 2, 'a record saved in the browser reads natively', `stage ${nativeStage(folder)}`);
  const stage2 = readFileSync(join(contentDir, 'Solutions', 'Stage002.txt'), 'utf8');
  const quit = Math.max(...scriptSteps(stage2).map((s) => s.frame));
  const script = join(folder, 'stage2-and-next.txt');
  writeFileSync(script, stage2.replace(/^\s*\d+\s+quit.*$/m, '') +
    `${quit + 60} tap 50% ${((1 - nextButton.y) * 100).toFixed(2)}%\n${quit + 120} quit\n`);
  spawnSync(join(nativeDir, 'app', 'pathpaw'), ['--headless', '--frames', String(quit + 130), '--input', script,
    '--data-dir', folder],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  check(nativeStage(folder) === 3, 'the desktop game saves stage 3 over the browser\'s record', `stage ${nativeStage(folder)}`);

  // ... and a record the desktop game saved plays in a fresh browser.
  {
    const context = await browser.createBrowserContext();
    const { page } = await newPage(context, '?clock=fixed');
    const bytes = Array.from(readFileSync(join(folder, 'Main_Data.velta')));
    await page.evaluate((bytes) => new Promise((done) => {
      Module.FS.writeFile('/data/Main_Data.velta', new Uint8Array(bytes));
      Module.FS.syncfs(false, done);
    }), bytes);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._pathpaw_frame_count() > 0,
      { timeout: 60000 });
    await page.evaluate(installDriver);
    const at = (await frameCount(page)) + 5;
    await page.evaluate((s) => { window.pathpawDriver.steps = s; },
      [{ frame: at, kind: 'down', x: 0.5, y: 0.6 }, { frame: at + 1, kind: 'up', x: 0.5, y: 0.6 }]);
    await waitFrame(page, at + 30);
    const events = Buffer.from((await readData(page, 'analytics.jsonl')) ?? []).toString('utf8');
    check(/Level_003/.test(events), 'a record saved by the desktop game plays on in the browser');
    await context.close();
  }
  rmSync(folder, { recursive: true, force: true });

  // 5. Size and speed beside the native build, for the README and the log.
  {
    const sizes = ['pathpaw.wasm', 'pathpaw.data', 'pathpaw.js', 'index.html'].map((f) => {
      const bytes = readFileSync(join(webDir, f));
      return { f, raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length };
    });
    const total = sizes.reduce((a, s) => a + s.gz, 0);
    console.log(`info download ${(total / 1048576).toFixed(2)} MiB gzip-compressed (${sizes
      .map((s) => `${s.f} ${(s.gz / 1048576).toFixed(2)}`).join(', ')})`);
    const { page } = await newPage(browser, '?clock=fixed');
    await waitFrame(page, 30);
    const frameMs = await page.evaluate(() => new Promise((done) => {
      const times = [];
      let t0 = 0;
      const pre = Module.preMainLoop;
      Module.preMainLoop = () => { t0 = performance.now(); return pre(); };
      Module.postMainLoop = () => {
        times.push(performance.now() - t0);
        if (times.length === 300) {
          Module.postMainLoop = null;
          times.sort((a, b) => a - b);
          done(times[150]);
        }
      };
    }));
    // The native build's frame: the difference of two headless runs.
    const nativeRun = (frames) => {
      const t = process.hrtime.bigint();
      spawnSync(join(nativeDir, 'app', 'pathpaw'), ['--headless', '--frames', String(frames), '--data-dir',
        mkdtempSync(join(tmpdir(), 'pathpaw-native-'))], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen',
        SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
      return Number(process.hrtime.bigint() - t) / 1e6;
    };
    const nativeMs = (nativeRun(630) - nativeRun(330)) / 300;
    console.log(`info title frame at ${WIDTH} x ${HEIGHT}: browser ${frameMs.toFixed(2)} ms (median of 300), ` +
      `native ${nativeMs.toFixed(2)} ms (mean of 300), ratio ${(frameMs / nativeMs).toFixed(1)}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`info browser tests took ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failures);
