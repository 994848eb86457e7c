#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing (never upgrading what is there) and builds.
#   tools/setup.sh              build everything (game, tests, benchmarks)
#   tools/setup.sh --game-only  build only the game
# LM_BUILD_DIR names the build folder (build/), LM_BUILD_TYPE its type (RelWithDebInfo), and
# LM_CONFIGURE_ARGS adds CMake options when it is configured (tools/package.sh uses them).
# One line per step; the long output of apt and the compiler goes to build/setup.log and is
# shown only when a step fails. Used by tools/play.sh and tools/test.sh; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

target=()
what="everything"
if [[ "${1:-}" == "--game-only" ]]; then
  target=(--target little-mason)
  what="the game"
fi

build_dir=${LM_BUILD_DIR:-build}
mkdir -p "$build_dir"
log="$build_dir/setup.log"
: >"$log"

# Runs a step quietly; on failure shows the end of its output and stops.
step() {
  local name=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: $name failed; the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < tools/debian-packages.txt

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: these Debian packages are missing; install them with:" >&2
    echo "  sudo apt-get install -y --no-upgrade ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  step "apt-get update" apt-get update -qq
  step "installing packages" apt-get install -y -qq --no-upgrade --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages are there"
fi

echo "setup: configuring $build_dir"
read -r -a configure_args <<<"${LM_CONFIGURE_ARGS:-}"
step "configuring" cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${LM_BUILD_TYPE:-RelWithDebInfo}" \
  "${configure_args[@]}"
echo "setup: building $what"
step "building" cmake --build "$build_dir" -j "$(nproc)" "${target[@]}"
echo "setup: ready"
