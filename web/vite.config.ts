// Two builds of one page: a static folder (dist/) whose wasm is fetched beside
// the scripts, and with TAVREL_SINGLE=1 one self-contained tavrel.html
// (dist-single/) whose scripts, styles, workers and wasm are all inlined, so it
// opens from disk with no network.
import { defineConfig, type Plugin } from 'vite';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const single = process.env.TAVREL_SINGLE === '1';
// The core's build folder: build-web/web of this worktree unless told otherwise.
const coreDir = resolve(process.env.TAVREL_CORE_DIR ?? resolve(__dirname, '../build-web/web'));

// The element of the single file that holds the wasm, after the page's script.
const wasm_element = 'tavrel-wasm';

// The single file's wasm element's type: the wasm xz-compressed, as base64.
const wasm_type = 'application/x-xz;base64';

// The wasm compressed by XZ Utils' xz (its text is 30 % shorter than gzip's;
// Debian's xz-utils is on every Debian machine). One thread and fixed options:
// the same bytes every build. The dictionary holds the whole wasm, and no more,
// so the page's decoder never reserves more memory than that.
function xzPacked(bytes: Buffer): Buffer {
  const dictionary = Math.max(1 << 20, 2 ** Math.ceil(Math.log2(bytes.length)));
  return execFileSync('xz', ['--format=xz', '--check=crc32', '--threads=1', `--lzma2=preset=9e,dict=${dictionary}`, '--stdout'],
                      { input: bytes, maxBuffer: 4 * bytes.length + (1 << 20) });
}

// `virtual:tavrel-wasm` gives the core's wasm: in the single file its xz as
// base64 (a Worker decodes and unpacks it), read from an element the browser
// never runs, at the end of the body, after the page's own script, which has
// built the window by the time the parser reaches it; in the folder the bytes,
// fetched from an emitted asset.
function wasmSource(): Plugin {
  const id = 'virtual:tavrel-wasm';
  return {
    name: 'tavrel-wasm',
    resolveId: (source) => (source === id ? '\0' + id : null),
    load(loaded) {
      if (loaded !== '\0' + id) return null;
      const bytes = readFileSync(resolve(coreDir, 'tavrel-core.wasm'));
      if (single) {
        // Compressed: the browser's parser goes through every character of the
        // element before the page can take input, so the fewer the better.
        return `export function wasmSource() {
  return new Promise((done, failed) => {
    const read = () => {
      const element = document.getElementById(${JSON.stringify(wasm_element)});
      if (element) done(element.textContent.trim());
      else failed(new Error('the page holds no wasm'));
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', read, { once: true });
    else read();
  });
}`;
      }
      const ref = this.emitFile({ type: 'asset', name: 'tavrel-core.wasm', source: bytes });
      return `export async function wasmSource() {
  const answer = await fetch(import.meta.ROLLUP_FILE_URL_${ref});
  if (!answer.ok) throw new Error('tavrel-core.wasm: ' + answer.status);
  return answer.arrayBuffer();
}`;
    },
    transformIndexHtml: {
      order: 'post',
      handler() {
        if (!single) return [];
        const packed = xzPacked(readFileSync(resolve(coreDir, 'tavrel-core.wasm'))).toString('base64');
        return [{ tag: 'script', attrs: { type: wasm_type, id: wasm_element }, children: packed, injectTo: 'body' }];
      },
    },
  };
}

// The element of the single file that holds the Workers' script, never run by
// the page itself.
const worker_element = 'tavrel-worker';
const workerEntry = resolve(__dirname, 'src/core-worker.ts');

// `virtual:tavrel-worker` makes a Worker running src/core-worker.ts. In the
// folder it is a file of its own. In the single file its code is the text of
// an element the page never runs, after the page's script (not a string inside
// it, as an inlined Worker would be: the page has less to read before its
// script builds the window); the Worker is made from that text once the
// document is parsed, when the wasm it unpacks is there too.
function workerSource(): Plugin {
  const id = 'virtual:tavrel-worker';
  return {
    name: 'tavrel-worker',
    resolveId: (source) => (source === id ? '\0' + id : null),
    load(loaded) {
      if (loaded !== '\0' + id) return null;
      if (!single) {
        return `import CoreWorker from ${JSON.stringify(workerEntry + '?worker')};
export function makeWorker() { return Promise.resolve(new CoreWorker()); }`;
      }
      // The import has the Worker's script built and emitted; the element
      // takes it in place of the file (scriptBeforeWasm below).
      return `import ${JSON.stringify(workerEntry + '?worker&url')};
let url = null;
export function makeWorker() {
  return new Promise((done, failed) => {
    const make = () => {
      const element = document.getElementById(${JSON.stringify(worker_element)});
      if (!element) return failed(new Error('the page holds no Worker script'));
      if (!url) url = URL.createObjectURL(new Blob([element.textContent], { type: "text/javascript" }));
      done(new Worker(url));
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', make, { once: true });
    else make();
  });
}`;
    },
  };
}

