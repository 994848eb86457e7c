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
# Built for size: on a phone's link the download is most of the wait for the first frame, and
# the game's own code is a small part of a frame (the drawing is the browser's).
step "configuring" emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
step "building" cmake --build "$tree" -j "${LM_JOBS:-$(nproc)}" --target little-mason-web

echo "web: putting the page together in $out/"
# The pictures stay SVG files that the browser draws, with their words turned into shapes.
rm -rf "$tree/pictures" "$tree/icons"
mkdir -p "$tree/pictures" "$tree/icons"
(cd assets && find . -name '*.svg' -exec cp --parents {} "../$tree/pictures/" \;)
step "readying the art" /usr/bin/python3 tools/web/prepare_art.py "$tree/pictures"
for icon in icon icon-maskable; do
  for size in 192 512; do
    step "drawing the icons" rsvg-convert -w $size -h $size "platform/web/page/$icon.svg" \
      -o "$tree/icons/$icon-$size.png"
  done
done
step "packing the page" node tools/web/pack.mjs --tree "$tree" --page platform/web/page --assets assets --out "$out"

files() { find "$out" -type f ! -path "$out/.build/*" "$@" -print0 | xargs -0 cat | wc -c; }
total=$(files ! -name '*.br' ! -name '*.gz')
packed=$(($(files -name '*.br') + $(files -name '*.png')))
echo "web: ready in $out/: $((total / 1024)) KiB, $((packed / 1024)) KiB compressed"

if ((serve)); then
  exec node tools/web/serve.mjs "$out" "${PORT:-8080}"
fi
