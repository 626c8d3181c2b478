// The page's figures, as ratios measured in one sitting (no test depends on them):
//  1. the single file opened from disk until it takes input (milliseconds, headless):
//     the settings page is shown (its own mark) and the page's thread is next free
//     to take an event (the first task after it: until then the parser, still in
//     the rest of the file, holds the thread), when its other three pages were built
//     (an older build built them before showing the window), and START! is pressed then; the moment
//     the page took that START! is reported too, and the run it starts must end
//     with a table (the core may still be loading when START! is taken: the run
//     then waits for it); also when the page's script started and its core loaded;
//  2. a run of T = 10^5 drawn live against the same run undrawn, in the page:
//     the wall time from START! to the table, and the CPU time the browser's
//     threads spent from START! until the page had drawn what the run left it
//     (all of them, the Worker's, the pages' main threads), read from the
//     scheduler's counts (/proc) for the browser's own processes; the drawn and
//     the undrawn page take their runs in turn (load drifts weigh on both);
//  3. the long run (M/M/1, rho = 0.9, T = 10^7) in the page against native tavrel-sim
//     (left out with BENCH_LONG=0; the drawn run with BENCH_DRAW=0).
// BENCH_START=0 leaves out the first; DRAW_T=n draws runs of T = n in the second.
// Usage: node scripts/bench.mjs /path/to/native/tavrel-sim  (after npm run build)
// TAVREL_SINGLE_FILE=path measures another build of the single file (an older one
// has no START! time of its own: it took input only with its core, so its ready time stands);
// TAVREL_BASELINE_FILE=path opens another build's single file in turn with it.
import { chromium } from '@playwright/test';
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const sim = process.argv[2];
if (!sim) throw new Error('usage: node scripts/bench.mjs TAVREL_SIM');
const here = dirname(fileURLToPath(import.meta.url));
const single = pathToFileURL(resolve(process.env.TAVREL_SINGLE_FILE ?? resolve(here, '../dist-single/tavrel.html'))).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const repeats = Number(process.env.REPEATS ?? 5);

// Fills a box, bringing its page to the front first.
async function fill(page, id, text) {
  const sheet = await page.locator(`#${id}`).evaluate((box) => box.closest('.sheet')?.id ?? '');
  if (sheet) await page.locator(`#Tab${sheet.replace('TabSheet', '')}`).click();
  await page.locator(`#${id}`).fill(text);
}

console.log(`load average at the start: ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 2).join(' ')} (1, 5 min)`);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });

async function open(query) {
  const page = await browser.newPage();
  await page.goto(`${single}?lang=ja${query}`);
  await page.locator('body[data-ready="1"]').waitFor();
  return page;
}

