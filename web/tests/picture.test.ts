// The pictures the Worker sends the charts, made by the core from the drawing
// it keeps: for a real run and a table of views (the whole run, zooms wide and
// narrow, a view past the end), every pixel column shows the same lowest and
// highest line length as the full drawing (the same run's drawing calls handed
// out), and every server's busy bars touch the same columns, with at most a
// few points and bars per column; also the pictures taken while the run goes,
// each against the drawing so far.
import { expect, test } from '@playwright/test';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { BusyPicture, ChartView, DrawChunk, LinePicture, Tavrel } from 'tavrel-core';

const here = dirname(fileURLToPath(import.meta.url));
const coreDir = resolve(process.env.TAVREL_CORE_DIR ?? join(here, '../../build-web/web'));

async function loadCore(): Promise<Tavrel> {
  // The core's node loader reaches node through these two globals.
  const scope = globalThis as unknown as { require: NodeRequire; __dirname: string };
  scope.require = createRequire(import.meta.url);
  scope.__dirname = coreDir;
  const { default: createTavrel } = await import(join(coreDir, 'tavrel-core.mjs'));
  return createTavrel({ wasmBinary: readFileSync(join(coreDir, 'tavrel-core.wasm')) });
}

const column = (x: number, xMin: number, xMax: number, columns: number) => Math.floor((x - xMin) * columns / (xMax - xMin));

// Per pixel column, the lowest and highest value the polyline through the
// points takes there (segments cut at the column edges).
function columnExtents(xs: ArrayLike<number>, ys: ArrayLike<number>, xMin: number, xMax: number, columns: number): string[] {
  const low = new Array<number>(columns).fill(Infinity), high = new Array<number>(columns).fill(-Infinity);
  const mark = (c: number, y: number) => {
    if (c < 0 || c >= columns) return;
    low[c] = Math.min(low[c], y);
    high[c] = Math.max(high[c], y);
  };
  const width = (xMax - xMin) / columns;
  for (let i = 0; i < xs.length; ++i) {
    mark(column(xs[i], xMin, xMax, columns), ys[i]);
    // A vertical step lies within its column: its ends are marked as points.
    if (i + 1 === xs.length || xs[i + 1] === xs[i]) continue;
    const x0 = xs[i], x1 = xs[i + 1], y0 = ys[i], y1 = ys[i + 1];
    const c0 = column(x0, xMin, xMax, columns), c1 = column(x1, xMin, xMax, columns);
    // A segment's ends exactly, not through the rounding of the slope.
    const at = (x: number) => (y0 === y1 || x === x0 ? y0 : x === x1 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0));
    for (let c = Math.max(0, c0); c <= Math.min(columns - 1, c1); ++c) {
      mark(c, at(Math.max(x0, xMin + c * width)));
      mark(c, at(Math.min(x1, xMin + (c + 1) * width)));
    }
  }
  return low.map((l, c) => (l === Infinity ? '-' : `${l}..${high[c]}`));
}

// Per server row, the pixel columns its bars touch.
function barColumns(bars: ArrayLike<number>, xMin: number, xMax: number, columns: number): string[] {
  const touched = new Map<number, Set<number>>();
  for (let i = 0; i + 2 < bars.length; i += 3) {
    const start = bars[i], end = bars[i + 1], row = bars[i + 2];
    if (end < xMin || start > xMax) continue;
    if (!touched.has(row)) touched.set(row, new Set());
    const last = Math.min(columns - 1, column(end, xMin, xMax, columns));
    for (let c = Math.max(0, column(start, xMin, xMax, columns)); c <= last; ++c) touched.get(row)!.add(c);
  }
  return [...touched.entries()].sort((a, b) => a[0] - b[0]).map(([row, set]) => `${row}: ${[...set].sort((a, b) => a - b).join(' ')}`);
}

// Views as parts of the run (null: the whole run), at their widths in pixels.
const views: Array<{ columns: number; part: [number, number] | null }> = [
  { columns: 600, part: null }, { columns: 37, part: null }, { columns: 1, part: null },
  { columns: 800, part: [0.25, 0.28] }, { columns: 900, part: [0.6172625, 0.617375] }, { columns: 300, part: [0.9995, 1.025] },
];

