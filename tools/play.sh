#!/usr/bin/env bash
# Set up, build the game and start it in a window. Arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
game="${LM_BUILD_DIR:-build}/app/little-mason"
# Questions about the game need no build once it is there.
for a in "$@"; do
  if [[ "$a" == "--help" || "$a" == "-h" || "$a" == "--version" ]] && [[ -x "$game" ]]; then
    exec "$game" "$@"
  fi
done
tools/setup.sh --game-only
exec "$game" "$@"
