// The offline copy kept by sw.js. On a first visit the worker is registered once the page has
// every file, so the copy is filled from what the page has just loaded rather than fetched a
// second time. A new build's copy (a new sw.js) is filled beside the old one and takes over
// whole; it takes over at once if the game has not been touched yet (the page then starts
// again on the new build), else on the next visit.
let touched = false;
let hadController = false;

export function touchedNow() {
  touched = true;
}

function takeOver(worker) {
  if (worker && !touched) worker.postMessage('take-over');
}

function watch(registration) {
  takeOver(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    if (!worker) return;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) takeOver(worker);
    });
  });
}

const usable = () => 'serviceWorker' in navigator && location.protocol.startsWith('http') && window.isSecureContext;

// `whenWhole` resolves when the page has loaded every file (used on a first visit only).
export function keep(whenWhole) {
  if (!usable()) return;
  const sw = navigator.serviceWorker;
  hadController = !!sw.controller;
  sw.addEventListener('controllerchange', () => {
    if (hadController && !touched) location.reload();
    hadController = true;
  });
  const register = () =>
    sw.register('sw.js', { updateViaCache: 'none' }).then(watch, (e) => console.warn('little-mason: no offline copy: ' + e));
  if (hadController) register();
  else whenWhole.then(register);
}
