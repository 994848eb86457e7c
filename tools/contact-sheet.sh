#!/usr/bin/env bash
# One picture of the whole game: every scene that has a play script (the title's, and each
# tests/stageN/data/play.txt) played through it, a row per scene, four moments a row.
#   tools/contact-sheet.sh [OUT.png]     (default: contact-sheet.png)
# LM_GAME names a built game to use instead of building one.
set -euo pipefail
out=${1:-contact-sheet.png}
[[ "$out" == /* ]] || out="$PWD/$out"
cd "$(dirname "$0")/.."

game=${LM_GAME:-}
if [[ -z "$game" ]]; then
  tools/setup.sh --game-only
  game="${LM_BUILD_DIR:-build}/app/little-mason"
fi

rows=()
[[ -f tests/chain/data/title_to_stage1.txt ]] && rows+=(--sheet-row 0=tests/chain/data/title_to_stage1.txt)
for n in 1 2 3 4 5 6 7 8 9 10; do
  script="tests/stage$n/data/play.txt"
  [[ -f "$script" ]] && rows+=(--sheet-row "$n=$script")
done
if ((${#rows[@]} == 0)); then
  echo "contact-sheet: no play scripts found" >&2
  exit 1
fi

# Drawn off screen, silently.
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy \
  exec "$game" --contact-sheet "$out" "${rows[@]}"