// Milliseconds from the start of navigation until the page took input, until
// it took START! pressed at that moment, and until that run had its table.
// With TAVREL_BASELINE_FILE=path another build's single file is opened in turn
// with this one (the load of the machine then weighs on both alike).
const baseline = process.env.TAVREL_BASELINE_FILE ? pathToFileURL(resolve(process.env.TAVREL_BASELINE_FILE)).href : null;
const opens = (file) => ({ file, ready: [], free: [], pages: [], started: [], firstRun: [], script: [], core: [] });
const measured = [opens(single), ...(baseline ? [opens(baseline)] : [])];
const mark = (page, name) => page.evaluate((wanted) => performance.getEntriesByName(wanted)[0]?.startTime ?? NaN, name);
const loads = [];
const startRepeats = process.env.BENCH_START === '0' ? 0 : repeats;
for (let i = 0; i < startRepeats; ++i) {
  loads.push(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
  for (const figures of i % 2 ? [...measured].reverse() : measured) {
    const page = await browser.newPage();
    // The first task the page's thread runs once the window is shown: an input
    // event could have been taken then (one the page had in its queue sooner).
    await page.addInitScript(() => {
      new MutationObserver((_records, observer) => {
        if (!document.body?.dataset.readyMs) return;
        observer.disconnect();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { document.body.dataset.freeMs = String(performance.now()); };
        channel.port2.postMessage(0);
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready-ms'] });
    });
    await page.goto(`${figures.file}?lang=ja`, { waitUntil: 'commit' });
    await page.locator('body[data-ready="1"]').waitFor();
    await page.locator('body[data-free-ms]').waitFor({ state: 'attached' });
    await page.locator('#Button1').click();
    await page.waitForFunction(() => Number(document.body.dataset.runs ?? 0) > 0, null, { timeout: 0 });
    const rows = await page.locator('#StringGrid1 tr').count();
    if (rows < 10) throw new Error(`the first run shows no table (${rows} rows)`);
    const readyMs = Number(await page.evaluate(() => document.body.dataset.readyMs));
    figures.ready.push(readyMs);
    figures.free.push(Number(await page.evaluate(() => document.body.dataset.freeMs)));
    figures.pages.push(Number(await page.evaluate(() => document.body.dataset.pagesMs ?? 'NaN')) || readyMs);
    figures.started.push(Number(await page.evaluate(() => document.body.dataset.startMs ?? 'NaN')) || readyMs);
    figures.firstRun.push(Number(await page.evaluate(() => document.body.dataset.firstRunMs)));
    figures.script.push(await mark(page, 'tavrel-script'));
    figures.core.push(await mark(page, 'tavrel-core'));
    await page.close();
  }
}

async function pageRun(query, settings) {
  const page = await open(query);
  for (const [id, text] of Object.entries(settings)) await fill(page, id, text);
  await page.locator('#Tab1').click();
  // A first run loads the Worker; the second is the one measured.
  const times = [];
  for (let i = 0; i <= repeats; ++i) times.push((await clickRun(page)).wall);
  await page.close();
  return median(times.slice(1));
}

// The browser's processes (their ids from the browser itself, not by name:
// other browsers may run on the machine) and the CPU time each of their
// threads has had, in nanoseconds (the scheduler's own count, finer than
// the process's clock ticks), keyed by process/thread.
const browserSession = await browser.newBrowserCDPSession();
async function threadTimes() {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  const times = new Map();
  for (const { id, type } of processInfo) {
    let threads = [];
    try { threads = readdirSync(`/proc/${id}/task`); } catch { continue; }
    for (const thread of threads) {
      try {
        const name = readFileSync(`/proc/${id}/task/${thread}/comm`, 'utf8').trim();
        const ns = Number(readFileSync(`/proc/${id}/task/${thread}/schedstat`, 'utf8').split(' ')[0]);
        times.set(`${id}/${thread}`, { name, page: type === 'renderer' && String(id) === thread, ns });
      } catch { /* the thread ended */ }
    }
  }
  return times;
}

// CPU milliseconds between two readings: all threads, the Workers' threads,
// and the renderers' main threads (the pages' own). A thread that ended between
// them is not counted (Chromium keeps its threads: none of a run's).
function cpuBetween(before, after) {
  const cpu = { all: 0, worker: 0, page: 0 };
  for (const [key, { name, page, ns }] of after) {
    const ms = (ns - (before.get(key)?.ns ?? 0)) / 1e6;
    cpu.all += ms;
    if (name.startsWith('DedicatedWorker')) cpu.worker += ms;
    else if (page) cpu.page += ms;
  }
  return cpu;
}

// START! on a page, until its table is shown (wall: the page's own figure) and
// until the page has drawn what the run left it (the CPU then counts the last picture).
async function clickRun(page) {
  const runs = Number(await page.evaluate(() => document.body.dataset.runs ?? 0));
  const before = await threadTimes();
  // Waits on the page's own note of the run, not by polling (which would
  // cost the longer run more), then for the page to draw what it was left.
  await page.evaluate((before) => {
    window.benchRunEnded = new Promise((done) => {
      const watch = new MutationObserver(() => {
        if (Number(document.body.dataset.runs ?? 0) <= before) return;
        watch.disconnect();
        setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 100);
      });
      watch.observe(document.body, { attributes: true, attributeFilter: ['data-runs'] });
    });
  }, runs);
  await page.locator('#Button1').click();
  await page.evaluate(() => window.benchRunEnded);
  const cpu = cpuBetween(before, await threadTimes());
  const figure = (name) => page.evaluate((wanted) => Number(document.body.dataset[wanted]), name);
  return { wall: await figure('runMs'), workerWall: await figure('workerMs'), cpu };
}

// The drawn and the undrawn page of each build open side by side, their runs
// taken in turn (the order reversed each round), so that the load's drift
// weighs on all alike.
async function drawnAgainstUndrawn(files, settings) {
  const pages = [];
  for (const file of files) {
    for (const query of ['', '&draw=0']) {
      const page = await browser.newPage();
      await page.goto(`${file}?lang=ja${query}`);
      await page.locator('body[data-ready="1"]').waitFor();
      for (const [id, text] of Object.entries(settings)) await fill(page, id, text);
      await page.locator('#Tab1').click();
      await clickRun(page);  // loads the Worker
      pages.push({ page, file, drawn: query === '', runs: [] });
    }
  }
  for (let i = 0; i < repeats; ++i)
    for (const side of i % 2 ? [...pages].reverse() : pages) side.runs.push(await clickRun(side.page));
  for (const { page } of pages) await page.close();
  return files.map((file) => {
    const runs = (drawn) => pages.find((side) => side.file === file && side.drawn === drawn).runs;
    return { file, drawn: runs(true), undrawn: runs(false) };
  });
}

// DRAW_T=1000000 measures a run long enough to be drawn many times while it goes.
const drawEnd = process.env.DRAW_T ?? '100000';
const short = { Seed: '1', Edit6: drawEnd };
const draw = process.env.BENCH_DRAW !== '0';
const drawFigures = draw ? await drawnAgainstUndrawn([single, ...(baseline ? [baseline] : [])], short) : [];

const long = process.env.BENCH_LONG === '0' ? null : { Seed: '1', Edit2: '0.9', Edit9: '1', Edit10: '1', Edit3: '1', Edit1: '1', Edit6: '10000000' };
const inPage = long ? await pageRun('&draw=0', long) : 0;
const native = [];
for (let i = 0; long && i < repeats; ++i) {
  const start = performance.now();
  const done = spawnSync(sim, ['--seed', '1', '--lambda', '0.9', '--r', '1', '--k', '1', '--mu', '1', '--s', '1', '--T', '10000000']);
  if (done.status !== 0) throw new Error(String(done.stderr));
  native.push(performance.now() - start);
}
await browser.close();

const under = (values) => `${values.filter((ms) => ms < 1000).length} of ${values.length}`;
for (const { file, ready, free, pages, started, firstRun, script, core } of startRepeats ? measured : []) {
  if (baseline) console.log(file);
  console.log(`single file ready for input: ${median(ready).toFixed(0)} ms, its thread free at ${median(free).toFixed(0)} ms, ` +
              `START! taken at ${median(started).toFixed(0)} ms, its first run's table at ${median(firstRun).toFixed(0)} ms (medians of ${repeats})`);
  console.log(`  script started at ${median(script).toFixed(0)} ms, all four pages built at ${median(pages).toFixed(0)} ms, ` +
              `core loaded at ${median(core).toFixed(0)} ms; ` +
              `under 1 s: ready ${under(ready)}, free ${under(free)}`);
  console.log(`  ready each time: ${ready.map((ms) => ms.toFixed(0)).join(' ')}`);
  console.log(`  free each time:  ${free.map((ms) => ms.toFixed(0)).join(' ')}`);
}
if (baseline && startRepeats) {
  // Opened in turn, each pair met the same load: the median of the differences.
  const paired = (key) => median(measured[0][key].map((ms, i) => ms - measured[1][key][i])).toFixed(0);
  console.log(`this file against the baseline, median of the paired differences: ready ${paired('ready')} ms, free ${paired('free')} ms, ` +
              `START! taken ${paired('started')} ms, first run's table ${paired('firstRun')} ms`);
}
if (startRepeats) console.log(`load average (1 min) while opening: ${loads.join(' ')}`);
console.log(`load average at the end: ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 2).join(' ')} (1, 5 min)`);
for (const { file, drawn, undrawn } of drawFigures) {
  if (baseline) console.log(file);
  console.log(`T = ${drawEnd} drawn live / undrawn, medians of ${repeats} runs taken in turn:`);
  const line = (title, get) => {
    const [on, off] = [drawn, undrawn].map((runs) => median(runs.map(get)));
    // Each round's own ratio too: the two runs of a round met the same load.
    const rounds = drawn.map((run, i) => get(run) / get(undrawn[i]));
    console.log(`  ${title}: ${on.toFixed(1)} ms / ${off.toFixed(1)} ms = ${(on / off).toFixed(2)}x ` +
                `(rounds: median ${median(rounds).toFixed(2)}x, ${rounds.map((r) => r.toFixed(2)).join(' ')})`);
  };
  line('wall, START! to the table', (run) => run.wall);
  line('the Worker\'s wall', (run) => run.workerWall);
  line('CPU, the whole browser', (run) => run.cpu.all);
  line('CPU, the Worker', (run) => run.cpu.worker);
  line('CPU, the pages\' main threads', (run) => run.cpu.page);
}
if (long) console.log(`long run, page / native: ${inPage.toFixed(0)} ms / ${median(native).toFixed(0)} ms = ${(inPage / median(native)).toFixed(2)}x`);
