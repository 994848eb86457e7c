// What a test (or a curious person in the console) can ask the game: its clock, and where a
// world point or a named object is, in page (CSS) pixels.
import { clientOf } from './canvas.js';
import { call, game, heapF32, withMemory } from './game.js';

const pair = (ptr) => heapF32().subarray(ptr >> 2, (ptr >> 2) + 2);

export const gameTime = () => (game.ready ? call('lm_web_time') : 0);

export function worldToClient(x, y) {
  return withMemory(8, (p) => {
    call('lm_web_to_canvas', x, y, p);
    const v = pair(p);
    return clientOf(v[0], v[1]);
  });
}

export function objectClient(name) {
  return withMemory(8, (p) => {
    const found = game.module.ccall('lm_web_locate', 'number', ['string', 'number'], [name, p]);
    const v = pair(p);
    return found ? clientOf(v[0], v[1]) : null;
  });
}

export function objectWorld(name) {
  return withMemory(8, (p) => {
    const found = game.module.ccall('lm_web_object_world', 'number', ['string', 'number'], [name, p]);
    const v = pair(p);
    return found ? { x: v[0], y: v[1] } : null;
  });
}
