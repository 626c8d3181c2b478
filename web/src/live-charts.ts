// The results page's two charts, drawn while a run goes: the line length
// (red area, Chart1) and the servers' busy times (blue bars, Chart3), each with
// the lime bar at the run's edge. Drag a rectangle to zoom; a double click or
// "Show All" shows the whole run again.
import uPlot from 'uplot';
import type { DrawChunk } from 'tavrel-core';
import { Growing } from './growing';

const ground = '#f0f0f0';
// Tick labels as the window writes them: no thousands separators.
const plainNumbers = (_u: uPlot, splits: number[]) => splits.map((v) => String(Number(v.toPrecision(12))));
const half_height = 0.3;  // of a busy bar, in rows
const font = '12px "IPAPGothic", "IPAexGothic", sans-serif';

interface Range { min: number; max: number }

// The lime edge bars: the highest value at each key.
class EdgeBars {
  tops = new Map<number, number>();
  // The largest key and value among the pairs added (-Infinity when none).
  add(pairs: Float64Array): { key: number; value: number } {
    let key = -Infinity, value = -Infinity;
    for (let i = 0; i + 1 < pairs.length; i += 2) {
      const top = this.tops.get(pairs[i]);
      if (top === undefined || pairs[i + 1] > top) this.tops.set(pairs[i], pairs[i + 1]);
      key = Math.max(key, pairs[i]);
      value = Math.max(value, pairs[i + 1]);
    }
    return { key, value };
  }
}

function drawEdge(u: uPlot, edge: EdgeBars, bottom: number): void {
  const ctx = u.ctx;
  ctx.fillStyle = '#00ff00';
  const width = 3 * devicePixelRatio;
  for (const [key, top] of edge.tops) {
    const x = u.valToPos(key, 'x', true);
    const y0 = u.valToPos(bottom, 'y', true);
    const y1 = u.valToPos(top, 'y', true);
    ctx.fillRect(x - width / 2, Math.min(y0, y1), width, Math.abs(y1 - y0));
  }
}

function clipped(u: uPlot, paint: () => void): void {
  const { left, top, width, height } = u.bbox;
  u.ctx.save();
  u.ctx.beginPath();
  u.ctx.rect(left, top, width, height);
  u.ctx.clip();
  paint();
  u.ctx.restore();
}

export interface ChartTitles { x: string; y: string }

// One chart of the page: its uPlot, its whole-run ranges and whether it waits
// for a redraw.
abstract class LiveChart {
  plot: uPlot;
  protected whole: { x: Range; y: Range } = { x: { min: 0, max: 1 }, y: { min: 0, max: 1 } };
  private stale = false;
  private pending = false;
  private lastDrawn = 0;
  private drawCost = 0;

  constructor(protected host: HTMLElement, titles: ChartTitles, seriesOptions: uPlot.Series[], empty: uPlot.AlignedData,
              yIncrs?: number[]) {
    const options: uPlot.Options = {
      width: host.clientWidth || 330,
      height: host.clientHeight || 177,
      legend: { show: false },
      cursor: { drag: { x: true, y: true, uni: 20 }, points: { show: false }, bind: { dblclick: () => null } },
      scales: { x: { time: false, auto: false, range: (_u, min, max) => [min, max] },
                y: { auto: false, range: (_u, min, max) => [min, max] } },
      axes: [
        { label: titles.x, font, values: plainNumbers, labelFont: `bold ${font}`, stroke: '#000', grid: { stroke: '#ddd' }, size: 30, labelSize: 18 },
        { label: titles.y, font, values: plainNumbers, labelFont: `bold ${font}`, stroke: '#000', grid: { stroke: '#ddd' }, size: 36, labelSize: 18,
          ...(yIncrs ? { incrs: yIncrs } : {}) },
      ],
      series: [{}, ...seriesOptions],
      hooks: {
        drawClear: [(u) => {
          u.ctx.fillStyle = ground;
          u.ctx.fillRect(0, 0, u.ctx.canvas.width, u.ctx.canvas.height);
        }],
        draw: [(u) => clipped(u, () => this.paint(u))],
      },
    };
    // Subclass fields are not there yet: the chart starts from empty data.
    this.plot = new uPlot(options, empty, host);
    this.plot.over.addEventListener('dblclick', () => this.showAll());
  }

  protected abstract data(): uPlot.AlignedData;
  protected abstract paint(u: uPlot): void;

  setTitles(titles: ChartTitles): void {
    this.plot.axes[0].label = titles.x;
    this.plot.axes[1].label = titles.y;
    this.plot.redraw(false, true);
  }

  // The whole run, as it stands.
  showAll(): void {
    this.plot.batch(() => {
      this.plot.setScale('x', this.whole.x);
      this.plot.setScale('y', this.whole.y);
    });
  }

  // Redraws at most once a frame, only when it is seen, and leaves the page at
  // least four fifths of its time: a picture of millions of points takes a
  // while, and input must still get through while a run goes.
  refresh(): void {
    this.stale = true;
    if (this.pending || !this.visible()) return;
    this.pending = true;
    const wait = Math.max(0, this.lastDrawn + 5 * this.drawCost - performance.now());
    setTimeout(() => requestAnimationFrame(() => {
      this.pending = false;
      this.redrawNow();
    }), wait);
  }

