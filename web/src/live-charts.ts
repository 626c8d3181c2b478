// The results page's two charts, drawn while a run goes: the line length
// (red area, Chart1) and the servers' busy times (blue bars, Chart3), each with
// the lime bar at the run's edge. The core in the Worker that runs the model
// keeps the whole run and sends each chart the picture of its view at its
// width (see web/bindings/run_picture.h). Drag a rectangle to zoom (the detail
// is asked of the Worker); a double click or "Show All" shows the whole run again.
import uPlot from 'uplot';
import type { BusyPicture, ChartView, LinePicture } from 'tavrel-core';

const ground = '#f0f0f0';
// Tick labels as the window writes them: no thousands separators.
const plainNumbers = (_u: uPlot, splits: number[]) => splits.map((v) => String(Number(v.toPrecision(12))));
const half_height = 0.3;  // of a busy bar, in rows
const font = '12px "IPAPGothic", "IPAexGothic", sans-serif';

interface Range { min: number; max: number }

// The lime edge bars: key, top pairs.
function drawEdge(u: uPlot, edge: Float64Array, bottom: number): void {
  const ctx = u.ctx;
  ctx.fillStyle = '#00ff00';
  const width = 3 * devicePixelRatio;
  for (let i = 0; i + 1 < edge.length; i += 2) {
    const key = edge[i], top = edge[i + 1];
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

// What a chart shows: the x range its points were chosen for, the whole
// run's ranges.
interface Picture { range: [number, number]; whole: { xMax: number; yMax: number } }

// One chart of the page: its uPlot, the whole run's picture and, while zoomed,
// the detail of the zoomed part; whether it waits for a redraw.
abstract class LiveChart<P extends Picture> {
  plot: uPlot;
  // Asks the Worker for the picture of a view; its answer comes to detail().
  onView: (view: ChartView) => void = () => {};
  protected wholePicture: P | null = null;
  protected zoomPicture: P | null = null;
  private zoom: { x: Range; y: Range } | null = null;
  private yMin: number;
  protected emptyYMax: number;
  // Scales set by the chart itself (not a zoom): while the chart is made, and in redrawNow.
  private settingScale = true;
  private stale = false;
  private pending = false;
  private lastDrawn = 0;
  private drawCost = 0;

  constructor(protected host: HTMLElement, titles: ChartTitles, seriesOptions: uPlot.Series[], empty: uPlot.AlignedData,
              yMin: number, yIncrs?: number[]) {
    this.yMin = yMin;
    this.emptyYMax = yMin + 1;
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
        // A scale set by a drag is a zoom: its detail comes from the whole run.
        setScale: [(u, key) => {
          if (this.settingScale || key !== 'x') return;
          this.zoom = { x: { min: u.scales.x.min!, max: u.scales.x.max! }, y: { min: u.scales.y.min!, max: u.scales.y.max! } };
          this.onView(this.view());
        }],
      },
    };
    // Subclass fields are not there yet: the chart starts from empty data.
    this.plot = new uPlot(options, empty, host);
    this.plot.over.addEventListener('dblclick', () => this.showAll());
    this.settingScale = false;
  }

  protected abstract data(picture: P | null): uPlot.AlignedData;
  protected abstract paint(u: uPlot): void;

  // The picture drawn now: the zoom's detail once it has come, else the whole run's.
  protected shownPicture(): P | null {
    const zoom = this.zoom, detail = this.zoomPicture;
    if (zoom && detail && detail.range[0] === zoom.x.min && detail.range[1] === zoom.x.max) return detail;
    return this.wholePicture;
  }

  // The part shown, at the plot's width in device pixels.
  view(): ChartView {
    const columns = Math.max(1, Math.round(this.plot.bbox.width));
    return { columns, range: this.zoom ? [this.zoom.x.min, this.zoom.x.max] : null };
  }

  setTitles(titles: ChartTitles): void {
    this.plot.axes[0].label = titles.x;
    this.plot.axes[1].label = titles.y;
    this.plot.redraw(false, true);
  }

  // A new run: nothing drawn, not zoomed.
  protected reset(): void {
    this.wholePicture = this.zoomPicture = null;
    this.zoom = null;
    this.refresh();
  }

  // The whole run as it stands (while a run goes) or as it ended.
  show(picture: P): void {
    this.wholePicture = picture;
    this.refresh();
  }

  // The Worker's answer to onView.
  detail(picture: P, whole: boolean): void {
    if (whole) this.wholePicture = picture;
    else this.zoomPicture = picture;
    // Where the last detail starts (for the tests: the zoom's own picture came).
    this.host.dataset.detailFrom = whole ? '' : String(picture.range[0]);
    this.refresh();
  }

  // The whole run, as it stands.
  showAll(): void {
    this.zoom = null;
    this.zoomPicture = null;
    this.stale = true;
    this.redrawNow();
  }

  // Redraws at most once a frame, only when it is seen, and leaves the page at
  // least four fifths of its time, so that input always gets through while a
  // run goes.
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
    const picture = this.wholePicture;
    const whole = { x: { min: 0, max: picture?.whole.xMax ?? 1 },
                    y: { min: this.yMin, max: picture?.whole.yMax ?? this.emptyYMax } };
    const scales = this.zoom ?? whole;
    this.settingScale = true;
    this.plot.batch(() => {
      this.plot.setData(this.data(this.shownPicture()), false);
      this.plot.setScale('x', scales.x);
      this.plot.setScale('y', scales.y);
    });
    this.settingScale = false;
    this.lastDrawn = performance.now();
    this.drawCost = this.lastDrawn - start;
  }

  // When its page comes to the front: a new size asks for the picture at that width.
  shown(): void {
    const width = this.host.clientWidth, height = this.host.clientHeight;
    if (width > 0 && (width !== this.plot.width || height !== this.plot.height)) {
      this.settingScale = true;
      this.plot.setSize({ width, height });
      this.settingScale = false;
      if (this.wholePicture) this.onView({ columns: this.view().columns, range: null });
      if (this.zoom) this.onView(this.view());
    }
    this.stale = true;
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

export class LineChart extends LiveChart<LinePicture> {
  constructor(host: HTMLElement, titles: ChartTitles) {
    super(host, titles, [{ fill: '#ff0000', stroke: 'rgba(0,0,0,0)', width: 0, points: { show: false } }], [[], []], 0);
  }

  protected data(picture: LinePicture | null): uPlot.AlignedData {
    return (picture ? [picture.xs, picture.ys] : [[], []]) as unknown as uPlot.AlignedData;
  }

  protected paint(u: uPlot): void {
    const picture = this.wholePicture;
    if (picture) drawEdge(u, picture.edge, 0);
  }

  clear(): void {
    this.reset();
  }
}

export class BusyChart extends LiveChart<BusyPicture> {
  constructor(host: HTMLElement, titles: ChartTitles) {
    super(host, titles, [{ show: false }], [[0, 1], [null, null]], 0.5, [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000]);
  }

  protected data(): uPlot.AlignedData {
    return [[0, 1], [null, null]];
  }

  protected paint(u: uPlot): void {
    const picture = this.shownPicture();
    if (!picture) return;
    const bars = picture.bars;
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
    if (this.wholePicture) drawEdge(u, this.wholePicture.edge, 0.5);
  }

  // The server axis spans 0.5 ... s + 0.5 from the start of a run.
  clear(servers: number): void {
    this.emptyYMax = servers + 0.5;
    this.reset();
  }

}