// The same run's drawing calls, handed out: each chunk's points and bars
// added to what came before.
function fullDrawing(core: Tavrel, form: Record<string, string>, seed: number) {
  const xs: number[] = [], ys: number[] = [], bars: number[] = [];
  const sizes: Array<{ points: number; bars: number }> = [];
  const run = core.run(form, { seed, draw: true, onDraw: (chunk: DrawChunk) => {
    for (let i = 0; i < chunk.series1.length; i += 2) {
      xs.push(chunk.series1[i]);
      ys.push(chunk.series1[i + 1]);
    }
    bars.push(...chunk.bars);
    sizes.push({ points: xs.length, bars: bars.length });
  } });
  expect(run.ok).toBe(true);
  return { xs, ys, bars, sizes };
}

// The picture's columns against the drawing's, in the picture's own range.
function expectSameColumns(line: LinePicture, busy: BusyPicture, columns: number, xs: number[], ys: number[], bars: number[]) {
  const [xMin, xMax] = line.range;
  expect(busy.range).toEqual(line.range);
  expect(columnExtents(line.xs, line.ys, xMin, xMax, columns)).toEqual(columnExtents(xs, ys, xMin, xMax, columns));
  expect(line.xs.length).toBeLessThanOrEqual(4 * (columns + 2));
  expect(barColumns(busy.bars, xMin, xMax, columns)).toEqual(barColumns(bars, xMin, xMax, columns));
  expect(busy.bars.length / 3).toBeLessThanOrEqual(4 * (columns + 1));
}

// The default model (Erlang service, four servers); M/M/1 busy almost all the time.
const forms = [{ Edit6: '20000' }, { Edit6: '3000', Edit1: '1', Edit2: '0.95', Edit3: '1', Edit10: '1' }];

test('the pictures of a run show per pixel column what its full drawing shows', async () => {
  const core = await loadCore();
  for (const form of forms) {
    const { xs, ys, bars } = fullDrawing(core, form, 7);
    const kept = core.run(form, { seed: 7, draw: true, keepPicture: true, onDraw: (chunk: DrawChunk) => {
      // The drawing stays in the core.
      expect(chunk.series1.length + chunk.bars.length).toBe(0);
    } });
    expect(kept.ok).toBe(true);
    const end = Number(form.Edit6);
    for (const { columns, part } of views) {
      const view: ChartView = { columns, range: part && [part[0] * end, part[1] * end] };
      const line = core.linePicture(view)!;
      expectSameColumns(line, core.busyPicture(view)!, columns, xs, ys, bars);
      expect(line.whole.xMax).toBeGreaterThanOrEqual(end);
    }
  }
  // Another run drops the picture.
  core.run(forms[0], { seed: 7 });
  expect(core.linePicture({ columns: 10, range: null })).toBeNull();
  expect(core.busyPicture({ columns: 10, range: null })).toBeNull();
});

// The pictures of a view at every chunk of a run (seed 11). The core goes on
// from the columns the last picture of the same view scanned; with another
// view asked before each, every picture is made afresh.
function picturesWhileRunning(core: Tavrel, form: Record<string, string>, view: ChartView, afresh: boolean) {
  const other: ChartView = { columns: 3, range: [1, 2] };
  const pictures: Array<[LinePicture, BusyPicture]> = [];
  const run = core.run(form, { seed: 11, draw: true, keepPicture: true, onDraw: () => {
    if (afresh) {
      core.linePicture(other);
      core.busyPicture(other);
    }
    pictures.push([core.linePicture(view)!, core.busyPicture(view)!]);
  } });
  expect(run.ok).toBe(true);
  return pictures;
}

test('the pictures taken while a run goes are those made afresh and show its drawing so far', async () => {
  const core = await loadCore();
  for (const form of forms) {
    const { xs, ys, bars, sizes } = fullDrawing(core, form, 11);
    const end = Number(form.Edit6);
    for (const view of [{ columns: 600, range: null }, { columns: 37, range: null },
                        { columns: 800, range: [0.2 * end, 0.3 * end] }] as ChartView[]) {
      const goingOn = picturesWhileRunning(core, form, view, false);
      expect(goingOn.length).toBe(sizes.length);
      expect(goingOn.length).toBeGreaterThan(1);
      expect(goingOn).toEqual(picturesWhileRunning(core, form, view, true));
      goingOn.forEach(([line, busy], chunk) => {
        const { points, bars: barCount } = sizes[chunk];
        expectSameColumns(line, busy, view.columns, xs.slice(0, points), ys.slice(0, points), bars.slice(0, barCount));
      });
    }
  }
});
