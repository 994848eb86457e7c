#!/usr/bin/env bash
# Set up, build and start Little Mason in a window. Arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
exec "${LM_BUILD_DIR:-build}/app/little-mason" "$@"
