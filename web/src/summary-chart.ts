// The analysis page's chart: for each series the means joined by a line with
// their confidence intervals as error bars, and the theory as a dashed red
// line; the legend is drawn into the picture so a PNG carries it.
import uPlot from 'uplot';
import type { ChartSeries } from 'tavrel-core';

const ground = '#f0f0f0';
// Tick labels as the window writes them: no thousands separators.
const plainNumbers = (_u: uPlot, splits: number[]) => splits.map((v) => String(Number(v.toPrecision(12))));
const font = '12px "IPAPGothic", "IPAexGothic", sans-serif';
// One colour per value of the other swept parameters; the theory has its own.
const series_colours = ['#0000ff', '#008000', '#ff8000', '#800080', '#008080', '#808000', '#ff00ff', '#804000'];
const theory_colour = '#ff0000';

interface Drawn { label: string; colour: string; xs: number[]; means: number[]; lows: Array<number | null>; highs: Array<number | null> }

export class SummaryChart {
  private plot: uPlot | null = null;
  private drawn: Drawn[] = [];
  private legend: Array<{ label: string; colour: string; dashed: boolean }> = [];

  constructor(private host: HTMLElement) {
    this.show([], 'x', '', '', '');
  }

  // series from the core's sweepSeries; meanName, theoryName: the legend's words.
  show(series: ChartSeries[], xTitle: string, yTitle: string, meanName: string, theoryName: string): void {
    const keys = [...new Set(series.flatMap((one) => one.points.map((p) => p.x)))].sort((a, b) => a - b);
    const index = new Map(keys.map((key, i) => [key, i]));
    const data: Array<Array<number | null>> = [keys];
    const options: uPlot.Series[] = [{}];
    this.drawn = [];
    this.legend = [];
    let theoryShown = false;
    let low = Infinity, high = -Infinity;
    series.forEach((one, i) => {
      const colour = series_colours[i % series_colours.length];
      const means: Array<number | null> = keys.map(() => null);
      const theory: Array<number | null> = keys.map(() => null);
      const drawn: Drawn = { label: one.label || meanName, colour, xs: [], means: [], lows: [], highs: [] };
      let anyTheory = false;
      for (const p of one.points) {
        means[index.get(p.x)!] = p.mean;
        drawn.xs.push(p.x);
        drawn.means.push(p.mean);
        drawn.lows.push(p.low);
        drawn.highs.push(p.high);
        low = Math.min(low, p.mean, p.low ?? p.mean);
        high = Math.max(high, p.mean, p.high ?? p.mean);
        if (p.theory !== null) {
          theory[index.get(p.x)!] = p.theory;
          anyTheory = true;
          low = Math.min(low, p.theory);
          high = Math.max(high, p.theory);
        }
      }
      this.drawn.push(drawn);
      data.push(means);
      options.push({ stroke: colour, width: 1, spanGaps: true, points: { show: true, size: 6, fill: colour, stroke: colour } });
      this.legend.push({ label: drawn.label, colour, dashed: false });
      if (anyTheory) {
        data.push(theory);
        options.push({ stroke: theory_colour, width: 1.5, dash: [6, 4], spanGaps: true, points: { show: false } });
        // One legend entry stands for the theory of every series.
        if (!theoryShown) this.legend.push({ label: theoryName, colour: theory_colour, dashed: true });
        theoryShown = true;
      }
    });
    // Room around the points, so the outermost error bars and markers show whole.
    const margin = (min: number, max: number): [number, number] => {
      if (!isFinite(min)) return [0, 1];
      const size = max - min;
      const room = size > 0 ? size * 0.08 : (min !== 0 ? Math.abs(min) * 0.1 : 1);
      return [min - room, max + room];
    };
    const xRange = margin(keys.length ? keys[0] : Infinity, keys.length ? keys[keys.length - 1] : -Infinity);
    const yRange = margin(low, high);
    this.plot?.destroy();
    this.plot = new uPlot({
      width: this.host.clientWidth || 592,
      height: this.host.clientHeight || 200,
      legend: { show: false },
      cursor: { drag: { x: true, y: true, uni: 20 }, points: { show: false } },
      scales: { x: { time: false, range: () => xRange }, y: { range: () => yRange } },
      axes: [
        { label: xTitle, font, values: plainNumbers, labelFont: `bold ${font}`, stroke: '#000', grid: { stroke: '#ddd' }, size: 30, labelSize: 18 },
        { label: yTitle, font, values: plainNumbers, labelFont: `bold ${font}`, stroke: '#000', grid: { stroke: '#ddd' }, size: 44, labelSize: 18 },
      ],
      series: options,
      hooks: {
        drawClear: [(u) => {
          u.ctx.fillStyle = ground;
          u.ctx.fillRect(0, 0, u.ctx.canvas.width, u.ctx.canvas.height);
        }],
        draw: [(u) => this.paint(u)],
      },
    }, data as uPlot.AlignedData, this.host);
  }

