// A Worker with its own instance of the core: it runs what the page asks and
// posts drawing calls, progress and results back. The page stops it by
// terminating it; a busy Worker reads no message.
import createTavrel, { type DrawChunk, type Tavrel } from 'tavrel-core';
import type { WorkerReply, WorkerRequest } from './worker-messages';

const scope = self as unknown as {
  postMessage(message: WorkerReply, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<WorkerRequest>) => void) | null;
};

let core: Tavrel | null = null;
const waiting: WorkerRequest[] = [];

function reply(message: WorkerReply, transfer: Transferable[] = []): void {
  scope.postMessage(message, transfer);
}

// A copy the page may own: the core's arrays may sit on its memory.
function own(values: Float64Array): Float64Array {
  return values.slice();
}

function handle(request: WorkerRequest): void {
  const tavrel = core!;
  switch (request.kind) {
    case 'init':
      return;
    case 'run': {
      const result = tavrel.run(request.form, {
        streams: request.streams,
        ...(request.seed === null ? {} : { seed: request.seed }),
        draw: request.draw,
        onDraw: (chunk: DrawChunk) => {
          const copy: DrawChunk = {
            series1: own(chunk.series1), series2: own(chunk.series2), series3: own(chunk.series3),
            bars: own(chunk.bars), progress: chunk.progress, showResults: chunk.showResults,
          };
          reply({ kind: 'draw', chunk: copy },
                [copy.series1.buffer, copy.series2.buffer, copy.series3.buffer, copy.bars.buffer]);
        },
      });
      reply({ kind: 'run-done', result });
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
