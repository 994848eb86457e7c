#!/usr/bin/env bash
# Builds the Debian package of the game and checks it.
#   tools/package.sh            a game-only build in build-package/, then its .deb
#   tools/package.sh DIR        the .deb of the build in DIR (tools/test.sh passes build/)
# Prints the .deb's path last. The package is checked with lintian (no errors), and its menu
# entry and software-centre entry with desktop-file-validate and appstreamcli.
# tools/package-check.sh installs it, plays it and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-package}
if [[ $# -eq 0 ]]; then
  # Only what the package holds: no tests or benchmarks to build.
  LM_BUILD_DIR=$build_dir LM_CONFIGURE_ARGS="-DLM_BUILD_TESTS=OFF -DLM_BUILD_BENCH=OFF" \
    tools/setup.sh --game-only >&2
elif [[ ! -f "$build_dir/CPackConfig.cmake" ]]; then
  echo "package: $build_dir is not a configured build (tools/setup.sh makes one)" >&2
  exit 2
fi
log=$build_dir/package.log
: >"$log"

fail() {
  echo "package: $1; the last lines of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}

echo "package: building the .deb" >&2
rm -rf "$build_dir/package"
# Everything the install takes (the menu entry's icons and manual page too), then CPack
# installs it into a folder of its own and packs that.
cmake --build "$build_dir" -j "$(nproc)" >>"$log" 2>&1 || fail "building"
(cd "$build_dir" && cpack --config CPackConfig.cmake) >>"$log" 2>&1 || fail "cpack failed"
debs=("$build_dir"/package/little-mason_*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || fail "cpack made no .deb"

echo "package: checking it" >&2
# Errors fail; warnings and notes are printed for whoever packages next.
lintian --fail-on error "$deb" >>"$log" 2>&1 ||
  fail "lintian found errors"
grep -E '^[EW]: ' "$log" >&2 || true

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
for desktop in "$tree"/usr/share/applications/*.desktop; do
  desktop-file-validate "$desktop" >>"$log" 2>&1 || fail "desktop-file-validate: $desktop"
done
# --no-net: a build machine may have no network; the entry names no address to check.
appstreamcli validate-tree --no-net "$tree" >>"$log" 2>&1 || fail "appstreamcli validate-tree"

echo "package: $(du -k "$deb" | cut -f1) KiB, depends on: $(dpkg-deb -f "$deb" Depends)" >&2
echo "$deb"
