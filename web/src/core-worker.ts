// A Worker with its own instance of the core: it runs what the page asks and
// posts drawing calls, progress and results back. The page stops it by
// terminating it; a busy Worker reads no message.
import createTavrel, { type DrawChunk, type Tavrel } from 'tavrel-core';
import { Growing } from './growing';
import type { WorkerReply, WorkerRequest } from './worker-messages';

// The core flushes its drawing every few thousand events; the page takes them
// merged, a few times a second, so that it never queues more messages than it
// can read while a long run goes.
const post_every_ms = 50;

const scope = self as unknown as {
  postMessage(message: WorkerReply, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<WorkerRequest>) => void) | null;
};

let core: Tavrel | null = null;
const waiting: WorkerRequest[] = [];

function reply(message: WorkerReply, transfer: Transferable[] = []): void {
  scope.postMessage(message, transfer);
}

function handle(request: WorkerRequest): void {
  const tavrel = core!;
  switch (request.kind) {
    case 'init':
      return;
    case 'run': {
      const pending = { series1: new Growing(), series2: new Growing(), series3: new Growing(), bars: new Growing() };
      let lastPost = performance.now();
      const post = (progress: number, showResults: boolean) => {
        const copy: DrawChunk = {
          series1: pending.series1.view().slice(), series2: pending.series2.view().slice(),
          series3: pending.series3.view().slice(), bars: pending.bars.view().slice(), progress, showResults,
        };
        for (const list of Object.values(pending)) list.clear();
        reply({ kind: 'draw', chunk: copy },
              [copy.series1.buffer, copy.series2.buffer, copy.series3.buffer, copy.bars.buffer]);
        lastPost = performance.now();
      };
      const started = performance.now();
      const result = tavrel.run(request.form, {
        streams: request.streams,
        ...(request.seed === null ? {} : { seed: request.seed }),
        draw: request.draw,
        onDraw: (chunk: DrawChunk) => {
          pending.series1.push(chunk.series1);
          pending.series2.push(chunk.series2);
          pending.series3.push(chunk.series3);
          pending.bars.push(chunk.bars);
          if (chunk.showResults || performance.now() - lastPost >= post_every_ms) post(chunk.progress, chunk.showResults);
        },
      });
      // A run that ended early still shows what it drew.
      if (pending.series1.length + pending.bars.length + pending.series2.length + pending.series3.length > 0) post(0, false);
      reply({ kind: 'run-done', result, ms: performance.now() - started });
      return;
    }
    case 'batch': {
      let made = 0;
      const stopAfter = request.stopAfter;
      const result = tavrel.runBatch(request.form, {
        streams: request.streams,
        seed: request.seed,
        summary: true,
        shouldStop: stopAfter === null ? undefined : () => made >= stopAfter,
        onProgress: (done: number, total: number) => {
          made = done;
          reply({ kind: 'progress', done, total });
        },
      });
      reply({ kind: 'batch-done', result }, [result.file.buffer]);
      return;
    }
    case 'parts': {
      const post = (part: Uint8Array, last: boolean) => {
        const copy = part.slice();
        reply({ kind: 'part', part: copy, last }, [copy.buffer]);
      };
      const rest = tavrel.makeBatchRuns(request.form, {
        seed: request.seed, worker: request.worker, workers: request.workers,
        onProgress: (done: number) => reply({ kind: 'progress', done, total: 0 }),
        onPart: (part: Uint8Array) => post(part, false),
      });
      post(rest, true);
      return;
    }
    case 'assemble': {
      const result = tavrel.assembleBatch(request.form, {
        seed: request.seed, summary: true, parts: request.parts, missing: request.missing,
        onProgress: (done: number, total: number) => reply({ kind: 'progress', done, total }),
      });
      reply({ kind: 'batch-done', result }, [result.file.buffer]);
      return;
    }
  }
}

scope.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  if (request.kind === 'init') {
    createTavrel({ wasmBinary: request.wasm }).then(
      (made) => {
        core = made;
        reply({ kind: 'ready' });
        for (const queued of waiting.splice(0)) handle(queued);
      },
      (error: unknown) => reply({ kind: 'crashed', message: String(error) }),
    );
    return;
  }
  if (!core) waiting.push(request);
  else handle(request);
};
