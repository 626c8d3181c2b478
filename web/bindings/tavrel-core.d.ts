// The browser edition's module, build-web/web/tavrel-core.mjs (see web/CMakeLists.txt).
export interface TavrelOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;                  // the .wasm bytes (single file); nothing fetched
  locateFile?: (path: string, prefix: string) => string;  // where 'tavrel-core.wasm' is
  print?: (text: string) => void;                         // never used by the bindings; default console
  printErr?: (text: string) => void;
}
export default function createTavrel(options?: TavrelOptions): Promise<Tavrel>;

// The window's controls by name (core/controls.h): an edit box's text, a check
// box's or radio button's checked state, a radio group's index. A Form given to
// any function may hold only some controls: the others keep a new window's
// value (defaultForm()). An unknown name or a value of the wrong kind throws a
// JS Error (a fault of the page, never of the user).
export type Form = Record<string, string | boolean | number>;

export interface ControlRow {
  name: string;         // "Edit2", "CheckBox2", "RadioGroup2", ...
  holds: string;        // what it holds (English, for tooltips/tests)
  defaultText: string;  // the new window's text; "1"/"0" for a check box or radio button; the index as text
  kind: 'text' | 'checked' | 'index';
}
export interface SweepControl {  // the batch page's rows, in the batch's nesting order
  option: string;   // "r", "lambda", "k", "mu", "min", "max", "s", "N" (also SweepParameter)
  label: string;    // as messages name it: "r", "λ", "k", "μ", "Min.", "Max.", "s", "N"
  on: string; from: string; to: string; step: string;   // control names, e.g. "CheckBox5", "Edit14", "Edit15", "Edit16"
}

// Why an action ended without results. message is the window's own text
// (Japanese, byte for byte); translate it with windowText.
export interface Failure {
  kind: 'refused'    // a check refused a setting (the window's message box)
      | 'convert'    // a text that is not the number its box holds
      | 'calc'       // division by zero, overflow, invalid operation, the customer limit
      | 'fatal'      // "Memory Allocation Error!!!!" and the like: the model could not go on
      | 'stopped';   // shouldStop() said yes ("中断しました")
  message: string;
  undo: string[];    // edit boxes to revert with their own undo (refused only), in order
  focus: string;     // the box the message is about ('' when none; for convert the box holding the text)
}

export interface Check { ok: boolean; failure: Failure | null; }

export interface ControlWrite {
  control: string;                          // "Label7", "Panel1", "Panel2", "Edit8", ...
  kind: 'text' | 'enabled' | 'warning';     // text: caption or edit text; enabled: box on/off; warning: Panel1 red/off
  text: string;                             // kind 'text'
  on: boolean;                              // kind 'enabled' | 'warning'
}
export type DisplayHandler =
  'Update_rho' | 'Edit2_exit' | 'Edit3_exit' | 'Edit4_exit' | 'Edit7_exit' | 'Edit9_exit' | 'Edit10_exit' |
  'RadioGroup2_click' | 'CheckBox1_click' | 'CheckBox2_click' |
  'RadioButton1_click' | 'RadioButton2_click' | 'RadioButton3_click';
// What the handler writes to the settings page (rho in Label7, Panel1's colour,
// model names in Panel2, reciprocal labels, enabled fields...), in order; then,
// if a check failed, failure (kind 'refused' with undo; or 'convert'/'calc' when
// a read threw: apply the writes made before it, then show the message).
export interface Display { writes: ControlWrite[]; failure: Failure | null; }

// One flush of a run's drawing calls, every 4096 events and at the end; only with draw: true
// (with keepPicture the four arrays are empty: the drawing stays in the module).
// A call that repeats the last one of its series (series2, series3) or of its server
// row (bars) adds nothing to the picture and is left out.
export interface DrawChunk {
  series1: Float64Array;   // line-length area (step-left): x0, y0, x1, y1, ...; label of a point = String(y);
                           //   an event that leaves the line as it was adds one point, not the same one twice
  series2: Float64Array;   // Chart1 bars (max line): x, y pairs; label = String(y - 1)
  series3: Float64Array;   // Chart3 (servers' axis end): x, y pairs; no label
  bars: Float64Array;      // Series102 (servers' busy chart): start, end, row triples; colour always blue (0,0,255), no label
  progress: number;        // ProgressBar1's position (0 ... T) after the last event of the chunk
  showResults: boolean;    // true in the last chunk of a finished run: bring the results page to the front
}