  private paint(u: uPlot): void {
    const ctx = u.ctx;
    const ratio = devicePixelRatio;
    ctx.save();
    // uPlot leaves its last series' dash and the axes' alignment behind.
    ctx.setLineDash([]);
    ctx.beginPath();
    ctx.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
    ctx.clip();
    // A mean without an interval (one trial) gets no bar.
    for (const one of this.drawn) {
      ctx.strokeStyle = one.colour;
      ctx.lineWidth = ratio;
      one.xs.forEach((x, i) => {
        const lo = one.lows[i], hi = one.highs[i];
        if (lo === null || hi === null) return;
        const px = u.valToPos(x, 'x', true);
        const top = u.valToPos(hi, 'y', true), bottom = u.valToPos(lo, 'y', true);
        const cap = 4 * ratio;
        ctx.beginPath();
        ctx.moveTo(px, top); ctx.lineTo(px, bottom);
        ctx.moveTo(px - cap, top); ctx.lineTo(px + cap, top);
        ctx.moveTo(px - cap, bottom); ctx.lineTo(px + cap, bottom);
        ctx.stroke();
      });
    }
    ctx.restore();
    if (this.legend.length === 0) return;
    // Most measures grow along a sweep: the upper left corner is the emptiest.
    ctx.save();
    ctx.setLineDash([]);
    ctx.textAlign = 'left';
    ctx.font = `${11 * ratio}px "IPAPGothic", sans-serif`;
    const line = 16 * ratio;
    const width = Math.max(...this.legend.map((entry) => ctx.measureText(entry.label).width)) + 44 * ratio;
    const left = u.bbox.left + 8 * ratio, top = u.bbox.top + 8 * ratio;
    ctx.fillStyle = 'rgba(255,255,255,0.75)';
    ctx.strokeStyle = '#000';
    ctx.lineWidth = ratio;
    ctx.fillRect(left, top, width, line * this.legend.length + 6 * ratio);
    ctx.strokeRect(left, top, width, line * this.legend.length + 6 * ratio);
    this.legend.forEach((entry, i) => {
      const y = top + 3 * ratio + line * (i + 0.5);
      ctx.strokeStyle = entry.colour;
      ctx.setLineDash(entry.dashed ? [5 * ratio, 3 * ratio] : []);
      ctx.beginPath();
      ctx.moveTo(left + 6 * ratio, y);
      ctx.lineTo(left + 30 * ratio, y);
      ctx.stroke();
      ctx.setLineDash([]);
      ctx.fillStyle = '#000';
      ctx.textBaseline = 'middle';
      ctx.fillText(entry.label, left + 36 * ratio, y);
    });
    ctx.restore();
  }

  png(): Promise<Blob> {
    return new Promise((resolve, reject) =>
      this.plot!.ctx.canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('png'))), 'image/png'));
  }

  resize(): void {
    const width = this.host.clientWidth, height = this.host.clientHeight;
    if (this.plot && width > 0 && (width !== this.plot.width || height !== this.plot.height)) this.plot.setSize({ width, height });
  }
}
