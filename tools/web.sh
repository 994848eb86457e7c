#!/usr/bin/env bash
# Builds the game as a web page into build-web/ and serves it on 127.0.0.1 for a person to
# open in a browser (on this machine; a phone needs the folder served from elsewhere).
#   tools/web.sh               build, then serve at http://127.0.0.1:8080/ (PORT=... to change)
#   tools/web.sh --build-only  build and return
# Needs Debian's emscripten, nodejs, python3-fonttools and librsvg2-bin (tools/setup.sh
# installs them). The long output goes to build-web/.build/web.log.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
case "${1:-}" in
  --build-only) serve=0 ;;
  "") ;;
  *) echo "usage: tools/web.sh [--build-only]" >&2; exit 2 ;;
esac

out=build-web
tree=$out/.build # emscripten's build tree; hidden files are never served
mkdir -p "$tree"
log=$tree/web.log
: >"$log"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Emscripten keeps its built system libraries in a cache; a user who cannot write the
# system's copy gets one of their own.
if [[ -z "${EM_CACHE:-}" && -d /usr/share/emscripten/cache && ! -w /usr/share/emscripten/cache ]]; then
  export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/little-mason-emscripten
fi

step() {
  local name=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "web: $name failed; the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}

for tool in emcmake node rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing (run tools/setup.sh)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import fontTools' 2>/dev/null ||
  { echo "web: python3-fonttools is missing (run tools/setup.sh)" >&2; exit 1; }

echo "web: building the game with emscripten"
step "configuring" emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release
step "building" cmake --build "$tree" -j "${LM_JOBS:-$(nproc)}" --target little-mason-web

echo "web: putting the page together in $out/"
find "$out" -mindepth 1 -maxdepth 1 ! -name .build -exec rm -rf {} +
cp platform/web/page/index.html platform/web/page/game.js platform/web/page/sw.js \
  platform/web/page/manifest.webmanifest platform/web/page/icon.svg "$out/"
cp "$tree/app/little-mason-web.js" "$tree/app/little-mason-web.wasm" "$out/"
step "drawing the icons" rsvg-convert -w 192 -h 192 platform/web/page/icon.svg -o "$out/icon-192.png"
step "drawing the icons" rsvg-convert -w 512 -h 512 platform/web/page/icon.svg -o "$out/icon-512.png"

# The game reads its content (scenes, sprites, sounds) from one package in its file system;
# the pictures stay SVG files that the browser draws, with their words turned into shapes.
staged=$tree/assets
rm -rf "$staged"
cp -r assets "$staged"
step "packing the content" /usr/bin/python3 /usr/share/emscripten/tools/file_packager.py \
  "$out/game-data.data" --preload "$staged@/assets" --exclude '*.svg' --js-output="$out/game-data.js"
mkdir -p "$out/assets"
(cd "$staged" && find . -name '*.svg' -exec cp --parents {} ../../assets/ \;)
step "readying the art" /usr/bin/python3 tools/web/prepare_art.py "$out/assets"

# Every file of the page, for the offline copy and the art loaded before the first frame.
(
  cd "$out"
  files=$(find . -type f ! -path './.build/*' ! -name build-info.js | sed 's|^\./||' | LC_ALL=C sort)
  version=$(echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)
  {
    echo "// Written by tools/web.sh: this build's files, for the offline copy."
    echo "self.LM_BUILD = {"
    echo "  version: '$version',"
    echo "  files: ["
    echo "$files" | sed "s|.*|    '&',|"
    echo "    'build-info.js',"
    echo "  ],"
    echo "};"
  } >build-info.js
)

total=$(find "$out" -type f ! -path "$out/.build/*" -print0 | xargs -0 cat | wc -c)
zipped=$(find "$out" -type f ! -path "$out/.build/*" ! -name '*.png' -print0 | xargs -0 -n1 sh -c 'gzip -9c "$0" | wc -c' |
  awk '{s+=$1} END {print s}')
pngs=$(find "$out" -maxdepth 1 -name '*.png' -print0 | xargs -0 cat | wc -c)
echo "web: ready in $out/: $((total / 1024)) KiB, $(((zipped + pngs) / 1024)) KiB compressed"

if ((serve)); then
  exec node tools/web/serve.mjs "$out" "${PORT:-8080}"
fi