  redrawNow(): void {
    if (!this.stale) return;
    this.stale = false;
    const start = performance.now();
    this.plot.batch(() => {
      this.plot.setData(this.data(), false);
      this.plot.setScale('x', this.whole.x);
      this.plot.setScale('y', this.whole.y);
    });
    this.lastDrawn = performance.now();
    this.drawCost = this.lastDrawn - start;
  }

  // When its page comes to the front.
  shown(): void {
    const width = this.host.clientWidth, height = this.host.clientHeight;
    if (width > 0 && (width !== this.plot.width || height !== this.plot.height)) this.plot.setSize({ width, height });
    this.redrawNow();
  }

  visible(): boolean {
    return this.host.offsetParent !== null;
  }

  // The picture as a PNG, with its ground.
  png(): Promise<Blob> {
    return new Promise((resolve, reject) =>
      this.plot.ctx.canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('png'))), 'image/png'));
  }
}

export class LineChart extends LiveChart {
  private x = new Growing();
  private y = new Growing();
  private edge = new EdgeBars();

  constructor(host: HTMLElement, titles: ChartTitles) {
    super(host, titles, [{ fill: '#ff0000', stroke: 'rgba(0,0,0,0)', width: 0, points: { show: false } }], [[], []]);
  }

  protected data(): uPlot.AlignedData {
    return [this.x.view(), this.y.view()] as unknown as uPlot.AlignedData;
  }

  protected paint(u: uPlot): void {
    if (!this.edge) return;  // the first picture, drawn before the fields exist
    drawEdge(u, this.edge, 0);
  }

  clear(): void {
    this.x.clear();
    this.y.clear();
    this.edge = new EdgeBars();
    this.whole = { x: { min: 0, max: 1 }, y: { min: 0, max: 1 } };
    this.refresh();
  }

  add(chunk: DrawChunk): void {
    const points = chunk.series1;
    const xs = new Float64Array(points.length / 2), ys = new Float64Array(points.length / 2);
    let key = this.whole.x.max, value = this.whole.y.max;
    const first = this.x.length === 0 && this.edge.tops.size === 0;
    if (first) key = value = 0;
    for (let i = 0; i < xs.length; ++i) {
      xs[i] = points[2 * i];
      ys[i] = points[2 * i + 1];
      if (xs[i] > key) key = xs[i];
      if (ys[i] > value) value = ys[i];
    }
    this.x.push(xs);
    this.y.push(ys);
    const edge = this.edge.add(chunk.series2);
    key = Math.max(key, edge.key);
    value = Math.max(value, edge.value);
    // An empty chart still shows its minima, with one unit of room.
    this.whole = { x: { min: 0, max: key > 0 ? key : 1 }, y: { min: 0, max: value > 0 ? value : 1 } };
    this.refresh();
  }
}

export class BusyChart extends LiveChart {
  private bars = new Growing();
  private edge = new EdgeBars();

  constructor(host: HTMLElement, titles: ChartTitles) {
    super(host, titles, [{ show: false }], [[0, 1], [null, null]], [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000]);
  }

  protected data(): uPlot.AlignedData {
    return [[0, 1], [null, null]];
  }

  protected paint(u: uPlot): void {
    if (!this.bars) return;  // the first picture, drawn before the fields exist
    const bars = this.bars.view();
    const ctx = u.ctx;
    ctx.fillStyle = '#0000ff';
    const xMin = u.scales.x.min!, xMax = u.scales.x.max!;
    for (let i = 0; i + 2 < bars.length; i += 3) {
      const start = bars[i], end = bars[i + 1], row = bars[i + 2];
      if (end < xMin || start > xMax) continue;
      const left = u.valToPos(start, 'x', true), right = u.valToPos(end, 'x', true);
      const top = u.valToPos(row + half_height, 'y', true), bottom = u.valToPos(row - half_height, 'y', true);
      ctx.fillRect(left, top, Math.max(right - left, 1), bottom - top);
    }
    drawEdge(u, this.edge, 0.5);
  }

  // The server axis spans 0.5 ... s + 0.5 from the start of a run.
  clear(servers: number): void {
    this.bars.clear();
    this.edge = new EdgeBars();
    this.whole = { x: { min: 0, max: 1 }, y: { min: 0.5, max: servers + 0.5 } };
    this.refresh();
  }

  add(chunk: DrawChunk): void {
    const first = this.bars.length === 0 && this.edge.tops.size === 0;
    this.bars.push(chunk.bars);
    const edge = this.edge.add(chunk.series3);
    let key = first ? 0 : this.whole.x.max;
    let value = Math.max(this.whole.y.max, edge.value);
    for (let i = 0; i + 2 < chunk.bars.length; i += 3) key = Math.max(key, chunk.bars[i], chunk.bars[i + 1]);
    key = Math.max(key, edge.key);
    this.whole = { x: { min: 0, max: key > 0 ? key : 1 }, y: { min: 0.5, max: value > 0.5 ? value : 1.5 } };
    this.refresh();
  }
}
