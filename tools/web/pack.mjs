// Puts the web page together from what tools/web.sh built: the page's modules, the game's code
// and content, and the art. Every file whose content may change between builds carries its
// content's digest in its name (crane.3f2a1c0b9d4e.svg, page.<digest>/main.js), so a browser
// or a proxy can keep it for good, and an offline copy can never hold old and new files under
// one name. Only index.html, sw.js, the manifest and the icons keep their names; sw.js carries
// the build's version and the digest of every file, so a new build is a new sw.js.
//   node tools/web/pack.mjs --tree DIR --page DIR --assets DIR --out DIR
// --tree holds app/little-mason-web.{js,wasm}, platform/web/frame-layout.js, pictures/ (the prepared SVGs, placed as under
// assets/) and icons/; --assets is the game's content.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join, relative, sep } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const DIGEST_CHARS = 12;
export const HASHED = /\.[0-9a-f]{12}(?:\.[a-z0-9]+$|\/)/; // a name that carries its digest

const sha256 = (bytes) => createHash('sha256').update(bytes);
const hex = (bytes) => sha256(bytes).digest('hex');
const b64 = (bytes) => sha256(bytes).digest('base64');

function filesBelow(dir) {
  const out = [];
  for (const name of readdirSync(dir).sort()) {
    const full = join(dir, name);
    if (statSync(full).isDirectory()) out.push(...filesBelow(full));
    else out.push(full);
  }
  return out;
}

const posix = (p) => p.split(sep).join('/');

// name.ext -> name.<digest>.ext
function hashedName(path, bytes) {
  const ext = extname(path);
  return path.slice(0, path.length - ext.length) + '.' + hex(bytes).slice(0, DIGEST_CHARS) + ext;
}

// Every string value of a "collection" key anywhere in a scene file.
function collectionsIn(node, found = new Set()) {
  if (Array.isArray(node)) node.forEach((n) => collectionsIn(n, found));
  else if (node && typeof node === 'object')
    for (const [k, v] of Object.entries(node)) {
      if (k === 'collection' && typeof v === 'string') found.add(v);
      else collectionsIn(v, found);
    }
  return found;
}

// The art each scene's sprite collections use, in build order (what the page loads before a
// scene's first frame, and the order it loads the rest in), and each scene's file name.
export function sceneArt(assets) {
  const index = JSON.parse(readFileSync(join(assets, 'scenes/index.json'), 'utf8')).scenes;
  const collections = new Map();
  const artOf = (name) => {
    if (!collections.has(name)) {
      const file = join(assets, 'sprites', name + '.json');
      const sprites = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')).sprites || {} : {};
      collections.set(name, [...new Set(Object.values(sprites).map((s) => s.art).filter(Boolean))]);
    }
    return collections.get(name);
  };
  const scenes = [], names = [];
  for (const key of Object.keys(index).map(Number).sort((a, b) => a - b)) {
    const scene = JSON.parse(readFileSync(join(assets, 'scenes', index[key]), 'utf8'));
    const art = new Set();
    for (const c of [...collectionsIn(scene)].sort()) for (const a of artOf(c)) art.add(a);
    scenes[key] = [...art].sort();
    names[key] = basename(index[key], '.json');
  }
  return { scenes, names };
}

