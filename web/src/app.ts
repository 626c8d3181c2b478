// The window: its four pages as tabs, the progress bar, START! and Stop, the
// language switch; START! reads the settings, checks them with the core and
// hands the run or the batch to the Workers. The window is built from the
// controls and defaults the core gave when the page was built, so it takes
// input while the core still loads; a START! pressed before then waits for it.
// Only the settings page, the one shown first, is built before the window is
// shown: the other three are built just after, in tasks of their own that any
// input goes before, or at once when first needed (their tab, START!).
import type { BatchResult, ControlRow, RunResult, Tavrel } from 'tavrel-core';
import { controls, defaultForm } from 'virtual:tavrel-start';
import { AnalysisPage } from './analysis-page';
import { buildBatchPage } from './batch-page';
import { caption, coreText, setCoreTranslator } from './captions';
import type { CoreLink } from './core-link';
import { copyText, download, el } from './dom';
import { readForm, writeForm } from './form';
import { Grid } from './grid';
import { BusyChart, LineChart } from './live-charts';
import { installMessageBox, showMessage } from './message-box';
import { buildResultsPage, chartTitles } from './results-page';
import { Runner } from './runner';
import { connectBatchPage, connectSettings, showFailure } from './settings-handlers';
import { buildSettingsPage } from './settings-page';
import { arg, browserLanguage, onLanguage, page, setLanguage, tr, type Language } from './texts';
import type { ChartName, LiveDrawing, Seed, Streams, WorkerReply } from './worker-messages';

const memory_error_text = 'Memory Allocation Error!!!!';

export class App {
  private rows: ControlRow[];
  private tabs: HTMLElement[] = [];
  private pages: HTMLElement[] = [];
  private lineChart!: LineChart;
  private busyChart!: BusyChart;
  private table!: Grid;
  private tableCells: string[][] = [];
  private analysis!: AnalysisPage;
  private runner: Runner;
  private progress!: HTMLProgressElement;
  private lastBatch: BatchResult | null = null;
  private readonly params = new URLSearchParams(location.search);
  // The number of each chart's latest question to the run Worker (a zoom, a new width).
  private viewAsked: Record<ChartName, number> = { line: 0, busy: 0 };
  // A START! pressed while the core loads: its number (a Stop meanwhile drops it).
  private startWaiting: number | null = null;
  private startsAsked = 0;
  // The results, batch and analysis pages are all there.
  private rest = false;

  constructor(private link: CoreLink, root: HTMLElement) {
    this.rows = controls;
    link.use((core) => setCoreTranslator((text, lang) => core.windowText(text, lang)));
    installMessageBox();
    // The language first: every caption is then written once, in it.
    setLanguage(this.params.get('lang') === 'en' || this.params.get('lang') === 'ja'
      ? (this.params.get('lang') as Language) : browserLanguage());
    this.build(root);
    writeForm(this.rows, defaultForm);
    connectSettings(link, this.rows, (element) => this.showPageOf(element), () => this.runner.busy(), () => this.buildRest());
    this.runner = new Runner(this.runView());
    this.connect();
    this.showTab(0);
    document.body.dataset.readyMs = String(performance.now());
    document.body.dataset.ready = '1';
    setTimeout(() => this.runner.prepare(), 0);
    for (let i = 0; i < this.restParts.length; ++i) later(() => this.buildNextPart());
  }

  private build(root: HTMLElement): void {
    const names = ['設定', '結果', '実験', '分析'];
    const tabBar = el('div', { class: 'tabs', role: 'tablist' });
    names.forEach((name, i) => {
      const tab = caption(el('button', { type: 'button', role: 'tab', id: `Tab${i + 1}`, class: 'tab' }), 'TForm1', name);
      tab.addEventListener('click', () => this.showTab(i));
      this.tabs.push(tab);
      tabBar.append(tab);
    });
    const languages = el('div', { class: 'languages' },
      el('button', { type: 'button', id: 'lang-ja', class: 'small' }, '日本語'),
      el('button', { type: 'button', id: 'lang-en', class: 'small' }, 'English'));
    const sheets = el('div', { class: 'sheets' });
    for (let i = 0; i < 4; ++i) {
      const sheet = el('div', { id: `TabSheet${i + 1}`, class: 'sheet', role: 'tabpanel' });
      this.pages.push(sheet);
      sheets.append(sheet);
    }
    buildSettingsPage(this.pages[0]);
    this.progress = el('progress', { id: 'ProgressBar1', max: '100', value: '0' });
    const bottom = el('div', { class: 'bottom' },
      this.progress,
      el('button', { type: 'button', id: 'Button1' }, 'START!'),
      caption(el('button', { type: 'button', id: 'StopButton', disabled: '' }), 'Page', '停止'),
      caption(el('span', { id: 'Label18' }), 'TForm1', '待ち行列シミュレーション Tavrel'));
    root.append(el('div', { class: 'window', id: 'Form1' }, el('div', { class: 'top' }, tabBar, languages), sheets, bottom));
  }

