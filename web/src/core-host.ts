// Loads the core once on the page's thread (checks, the settings display,
// reading a result file, the summary) and hands its wasm bytes to Workers,
// which run the simulations in their own instances.
import createTavrel, { type Tavrel } from 'tavrel-core';
import { wasmBytes } from 'virtual:tavrel-wasm';
import CoreWorker from './core-worker?worker&inline';
import type { WorkerReply, WorkerRequest } from './worker-messages';

let bytes: ArrayBuffer | null = null;

export async function loadCore(): Promise<Tavrel> {
  if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
  bytes = await wasmBytes();
  return createTavrel({ wasmBinary: bytes.slice(0) });
}

// A Worker with its own instance of the core. Its replies go to onReply; a
// Worker that died (its instance aborted) reports as kind 'crashed'.
export class CoreWorkerHandle {
  private worker: Worker;
  constructor(onReply: (reply: WorkerReply) => void) {
    this.worker = new CoreWorker();
    this.worker.onmessage = (event: MessageEvent<WorkerReply>) => onReply(event.data);
    this.worker.onerror = (event: ErrorEvent) => {
      event.preventDefault();
      onReply({ kind: 'crashed', message: event.message || 'error' });
    };
    const wasm = bytes!.slice(0);
    this.post({ kind: 'init', wasm }, [wasm]);
  }
  post(request: WorkerRequest, transfer: Transferable[] = []): void {
    this.worker.postMessage(request, transfer);
  }
  // Ends whatever it computes at once.
  terminate(): void {
    this.worker.terminate();
  }
}
