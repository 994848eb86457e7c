// Serves the built page (build-web/) on the loopback address only, compressed (brotli or gzip)
// when the browser accepts it. Used by tools/web.sh and the browser test.
//   node tools/web/serve.mjs DIR [PORT]     PORT 0 picks a free one; prints the address
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const readIfThere = (path) => stat(path).then((s) => s.isFile(), () => false);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// Files of the page: never anything outside its folder, nor hidden files (the build tree).
export function resolveInside(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const full = resolve(root, '.' + path);
  if (full !== root && !full.startsWith(root + sep)) return null;
  if (full.slice(root.length).split(sep).some((part) => part.startsWith('.'))) return null;
  return full;
}

// A file named by its content's digest never changes: kept for good. Anything else is asked
// again each time (answered "not modified" when it is the same).
const PINNED = /\.[0-9a-f]{12}(?:\.[a-z0-9]+$|\/)/;

// server.root may be changed while it runs (a test's "new build"); server.requests lists what
// it answered: { path, status, bytes }.
export function startServer(dir, port = 0) {
  const zipped = new Map(); // path -> { mtime, body }
  const server = createServer(async (req, res) => {
    const root = server.root;
    const path = (req.url || '/').split('?')[0];
    const answer = (status, headers, body) => {
      server.requests.push({ path, status, bytes: body ? body.length : 0 });
      res.writeHead(status, headers).end(req.method === 'HEAD' ? undefined : body);
    };
    const file = resolveInside(root, req.url || '/');
    if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) return answer(file ? 405 : 404);
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const tag = `W/"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': PINNED.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'ETag': tag,
        'X-Content-Type-Options': 'nosniff',
      };
      if (req.headers['if-none-match'] === tag) return answer(304, headers);
      let body = await readFile(file);
      // The compressed copy the build made beside the file (brotli, else gzip), else gzip made
      // here once.
      const accepts = req.headers['accept-encoding'] || '';
      const compressible = extname(file) !== '.png';
      const made = compressible && (/\bbr\b/.test(accepts) && (await readIfThere(file + '.br')) ? 'br'
        : /\bgzip\b/.test(accepts) && (await readIfThere(file + '.gz')) ? 'gzip' : null);
      if (made) {
        body = await readFile(file + (made === 'br' ? '.br' : '.gz'));
        headers['Content-Encoding'] = made;
        headers['Vary'] = 'Accept-Encoding';
      } else if (compressible && /\bgzip\b/.test(accepts)) {
        let z = zipped.get(file);
        if (!z || z.mtime !== info.mtimeMs) {
          z = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          zipped.set(file, z);
        }
        body = z.body;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      answer(200, headers, body);
    } catch {
      answer(404);
    }
  });
  server.root = resolve(dir);
  server.requests = [];
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build-web', port = '8080'] = process.argv.slice(2);
  const server = await startServer(dir, Number(port));
  console.log(`web: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