  // The results, batch and analysis pages, each as the window has it from the
  // start: the new window's values in their controls, their captions in the
  // language chosen. Each is built once, in a task of its own after the window
  // is shown, or all at once when first needed.
  private readonly restParts: Array<() => void> = [
    () => this.buildResults(),
    () => {
      buildBatchPage(this.pages[2]);
      writeForm(this.rows, defaultForm, this.pages[2]);
      connectBatchPage();
      document.getElementById('DownloadResult')!.addEventListener('click', () => {
        if (this.lastBatch) download(this.fileName(this.lastBatch.fileName), this.lastBatch.file as Uint8Array<ArrayBuffer>, 'text/plain');
      });
      document.getElementById('DownloadSummary')!.addEventListener('click', () => {
        if (this.lastBatch) download('Tavrel_summary.csv', this.lastBatch.summaryCsv, 'text/csv');
      });
      const streamsText = () => {
        document.getElementById('Streams-independent-text')!.textContent = arg(page('独立（ワーカー %1 個）'), this.workerCount());
      };
      streamsText();
      onLanguage(streamsText);
    },
    () => {
      this.analysis = new AnalysisPage(this.link, this.pages[3]);
      writeForm(this.rows, defaultForm, this.pages[3]);
    },
  ];

  private buildRest(): void {
    while (this.restParts.length > 0) this.buildNextPart();
  }

  private buildNextPart(): void {
    this.restParts.shift()?.();
    if (this.restParts.length === 0 && !this.rest) {
      this.rest = true;
      document.body.dataset.pagesMs = String(performance.now());
    }
  }

  private buildResults(): void {
    const results = buildResultsPage(this.pages[1]);
    const titles = chartTitles();
    this.lineChart = new LineChart(results.chart1, titles.line);
    this.busyChart = new BusyChart(results.chart3, titles.busy);
    this.busyChart.clear(4);
    const charts: Array<[ChartName, LineChart | BusyChart]> = [['line', this.lineChart], ['busy', this.busyChart]];
    for (const [name, chart] of charts) {
      chart.onView = (view) => {
        this.runner.chartView(name, view, ++this.viewAsked[name]);
      };
      const id = name === 'line' ? 'Chart1' : 'Chart3';
      document.getElementById(`${id}-showall`)!.addEventListener('click', () => chart.showAll());
      document.getElementById(`${id}-png`)!.addEventListener('click', async () => download(`${id}.png`, await chart.png(), 'image/png'));
    }
    this.table = new Grid('StringGrid1', 1, (text) => void copyText(text));
    results.table.prepend(this.table.element);
    document.getElementById('CopytoClipboad2')!.addEventListener('click', () => void copyText(this.table.selectedText()));
    const texts = () => {
      const titles = chartTitles();
      this.lineChart.setTitles(titles.line);
      this.busyChart.setTitles(titles.busy);
      this.showTable(this.tableCells);
    };
    texts();
    onLanguage(texts);
  }

