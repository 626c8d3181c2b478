// What the page and a core Worker say to each other.
import type { BatchResult, DrawChunk, Form, RunResult } from 'tavrel-core';

export type Streams = 'sequential' | 'independent';

export type WorkerRequest =
  | { kind: 'init'; wasm: ArrayBuffer }
  // seed: reseed the sequential generator first (null: continue its sequence)
  | { kind: 'run'; form: Form; seed: number | null; streams: Streams; draw: boolean }
  // a whole batch in this Worker; stopAfter: end it once that many runs are made
  | { kind: 'batch'; form: Form; seed: number; streams: Streams; stopAfter: number | null }
  // the runs of an independent-streams batch whose index % workers == worker
  | { kind: 'parts'; form: Form; seed: number; worker: number; workers: number }
  | { kind: 'assemble'; form: Form; seed: number; parts: Uint8Array[]; missing: 'stop' | 'make' };

export type WorkerReply =
  | { kind: 'ready' }
  | { kind: 'crashed'; message: string }
  | { kind: 'draw'; chunk: DrawChunk }
  | { kind: 'run-done'; result: RunResult; ms: number }  // ms: the run's time in the Worker
  | { kind: 'progress'; done: number; total: number }
  | { kind: 'part'; part: Uint8Array; last: boolean }
  | { kind: 'batch-done'; result: BatchResult };