export function pack({ tree, page, assets, out }) {
  mkdirSync(out, { recursive: true });
  for (const name of readdirSync(out)) if (name !== '.build') rmSync(join(out, name), { recursive: true, force: true });

  const files = {}; // url (relative to the page) -> sha256, base64
  const put = (url, bytes) => {
    const full = join(out, url);
    mkdirSync(dirname(full), { recursive: true });
    writeFileSync(full, bytes);
    const address = url.split('/').map(encodeURIComponent).join('/');
    files[address] = b64(bytes);
    return address;
  };
  const putHashed = (url, bytes) => put(hashedName(url, bytes), bytes);

  // The game's code, and its content (every file of the assets but the pictures) in one
  // package that the page unpacks into the game's file system at /assets.
  const parts = [], content = [];
  let size = 0;
  for (const full of filesBelow(assets)) {
    if (full.endsWith('.svg')) continue;
    const bytes = readFileSync(full);
    content.push(['/assets/' + posix(relative(assets, full)), size, size + bytes.length]);
    parts.push(bytes);
    size += bytes.length;
  }
  const code = {
    glue: putHashed('little-mason-web.js', readFileSync(join(tree, 'app/little-mason-web.js'))),
    wasm: putHashed('little-mason-web.wasm', readFileSync(join(tree, 'app/little-mason-web.wasm'))),
    data: putHashed('game-data.data', Buffer.concat(parts)),
    files: content,
  };

  // The art, by the path the game names it with, in one file per scene: each picture goes
  // with the first scene (in build order) that shows it, those no scene names (the overlays'
  // own) in a file of their own. A scene's pictures come in one request, not thirty.
  const artRoot = join(tree, 'pictures');
  const pictures = new Map(filesBelow(artRoot).map((full) => [posix(relative(artRoot, full)), readFileSync(full)]));
  const { names, scenes: sceneLists } = sceneArt(assets);
  const scenes = sceneLists.map((list) => (list || []).filter((p) => pictures.has(p)));
  const groups = new Map(); // file name -> paths
  scenes.forEach((list, i) => {
    for (const p of list) {
      if ([...groups.values()].some((g) => g.includes(p))) continue;
      if (!groups.has(names[i])) groups.set(names[i], []);
      groups.get(names[i]).push(p);
    }
  });
  const grouped = new Set([...groups.values()].flat());
  const rest = [...pictures.keys()].filter((p) => !grouped.has(p));
  if (rest.length) groups.set('overlays', rest);
  const art = {}; // path -> [file number, start, end]
  const artFiles = [];
  for (const [name, paths] of groups) {
    let at = 0;
    for (const p of paths) {
      art[p] = [artFiles.length, at, at + pictures.get(p).length];
      at += pictures.get(p).length;
    }
    artFiles.push(putHashed(`assets/${name}.svgs`, Buffer.concat(paths.map((p) => pictures.get(p)))));
  }

  // The page's modules, in one folder named by their digest, with what this build holds.
  const modules = new Map();
  for (const name of readdirSync(page).sort())
    if (name.endsWith('.js') && name !== 'sw.js') modules.set(name, readFileSync(join(page, name)));
  // The canvas frame's layout, as the build wrote it from platform/web/canvas_frame.h.
  modules.set('frame-layout.js', readFileSync(join(tree, 'platform/web/frame-layout.js')));
  const buildInfo = { code, art, artFiles, scenes };
  modules.set('build.js', Buffer.from(
    '// Written by tools/web/pack.mjs: what this build of the page holds.\n' +
      'export const build = ' + JSON.stringify(buildInfo, null, 1) + ';\n'));
  const folderHash = createHash('sha256');
  for (const [name, bytes] of modules) folderHash.update(name + '\0').update(bytes);
  const folder = 'page.' + folderHash.digest('hex').slice(0, DIGEST_CHARS);
  for (const [name, bytes] of modules) put(folder + '/' + name, bytes);

  // The page itself: its script from that folder, every module asked for at once (no waiting
  // on each import in turn on a slow link).
  let html = readFileSync(join(page, 'index.html'), 'utf8');
  const preload = [...modules.keys()].filter((n) => n !== 'main.js')
    .map((n) => `<link rel="modulepreload" href="${folder}/${n}">`)
    .concat([code.wasm, code.data].map((u) => `<link rel="preload" href="${u}" as="fetch" crossorigin>`),
      `<link rel="preload" href="${code.glue}" as="script">`).join('\n');
  if (!html.includes('src="main.js"')) throw new Error('index.html: no <script src="main.js">');
  html = html.replace('src="main.js"', `src="${folder}/main.js"`).replace('</head>', preload + '\n</head>');
  put('index.html', Buffer.from(html));

  // What keeps its name: what browsers ask for by name (the manifest and its icons).
  put('manifest.webmanifest', readFileSync(join(page, 'manifest.webmanifest')));
  put('icon.svg', readFileSync(join(page, 'icon.svg')));
  for (const name of readdirSync(join(tree, 'icons')).sort())
    put(name, readFileSync(join(tree, 'icons', name)));

  // The offline copy's worker: this build's version and every file with its digest. The page
  // itself is kept as "./" (the address it is opened by).
  const copy = Object.fromEntries(Object.entries(files).map(([url, d]) => [url === 'index.html' ? './' : url, d]));
  const version = hex(Buffer.from(JSON.stringify(Object.entries(copy).sort()))).slice(0, DIGEST_CHARS);
  const sw = readFileSync(join(page, 'sw.js'), 'utf8');
  if (!sw.includes('self.BUILD = null;')) throw new Error('sw.js: no "self.BUILD = null;" to fill in');
  writeFileSync(join(out, 'sw.js'),
    sw.replace('self.BUILD = null;', 'self.BUILD = ' + JSON.stringify({ version, files: copy }) + ';'));
  // Compressed beside each file, for hosts that send such copies as they are (nginx's
  // gzip_static and brotli_static, tools/web/serve.mjs): nothing to compress per request.
  for (const url of Object.keys(files)) {
    const full = join(out, decodeURIComponent(url));
    if (full.endsWith('.png')) continue;
    const bytes = readFileSync(full);
    writeFileSync(full + '.gz', gzipSync(bytes, { level: 9 }));
    writeFileSync(full + '.br', brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
  return { version, files: copy, folder, art, artFiles, code };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  for (const k of ['tree', 'page', 'assets', 'out'])
    if (!args[k]) throw new Error('usage: pack.mjs --tree DIR --page DIR --assets DIR --out DIR');
  const { version, files } = pack(args);
  console.log(`pack: ${Object.keys(files).length} files, version ${version} in ${basename(args.out)}/`);
}