  private connect(): void {
    document.getElementById('Button1')!.addEventListener('click', () => this.start());
    document.getElementById('StopButton')!.addEventListener('click', () => this.stop());
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && (this.runner.busy() || this.startWaiting !== null)) {
        event.preventDefault();
        this.stop();
      }
    });
    document.getElementById('lang-ja')!.addEventListener('click', () => setLanguage('ja'));
    document.getElementById('lang-en')!.addEventListener('click', () => setLanguage('en'));
    const title = () => (document.title = tr('TForm1', '待ち行列シミュレーション Tavrel'));
    title();
    onLanguage(title);
    window.addEventListener('resize', () => this.showTab(this.tabs.findIndex((tab) => tab.classList.contains('current'))));
  }

  // Edit36 may hold a path, as the window's does: the download takes its name.
  private fileName(path: string): string {
    return path.split(/[\\/]/).pop() || 'Tavrel_data.txt';
  }

  private showTab(index: number): void {
    if (index !== 0) this.buildRest();
    this.tabs.forEach((tab, i) => tab.classList.toggle('current', i === index));
    this.pages.forEach((sheet, i) => sheet.classList.toggle('current', i === index));
    if (index === 1) {
      this.lineChart.shown();
      this.busyChart.shown();
    }
    if (index === 3) this.analysis.resized();
  }

  private showPageOf(element: HTMLElement): void {
    const index = this.pages.findIndex((sheet) => sheet.contains(element));
    if (index >= 0) this.showTab(index);
  }

  private showTable(cells: string[][]): void {
    this.tableCells = cells;
    const heading = (cells[0] ?? ['', '', '']).map((text) => coreText(text));
    this.table.show(heading, cells.slice(1).map((row) => row.map((text) => coreText(text))), true);
  }

  // One Worker per core the browser reports, unless the address asks for a count.
  private workerCount(): number {
    const asked = Number(this.params.get('workers'));
    if (Number.isInteger(asked) && asked >= 1) return asked;
    return Math.max(1, navigator.hardwareConcurrency || 1);
  }

  private streams(): Streams {
    return (document.getElementById('Streams-independent') as HTMLInputElement).checked ? 'independent' : 'sequential';
  }

  // The seed box: empty is the clock, as the window seeds its generator. The
  // window's generator takes 32 bits, the independent streams' key 64, as
  // tavrel-sim's --seed takes them.
  private async seed(): Promise<Seed | null | undefined> {
    const text = (document.getElementById('Seed') as HTMLInputElement).value.trim();
    if (text === '') return null;
    const wide = this.streams() === 'independent';
    if (/^\d{1,20}$/.test(text)) {
      const value = BigInt(text);
      if (value <= 0xFFFFFFFFn) return Number(value);
      if (wide && value <= 0xFFFFFFFFFFFFFFFFn) return value;
    }
    await showMessage(page(wide ? 'シードは 0〜18446744073709551615 の整数にしてください' : 'シードは 0〜4294967295 の整数にしてください'));
    return undefined;
  }

  // START!: at once when the core is there; else the window is locked, as
  // while a run goes, until the core has loaded, and the run starts then.
  private start(): void {
    if (this.runner.busy() || this.startWaiting !== null) return;
    document.body.dataset.startMs ??= String(performance.now());
    this.buildRest();
    if (this.link.core) {
      void this.startWith(this.link.core);
      return;
    }
    const asked = ++this.startsAsked;
    this.startWaiting = asked;
    this.lock(true);
    this.progress.removeAttribute('value');  // an indeterminate bar while the core loads
    this.link.use((core) => {
      if (this.startWaiting !== asked) return;
      this.startWaiting = null;
      this.lock(false);
      this.progress.value = 0;
      void this.startWith(core);
    });
  }

  private stop(): void {
    if (this.startWaiting === null) {
      this.runner.stop();
      return;
    }
    this.startWaiting = null;
    this.lock(false);
    this.progress.value = 0;
  }

  private lock(on: boolean): void {
    for (const sheet of [this.pages[0], this.pages[2]]) sheet.toggleAttribute('inert', on);
    (document.getElementById('Button1') as HTMLButtonElement).disabled = on;
    (document.getElementById('StopButton') as HTMLButtonElement).disabled = !on;
    document.body.dataset.running = on ? '1' : '0';
  }

  private async startWith(core: Tavrel): Promise<void> {
    const form = readForm(this.rows);
    const seed = await this.seed();
    if (seed === undefined) return;
    const showPage = (element: HTMLElement) => this.showPageOf(element);
    if ((document.getElementById('CheckBox3') as HTMLInputElement).checked) {
      const check = core.checkBatch(form);
      if (!check.ok) return showFailure(check.failure!, showPage);
      const streams = this.streams();
      // With a precision the Workers would make every trial: one Worker then.
      const precision = String(form.Edit38 ?? '').trim() !== '';
      const workers = streams === 'independent' && !precision ? Math.min(this.workerCount(), Math.max(1, check.runs)) : 1;
      const batchSeed = seed ?? (crypto.getRandomValues(new Uint32Array(1))[0]);
      this.runner.batch({ form, seed: batchSeed, streams, total: check.runs, workers });
      return;
    }
    const check = core.checkRun(form);
    if (!check.ok) return showFailure(check.failure!, showPage);
    const servers = Number(form.Edit1), end = Number(form.Edit6);
    this.lineChart.clear();
    this.busyChart.clear(Number.isFinite(servers) ? servers : 1);
    // Questions asked of the run before: their answers would come from this one.
    ++this.viewAsked.line;
    ++this.viewAsked.busy;
    const views = this.params.get('draw') === '0' ? null : { line: this.lineChart.view(), busy: this.busyChart.view() };
    this.runner.run(form, seed, this.streams(), Number.isFinite(end) ? Math.trunc(end) : 100, views);
  }

  private runView() {
    const app = this;
    let startedAt = 0;
    const lock = (on: boolean) => app.lock(on);
    return {
      started(maximum: number) {
        startedAt = performance.now();
        lock(true);
        app.progress.max = Math.max(1, maximum);
        app.progress.value = 0;
      },
      progress(position: number) {
        app.progress.value = position;
      },
      draw(drawing: LiveDrawing) {
        app.lineChart.show(drawing.line);
        app.busyChart.show(drawing.busy);
        if (drawing.showResults) app.showTab(1);
      },
      picture(reply: Extract<WorkerReply, { kind: 'picture' }>) {
        // Only the answer to a chart's latest question counts.
        if (reply.id !== app.viewAsked[reply.chart]) return;
        if (reply.line) app.lineChart.detail(reply.line, reply.whole);
        if (reply.busy) app.busyChart.detail(reply.busy, reply.whole);
      },
      runDone(result: RunResult) {
        app.showTable(result.table);
        void (async () => {
          for (const message of result.messages) await showMessage(coreText(message));
          if (result.failure && !result.messages.includes(result.failure.message))
            await showFailure(result.failure, (element) => app.showPageOf(element));
        })();
      },
      runStopped() {
        void showMessage(tr('TForm1', 'シミュレーションを中断しました。結果の表は変わっていません。'));
      },
      gathering() {
        document.body.dataset.gathering = '1';
        (document.getElementById('Label18') as HTMLElement).textContent = page('中断までの行を集めています…');
      },
      batchDone(result: BatchResult, stopped: boolean) {
        delete document.body.dataset.gathering;
        const label = document.getElementById('Label18')!;
        caption(label, 'TForm1', '待ち行列シミュレーション Tavrel');
        const made = result.outcome === 'completed' || result.outcome === 'stopped' || result.outcome === 'write_failed';
        if (made) app.lastBatch = result;
        (document.getElementById('DownloadResult') as HTMLButtonElement).disabled = !app.lastBatch;
        (document.getElementById('DownloadSummary') as HTMLButtonElement).disabled = !app.lastBatch || !app.lastBatch.summaryCsv;
        document.body.dataset.batch = result.outcome;
        void (async () => {
          for (const message of result.messages) {
            if (stopped && message === result.failure?.message) continue;
            await showMessage(coreText(message));
          }
          if (stopped)
            await showMessage(arg(tr('TForm1', 'バッチ処理を中断しました。%1 回の試行を結果ファイルに書きました。'), result.runsMade));
          else if (result.failure && !result.messages.includes(result.failure.message))
            await showFailure(result.failure, (element) => app.showPageOf(element));
        })();
        // A batch that began shows what it summarised, nothing included (no
        // trials): an earlier batch's summary must not stand for it.
        if (made) {
          app.analysis.show(result.summaries, result.withReached);
          app.showTab(3);
        }
      },
      crashed(message: string) {
        // An instance that aborted is one that could not get its memory.
        void showMessage(message.includes('memory') || message.includes('Memory') || message.includes('abort')
          ? memory_error_text : arg(page('ワーカーが止まりました: %1'), message));
      },
      finished() {
        // How long the last run or batch took, for the benchmark.
        document.body.dataset.runMs = String(performance.now() - startedAt);
        document.body.dataset.firstRunMs ??= String(performance.now());
        document.body.dataset.runs = String(Number(document.body.dataset.runs ?? 0) + 1);
        lock(false);
        app.progress.value = 0;
      },
    };
  }
}

// Runs step in a task of its own after those already waiting, behind any input.
function later(step: () => void): void {
  const scheduler = (globalThis as { scheduler?: { postTask?: (task: () => void, options: { priority: string }) => unknown } }).scheduler;
  if (scheduler?.postTask) void scheduler.postTask(step, { priority: 'background' });
  else setTimeout(step, 0);
}
