// START! and Stop: a single run or a batch, computed in Workers so the page
// never waits on it. Stop (and Esc) ends the Workers at once; a stopped batch
// then gathers the lines its runs made, as the desktop's file holds them.
import type { BatchResult, ChartView, Form, RunResult } from 'tavrel-core';
import { coreWorker, type CoreWorkerHandle } from './core-host';
import type { ChartName, LiveDrawing, Seed, Streams, WorkerReply, WorkerRequest } from './worker-messages';

export interface RunView {
  started(maximum: number): void;
  progress(position: number): void;
  draw(drawing: LiveDrawing): void;
  picture(reply: Extract<WorkerReply, { kind: 'picture' }>): void;
  runDone(result: RunResult): void;
  runStopped(): void;
  gathering(): void;
  batchDone(result: BatchResult, stopped: boolean): void;
  crashed(message: string): void;
  finished(): void;
}

export interface BatchPlan { form: Form; seed: Seed; streams: Streams; total: number; workers: number }

export class Runner {
  private runWorker: CoreWorkerHandle | null = null;
  private seeded = false;  // the run Worker's generator has had its seed
  private batchWorkers: CoreWorkerHandle[] = [];
  private stopCurrent: (() => void) | null = null;

  constructor(private view: RunView) {}

  busy(): boolean {
    return this.stopCurrent !== null;
  }

  stop(): void {
    this.stopCurrent?.();
  }

  // seed: reseed with it (null: continue the run Worker's sequence, seeded from
  // the clock once, as the window seeds its generator when it opens).
  // views: the charts' views to draw the run in (null: not drawn).
  run(form: Form, seed: Seed | null, streams: Streams, maximum: number, views: Record<ChartName, ChartView> | null): void {
    const worker = this.ensureRunWorker();
    const useSeed = seed ?? (this.seeded ? null : Math.floor(Date.now() / 1000) >>> 0);
    this.seeded = true;
    this.view.started(maximum);
    this.stopCurrent = () => {
      this.dropRunWorker();
      this.end();
      this.view.runStopped();
    };
    this.onRunReply = (reply) => {
      if (reply.kind === 'draw') {
        this.view.draw(reply);
        this.view.progress(reply.progress);
      } else if (reply.kind === 'picture') {
        this.view.picture(reply);
      } else if (reply.kind === 'run-done') {
        document.body.dataset.workerMs = String(reply.ms);
        this.end();
        this.view.runDone(reply.result);
      } else if (reply.kind === 'crashed') {
        this.dropRunWorker();
        this.end();
        this.view.crashed(reply.message);
      }
    };
    const request: WorkerRequest = { kind: 'run', form, seed: useSeed, streams, views };
    worker.post(request);
  }

  // The picture of a chart's view of the last drawn run, from the run Worker
  // that keeps it (after the run it drew, once that run has ended); id comes back with it.
  // A stopped run's Worker is gone: nothing comes.
  chartView(chart: ChartName, view: ChartView, id: number): void {
    this.runWorker?.post({ kind: 'view', chart, view, id });
  }

  private onRunReply: (reply: WorkerReply) => void = () => {};

  // Starts the run Worker ahead of the first START! (its core then loads while
  // the settings are filled in).
  prepare(): void {
    this.ensureRunWorker();
  }

  private ensureRunWorker(): CoreWorkerHandle {
    if (!this.runWorker) {
      this.runWorker = coreWorker((reply) => this.onRunReply(reply));
      this.seeded = false;
    }
    return this.runWorker;
  }

  private dropRunWorker(): void {
    this.runWorker?.terminate();
    this.runWorker = null;
  }

  private end(): void {
    this.stopCurrent = null;
    this.view.finished();
  }

  batch(plan: BatchPlan): void {
    this.view.started(plan.total);
    if (plan.streams === 'sequential' || plan.workers <= 1) this.batchInOne(plan);
    else this.batchOnMany(plan);
  }

  private dropBatchWorkers(): void {
    for (const worker of this.batchWorkers) worker.terminate();
    this.batchWorkers = [];
  }

  private finishBatch(result: BatchResult, stopped: boolean): void {
    this.dropBatchWorkers();
    this.end();
    this.view.batchDone(result, stopped);
  }

  private crashBatch(message: string): void {
    this.dropBatchWorkers();
    this.end();
    this.view.crashed(message);
  }

  // The whole batch in one Worker. Stopped, it is made again up to the runs
  // the stopped one had made: the same seed gives the same runs, so the same lines.
  private batchInOne(plan: BatchPlan, stopAfter: number | null = null): void {
    let made = 0;
    const worker = coreWorker((reply) => {
      if (reply.kind === 'progress') {
        made = reply.done;
        if (stopAfter === null) this.view.progress(reply.done);
      } else if (reply.kind === 'batch-done') this.finishBatch(reply.result, stopAfter !== null);
      else if (reply.kind === 'crashed') this.crashBatch(reply.message);
    });
    this.batchWorkers = [worker];
    this.stopCurrent = stopAfter !== null ? () => {} : () => {
      this.dropBatchWorkers();
      this.view.gathering();
      this.batchInOne(plan, made);
    };
    worker.post({ kind: 'batch', form: plan.form, seed: plan.seed, streams: plan.streams, stopAfter });
  }

  // Independent streams: each Worker makes the runs whose index modulo the
  // count is its number, and posts them in parts; one puts the file together.
  private batchOnMany(plan: BatchPlan): void {
    const parts: Uint8Array[] = [];
    const done = new Array<number>(plan.workers).fill(0);
    let finished = 0;
    const assemble = (missing: 'stop' | 'make', stopped: boolean) => {
      this.dropBatchWorkers();
      const assembler = coreWorker((reply) => {
        if (reply.kind === 'batch-done') this.finishBatch(reply.result, stopped);
        else if (reply.kind === 'crashed') this.crashBatch(reply.message);
      });
      this.batchWorkers = [assembler];
      this.stopCurrent = () => {};
      assembler.post({ kind: 'assemble', form: plan.form, seed: plan.seed, parts, missing });
    };
    for (let w = 0; w < plan.workers; ++w) {
      const worker = coreWorker((reply) => {
        if (reply.kind === 'progress') {
          done[w] = reply.done;
          this.view.progress(done.reduce((a, b) => a + b, 0));
        } else if (reply.kind === 'part') {
          parts.push(reply.part);
          if (reply.last && ++finished === plan.workers) assemble('make', false);
        } else if (reply.kind === 'crashed') this.crashBatch(reply.message);
      });
      this.batchWorkers.push(worker);
      worker.post({ kind: 'parts', form: plan.form, seed: plan.seed, worker: w, workers: plan.workers });
    }
    this.stopCurrent = () => {
      this.view.gathering();
      assemble('stop', true);
    };
  }
}