// In the single file, the page's script (inlined into the head, where a module
// script waits for the whole document, wasm included, to be parsed) moves to
// just before the Workers' script and the wasm, as a classic script (the bundle
// is built as one function called at once): the parser runs it the moment it
// reaches it, in the same task, and builds the window before it goes on
// through the wasm's text. An async module script there ran only after the
// parser's next tasks, and on a loaded machine each task more is a wait more.
function scriptBeforeWasm(): Plugin {
  return {
    name: 'tavrel-script-before-wasm',
    enforce: 'post',
    generateBundle: { order: 'post', handler(_options, bundle) {
      if (!single) return;
      for (const file of Object.values(bundle)) {
        if (file.type !== 'asset' || !file.fileName.endsWith('.html')) continue;
        const html = String(file.source);
        const script = /<script type="module" crossorigin>([\s\S]*?)<\/script>/.exec(html);
        const wasm = html.indexOf(`<script type="${wasm_type}" id="${wasm_element}">`);
        if (!script || wasm < 0 || script.index > wasm) throw new Error('the single file is not laid out as expected');
        const worker = workerScript(bundle);
        file.source = html.slice(0, script.index) + html.slice(script.index + script[0].length, wasm) +
          `<script>${script[1]}</script>\n` +
          `<script type="text/js-worker" id="${worker_element}">${worker}</script>\n` + html.slice(wasm);
      }
    } },
  };
}

// The Worker's script, taken out of the bundle (the single file is its only
// output), made safe to stand as an element's text.
function workerScript(bundle: Record<string, { type: string; fileName: string; source?: unknown; code?: string }>): string {
  const names = Object.keys(bundle).filter((name) => /(^|\/)core-worker[^/]*\.js$/.test(name));
  if (names.length !== 1) throw new Error(`the single file's Worker script was not built (${names.join(', ')})`);
  const file = bundle[names[0]];
  delete bundle[names[0]];
  const code = file.type === 'asset' ? String(file.source) : file.code!;
  // "</script" would end the element early; "<\/script" means the same in
  // every place script text may hold it (strings, regular expressions, comments).
  // "<!--" would change how the parser reads the element's end.
  if (code.includes('<!--')) throw new Error('the Worker script holds "<!--"');
  return code.replace(/<\/(script)/gi, '<\\/$1');
}

// `virtual:tavrel-start` gives what the page shows before its core has loaded
// (the controls and a new window's values), taken from the core itself now,
// by loading it in node (scripts/start-data.mjs).
function startData(): Plugin {
  const id = 'virtual:tavrel-start';
  return {
    name: 'tavrel-start',
    resolveId: (source) => (source === id ? '\0' + id : null),
    load(loaded) {
      if (loaded !== '\0' + id) return null;
      const script = resolve(__dirname, 'scripts/start-data.mjs');
      const data = JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', script, coreDir], { encoding: 'utf8' }));
      return `export const controls = ${JSON.stringify(data.controls)};
export const defaultForm = ${JSON.stringify(data.defaultForm)};`;
    },
  };
}

// The core's loader names its wasm beside itself; the page always hands it the
// bytes (wasmBinary), so that address is never fetched, and the bundler must
// not copy or inline the wasm a second time for it.
function coreWasmUnreferenced(): Plugin {
  return {
    name: 'tavrel-core-wasm-unreferenced',
    transform(code, id) {
      if (!id.endsWith('tavrel-core.mjs')) return null;
      return { code: code.replace(/new URL\((["'])tavrel-core\.wasm\1,\s*import\.meta\.url\)/g, '"tavrel-core.wasm"'), map: null };
    },
  };
}

export default defineConfig({
  base: './',
  resolve: {
    alias: {
      'tavrel-core': resolve(coreDir, 'tavrel-core.mjs'),
      'tavrel-texts-en': resolve(coreDir, 'tavrel-texts-en.json'),
    },
  },
  plugins: [wasmSource(), workerSource(), startData(), coreWasmUnreferenced(), ...(single ? [viteSingleFile(), scriptBeforeWasm()] : [])],
  // Classic workers: a module worker from a blob URL is refused on a page opened from disk.
  worker: { format: 'iife', plugins: () => [coreWasmUnreferenced()] },
  build: {
    outDir: single ? 'dist-single' : 'dist',
    emptyOutDir: true,
    target: 'es2020',
    chunkSizeWarningLimit: 4096,
    assetsInlineLimit: 0,
    // The single file's page script is classic: one function called at once
    // (see scriptBeforeWasm); nothing is preloaded, there is one script.
    ...(single ? { modulePreload: false, rollupOptions: { output: { format: 'iife' as const } } } : {}),
  },
  server: { fs: { allow: [resolve(__dirname, '..'), coreDir] } },
});
