// What the page and a core Worker say to each other.
import type { BatchResult, BusyPicture, ChartView, Form, LinePicture, RunResult } from 'tavrel-core';

export type Streams = 'sequential' | 'independent';
export type ChartName = 'line' | 'busy';
// The sequential generator's seed (32 bits) or the independent streams' key (64 bits).
export type Seed = number | bigint;

export type WorkerRequest =
  | { kind: 'init'; wasm: ArrayBuffer }
  // the single file's wasm, xz as base64: decode and unpack it, hand the bytes back, load from them
  | { kind: 'unpack'; packed: string }
  // seed: reseed the sequential generator first (null: continue its sequence);
  // views: draw the run live, each chart's picture made for its view (null: not drawn)
  | { kind: 'run'; form: Form; seed: Seed | null; streams: Streams; views: Record<ChartName, ChartView> | null }
  // the picture of a chart's view of the last drawn run (a zoom, a new width)
  | { kind: 'view'; chart: ChartName; view: ChartView; id: number }
  // a whole batch in this Worker; stopAfter: end it once that many runs are made
  | { kind: 'batch'; form: Form; seed: Seed; streams: Streams; stopAfter: number | null }
  // the runs of an independent-streams batch whose index % workers == worker
  | { kind: 'parts'; form: Form; seed: Seed; worker: number; workers: number }
  | { kind: 'assemble'; form: Form; seed: Seed; parts: Uint8Array[]; missing: 'stop' | 'make' };

export interface LiveDrawing { line: LinePicture; busy: BusyPicture; progress: number; showResults: boolean }

export type WorkerReply =
  | { kind: 'ready' }
  | { kind: 'wasm'; wasm: ArrayBuffer }  // the bytes an unpack made
  | { kind: 'crashed'; message: string }
  | ({ kind: 'draw' } & LiveDrawing)
  // whole: the view asked for was the whole run
  | { kind: 'picture'; chart: ChartName; id: number; whole: boolean; line?: LinePicture; busy?: BusyPicture }
  | { kind: 'run-done'; result: RunResult; ms: number }  // ms: the run's time in the Worker
  | { kind: 'progress'; done: number; total: number }
  | { kind: 'part'; part: Uint8Array; last: boolean }
  | { kind: 'batch-done'; result: BatchResult };
