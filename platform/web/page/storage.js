// Preferences from the page's local storage, read only.

// An integer stored under `key`, or null when absent, not a whole number or out of range.
export function readStoredInt(key) {
  let v = null;
  try {
    v = window.localStorage.getItem(key);
  } catch (e) {
    return null; // storage switched off: as if nothing were stored
  }
  if (v === null || !/^\s*-?\d{1,10}\s*$/.test(v)) return null;
  const n = Number(v);
  return n >= -2147483648 && n <= 2147483647 ? n : null;
}
