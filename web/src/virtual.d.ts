declare module 'virtual:tavrel-wasm' {
  // The wasm's bytes, or in the single file its xz as base64 (a Worker unpacks it).
  export function wasmSource(): Promise<ArrayBuffer | string>;
}
declare module 'tavrel-texts-en' {
  const texts: Record<string, Record<string, string>>;
  export default texts;
}
// The controls and a new window's values, taken from the core at build time.
declare module 'virtual:tavrel-start' {
  import type { ControlRow, Form } from 'tavrel-core';
  export const controls: ControlRow[];
  export const defaultForm: Form;
}
// Makes a Worker running core-worker.ts (a file of its own, or in the single
// file the text of an element, read once the document is parsed).
declare module 'virtual:tavrel-worker' {
  export function makeWorker(): Promise<Worker>;
}