// The part of a run a chart shows and its plot width in device pixels;
// range null: the whole run as it stands.
export interface ChartView { columns: number; range: [number, number] | null }

// The picture of a view of a kept drawing: per pixel column only the points a
// canvas can tell apart (the first, the lowest, the highest and the last, in
// their order; one point beyond each end of the range), a server's busy bars
// merged where the gap between them is under a pixel. Every pixel column shows
// what the full drawing shows there.
export interface LinePicture {
  xs: Float64Array; ys: Float64Array;  // the line-length area's points (step-left, in order)
  edge: Float64Array;                  // the lime edge bars: key, top pairs
  range: [number, number];             // the x range the points were chosen for
  whole: { xMax: number; yMax: number };   // the whole run's ranges (from 0; 1 while nothing is there)
}
export interface BusyPicture {
  bars: Float64Array;                  // start, end, row triples
  edge: Float64Array;
  range: [number, number];
  whole: { xMax: number; yMax: number };   // yMax 1.5 while no server is drawn
}

export interface RunOptions {
  streams?: 'sequential' | 'independent';  // default 'sequential' (the window's 15-bit generator)
  seed?: number | bigint;  // sequential: reseed the process generator first, as tavrel-sim --seed does;
                           //   omitted: continue the sequence of the module's previous runs, as the window does
                           // independent: the Philox key (default 0); the run is run index 0 of that key
  draw?: boolean;          // report drawing calls through onDraw (default false)
  onDraw?: (chunk: DrawChunk) => void;
  keepPicture?: boolean;   // with draw: keep the drawing in the module for linePicture and busyPicture
                           //   instead of handing it out (the chunks' arrays are then empty: only the
                           //   progress and showResults come); any later run drops it
  shouldStop?: () => boolean;  // asked every 4096 events; true stops the run (failure kind 'stopped')
  lineCapMiB?: number;         // the waiting line's memory cap (tavrel-sim's TAVREL_MAX_LINE_MB), default 1024
}
export interface RunResult {
  ok: boolean;
  failure: Failure | null;
  messages: string[];      // what the window would show in boxes during the run ("来客数=0です！！..."), in order
  table: string[][];       // the results table: rows of [name, measured, theory] (13 rows + one per server ...)
  tableText: string;       // as tavrel-sim prints it: every cell followed by a tab, every row by "\n"
}

export interface BatchOptions {
  streams?: 'sequential' | 'independent';  // default 'sequential'
  seed?: number | bigint;  // as RunOptions (sequential: reseeds when given)
  summary?: boolean;       // make the summary CSV (default true)
  shouldStop?: () => boolean;   // asked before each run and every 4096 events within one
  onProgress?: (done: number, total: number) => void;   // after each run
}
export interface SummaryRow {
  measure: string;  // "arrivals", "rho", "P0_percent", "PB_percent", "all_busy_percent", "busy_percent_1", ..., "Lq", "Lq_max", "L", "L_max", "Wq", "Wq_max", "W", "W_max"
  n: number; mean: number;
  sd: number | null; ciLow: number | null; ciHigh: number | null; theory: number | null;
}
export interface CombinationSummary {
  combination: number;  // 1, 2, ... in the order of the file's blocks
  r: number; lambda: number; k: number; mu: number; minRate: number; maxRate: number;
  s: number; N: number;  // N -1: unbounded
  model: number;         // 0 exponential, 1 Erlang, 2 uniform, 3 constant
  trials: number;
  reached: boolean | null;   // with a precision only
  rows: SummaryRow[];
}
export interface BatchResult {
  outcome: 'completed' | 'refused' | 'write_failed' | 'stopped' | 'error';
  failure: Failure | null;   // refused/stopped/error: why (refused: the message the window shows)
  messages: string[];        // every message box of the batch, in order (refusal included)
  runsMade: number;          // runs whose lines are in file
  fileName: string;          // Edit36, or "Tavrel_data.txt" when empty (the download's name)
  file: Uint8Array;          // the result file exactly as the desktop writes it: Shift-JIS, CR LF (lines so far when stopped)
  summaryCsv: string;        // UTF-8, LF; '' when summary: false or refused
  withReached: boolean;      // the CSV has the reached column (a precision was given)
  summaries: CombinationSummary[];   // the analysis page's copy
}

