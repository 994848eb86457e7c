// The game's code (little-mason-web.wasm) as the page's modules call it: Module._lm_web_* once
// it has started, nothing before.
export const game = {
  module: null,
  ready: false, // main() has run and the first scene's art is in
};

// Calls an export of the game; before the game is ready it is not called.
export function call(name, ...args) {
  if (!game.ready) return undefined;
  return game.module['_' + name](...args);
}

// The game's memory as it is now (it may grow, which replaces the buffer).
export const heapU8 = () => game.module.HEAPU8;
export const heapF32 = () => game.module.HEAPF32;

// Runs `use` with `bytes` of the game's memory, freed after.
export function withMemory(bytes, use) {
  const ptr = game.module._malloc(bytes);
  if (!ptr) return null;
  try {
    return use(ptr);
  } finally {
    game.module._free(ptr);
  }
}
