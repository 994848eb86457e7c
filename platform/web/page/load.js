// Starts the game's code: its content, the glue script and the wasm, all asked for at once.
// Any of them missing, refused or stalled is a start that failed: the promise rejects, with
// what went wrong, and the page says so instead of loading for ever.
import { build } from './build.js';
import { game } from './game.js';

let lastProgress = performance.now();
// Something of the page arrived just now.
export const progress = () => (lastProgress = performance.now());
export const sinceProgress = () => performance.now() - lastProgress;

// A response's bytes, noting progress as they come.
function counted(response) {
  if (!response.body) return response;
  const reader = response.body.getReader();
  const stream = new ReadableStream({
    async pull(c) {
      const { done, value } = await reader.read();
      if (done) return c.close();
      progress();
      c.enqueue(value);
    },
  });
  return new Response(stream, { headers: response.headers });
}

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  progress();
  return counted(response);
}

async function compile(url) {
  const response = await fetched(url);
  try {
    return await WebAssembly.compileStreaming(response.clone());
  } catch (e) {
    // A host that sends the wasm as another type: compiled from its bytes instead.
    if (!(e instanceof TypeError)) throw e;
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

// The content files into the game's file system, from the one package the build made.
function unpack(module, bytes) {
  const dirs = new Set();
  for (const [path, start, end] of build.code.files) {
    const dir = path.slice(0, path.lastIndexOf('/'));
    if (dir && !dirs.has(dir)) {
      module.FS_createPath('/', dir, true, true);
      dirs.add(dir);
    }
    module.FS_createDataFile(path, null, bytes.subarray(start, end), true, true, true);
  }
}

function script(url) {
  return new Promise((ok, fail) => {
    const s = document.createElement('script');
    s.src = url;
    s.onload = ok;
    s.onerror = () => fail(new Error(url + ': not loaded'));
    document.body.appendChild(s);
  });
}

// Resolves when the game's main() has run; `config` is the rest of the emscripten Module.
// `crashed` is told when the game stops after that.
export function start(config, crashed) {
  return new Promise((ok, fail) => {
    let failed = false, running = false;
    const stop = (e) => {
      if (running) return crashed(e);
      if (failed) return;
      failed = true;
      fail(e instanceof Error ? e : new Error(String(e)));
    };
    const wasm = compile(build.code.wasm);
    const content = fetched(build.code.data).then((r) => r.arrayBuffer()).then((b) => new Uint8Array(b));
    wasm.catch(stop);
    content.catch(stop);
    const module = (window.Module = game.module = {
      ...config,
      instantiateWasm(imports, done) {
        wasm.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => done(instance), stop);
        return {};
      },
      preRun: [
        function () {
          module.addRunDependency('content');
          content.then((bytes) => {
            unpack(module, bytes);
            module.removeRunDependency('content');
          }).catch(stop);
        },
      ],
      postRun: [
        function () {
          if (failed) return;
          performance.mark('lm-main-done');
          running = true;
          ok();
        },
      ],
      onAbort(what) {
        stop(new Error('stopped: ' + what));
      },
    });
    script(build.code.glue).catch(stop);
  });
}
