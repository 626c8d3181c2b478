declare module 'virtual:tavrel-wasm' {
  export function wasmBytes(): Promise<ArrayBuffer>;
}
declare module 'tavrel-texts-en' {
  const texts: Record<string, Record<string, string>>;
  export default texts;
}
