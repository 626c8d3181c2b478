// A Worker with its own instance of the core: it runs what the page asks and
// posts drawing calls, progress and results back. The page stops it by
// terminating it; a busy Worker reads no message.
import createTavrel, { type DrawChunk, type Tavrel } from 'tavrel-core';
import { XzReadableStream } from 'xz-decompress';
import type { WorkerReply, WorkerRequest } from './worker-messages';

// The core flushes its drawing every few thousand events; the page takes the
// pictures a few times a second, so that it never queues more messages than
// it can read while a long run goes.
const post_every_ms = 50;

const scope = self as unknown as {
  postMessage(message: WorkerReply, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<WorkerRequest>) => void) | null;
};

let core: Tavrel | null = null;
// The core keeps the last drawn run whole, for the charts' zoom.
let drawn = false;
const waiting: WorkerRequest[] = [];

function reply(message: WorkerReply, transfer: Transferable[] = []): void {
  scope.postMessage(message, transfer);
}

function handle(request: WorkerRequest): void {
  const tavrel = core!;
  switch (request.kind) {
    case 'init':
    case 'unpack':
      return;
    case 'run': {
      const views = request.views;
      drawn = views !== null;
      let lastPost = performance.now(), postCost = 0, progress = 0;
      let pending = false;  // drawing calls not yet in a posted picture
      // The pictures of the charts' views, a few times a second: more often
      // only while making them costs little next to the run.
      const post = (showResults: boolean) => {
        const start = performance.now();
        const line = tavrel.linePicture(views!.line), busy = tavrel.busyPicture(views!.busy);
        if (!line || !busy) return;
        reply({ kind: 'draw', line, busy, progress, showResults },
              [line.xs.buffer, line.ys.buffer, line.edge.buffer, busy.bars.buffer, busy.edge.buffer]);
        lastPost = performance.now();
        postCost = lastPost - start;
      };
      const started = performance.now();
      const result = tavrel.run(request.form, {
        streams: request.streams,
        ...(request.seed === null ? {} : { seed: request.seed }),
        // The drawing stays in the core: the chunks bring only the progress.
        draw: drawn,
        keepPicture: true,
        onDraw: (chunk: DrawChunk) => {
          progress = chunk.progress;
          const now = performance.now();
          if (chunk.showResults || now - lastPost >= Math.max(post_every_ms, 10 * postCost)) {
            pending = false;
            post(chunk.showResults);
          } else pending = true;
        },
      });
      // A run that ended early still shows what it drew.
      if (drawn && pending) post(false);
      reply({ kind: 'run-done', result, ms: performance.now() - started });
      return;
    }
    case 'view': {
      // A run refused before it began drew nothing: no answer.
      if (!drawn) return;
      const whole = request.view.range === null;
      if (request.chart === 'line') {
        const line = tavrel.linePicture(request.view);
        if (line) reply({ kind: 'picture', chart: 'line', id: request.id, whole, line }, [line.xs.buffer, line.ys.buffer, line.edge.buffer]);
      } else {
        const busy = tavrel.busyPicture(request.view);
        if (busy) reply({ kind: 'picture', chart: 'busy', id: request.id, whole, busy }, [busy.bars.buffer, busy.edge.buffer]);
      }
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

function load(wasm: ArrayBuffer): void {
  createTavrel({ wasmBinary: wasm }).then(
    (made) => {
      core = made;
      reply({ kind: 'ready' });
      for (const queued of waiting.splice(0)) handle(queued);
    },
    (error: unknown) => reply({ kind: 'crashed', message: String(error) }),
  );
}

// The browser's own code decodes the base64; XZ Embedded (built to wasm, in
// xz-decompress) unpacks the xz, checking its CRC.
async function unpack(packed: string): Promise<ArrayBuffer> {
  const answer = await fetch('data:application/x-xz;base64,' + packed);
  return new Response(new XzReadableStream(answer.body!)).arrayBuffer();
}

scope.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  if (request.kind === 'init') return load(request.wasm);
  if (request.kind === 'unpack') {
    unpack(request.packed).then(
      (wasm) => {
        const copy = wasm.slice(0);
        reply({ kind: 'wasm', wasm: copy }, [copy]);
        load(wasm);
      },
      (error: unknown) => reply({ kind: 'crashed', message: String(error) }),
    );
    return;
  }
  if (!core) waiting.push(request);
  else handle(request);
};