export interface ReadFileResult {
  ok: boolean;
  line: number;        // 1-based line of the fault when !ok
  message: string;     // the one line naming it ("結果ファイルの 3 行目: ...") when !ok
  summaries: CombinationSummary[];   // at the confidence given
  summaryCsv: string;
}

export type SweepParameter = 'r' | 'lambda' | 'k' | 'mu' | 'min' | 'max' | 's' | 'N';
export interface ChartPoint { x: number; mean: number; low: number | null; high: number | null; theory: number | null; }
export interface ChartSeries { label: string; points: ChartPoint[]; }

export interface Tavrel {
  version: string;                       // "2.10"
  controls(): ControlRow[];              // every control of core/controls.h, in its order
  sweepControls(): SweepControl[];
  defaultForm(): Form;                   // a new window

  display(handler: DisplayHandler, form: Form): Display;   // the settings display (rho, model names, ...)
  checkRun(form: Form): Check;           // START!'s single-run read and check (the one shared path)
  checkBatch(form: Form): Check & { runs: number };   // the batch's read and check; runs = progress maximum
  checkConfidence(text: string): { ok: boolean; message: string; confidence: number };  // Edit37 alone (opening a file)

  run(form: Form, options?: RunOptions): RunResult;          // a single run (CheckBox3 is ignored)
  runBatch(form: Form, options?: BatchOptions): BatchResult; // the whole batch in this instance (CheckBox3 ignored)
  // The picture of a view of the drawing kept by the last run (keepPicture), also while
  // it goes (from onDraw); null when the last run kept none.
  linePicture(view: ChartView): LinePicture | null;
  busyPicture(view: ChartView): BusyPicture | null;

  // A batch on independent streams over several Workers. Every Worker calls
  // makeBatchRuns with the same form and seed, its number and the count; each
  // makes the runs whose index % workers == worker and returns them as opaque
  // bytes (transferable). One instance then calls assembleBatch with all the
  // parts (any order): the file, CSV and summaries are those of runBatch with
  // streams 'independent', for any number of Workers. With a precision
  // (Edit38) the Workers make every trial up to Edit35 (the assembler drops
  // those past the stopping point): prefer one Worker (runBatch) then.
  // missing 'stop': a run found in no part stops the batch there (outcome
  // 'stopped', the file holding the lines before it: what a stopped batch
  // offers); 'make': the assembler makes it itself.
  makeBatchRuns(form: Form, options: { seed?: number | bigint; worker: number; workers: number;
                                       shouldStop?: () => boolean; onProgress?: (done: number) => void;
                                       onPart?: (part: Uint8Array) => void }): Uint8Array;
  // onPart: every 64 runs made, the runs made since the last part (post them at
  // once: a terminated Worker leaves them behind); the return value then holds
  // only the runs after the last part. Parts of one Worker may be passed as they came.
  assembleBatch(form: Form, options: { seed?: number | bigint; summary?: boolean; parts: Uint8Array[];
                                       missing?: 'stop' | 'make'; onProgress?: (done: number, total: number) => void }): BatchResult;

  readResultFile(bytes: Uint8Array, confidence: number): ReadFileResult;   // the analysis page's "開く..."
  summaryCsv(summaries: CombinationSummary[], withReached: boolean): string;
  sweptParameters(summaries: CombinationSummary[]): SweepParameter[];      // those that differ, nesting order
  summaryMeasures(summaries: CombinationSummary[]): string[];
  parameterLabel(parameter: SweepParameter): string;                       // "r", "λ", "k", "μ", "Min", "Max", "s", "N"
  sweepSeries(summaries: CombinationSummary[], measure: string, x: SweepParameter | null): ChartSeries[];

  numberText(value: number, general: boolean, precision: number, digits?: number): string;  // the window's number rule (summary table: general, 6)
  windowText(text: string, language: 'ja' | 'en'): string;  // a core text (message, table name, caption) as the window shows it
  // Student's t with P(|T| <= t) = confidence at the given whole degrees of freedom (>= 1): the
  // summary's quantile, the same bits as tavrel-sim's; null outside 0 < confidence < 1 or where not finite.
  tQuantile(confidence: number, degrees: number): number | null;
}
