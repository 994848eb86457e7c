#!/usr/bin/env bash
# Fuzzes every reader of outside input (libFuzzer, clang, with ASan and UBSan):
#   tools/fuzz.sh [seconds per target]        (default 60) — a longer hunt; inputs that reach new
#                                              code gather in build-fuzz/corpus/<target>/
#   tools/fuzz.sh --regression                 a short fixed number of inputs per target over a
#                                              copy of the corpus (tools/test.sh runs this)
# A crash leaves its input in build-fuzz/crash-*: once it is fixed, keep that input in
# fuzz/corpus/<target>/ so that every regression run tries it again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLM_FUZZ=ON \
  -DLM_BUILD_TESTS=OFF -DLM_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target \
  fuzz_script fuzz_scene fuzz_sprites fuzz_cues fuzz_bursts fuzz_settings fuzz_prefs fuzz_run \
  fuzz_raster

# target, inputs in a regression run, seed folders from the real game
targets=(
  "script 100000 tests/chain/data tests/stage1/data tests/stage2/data tests/stage3/data tests/stage4/data tests/stage5/data tests/stage6/data tests/stage7/data tests/stage8/data tests/stage9/data tests/stage10/data"
  "scene 20000 assets/scenes"
  "sprites 50000 assets/sprites"
  "cues 20000 assets/sounds"
  "bursts 50000 assets/particles"
  "settings 100000"
  "prefs 100000"
  "run 2000 assets/scenes"
  "raster 20000"
)

regression=false
seconds=60
case "${1:-}" in
  --regression) regression=true ;;
  "") ;;
  *) seconds=$1 ;;
esac

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd build-fuzz
for entry in "${targets[@]}"; do
  read -r name runs seeds <<<"$entry"
  corpus=$root/fuzz/corpus/$name
  mkdir -p "$corpus"
  seed_dirs=()
  for s in $seeds; do seed_dirs+=("$root/$s"); done
  if $regression; then
    # New inputs go to a scratch folder; the committed corpus is only read.
    mkdir -p "$work/$name"
    args=("$work/$name" "$corpus" "${seed_dirs[@]}" -runs="$runs" -seed=1)
  else
    mkdir -p "$root/build-fuzz/corpus/$name"
    args=("$root/build-fuzz/corpus/$name" "$corpus" "${seed_dirs[@]}" -max_total_time="$seconds")
  fi
  if ! fuzz/fuzz_"$name" "${args[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    >"$work/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$work/$name.log" | head -20
    exit 1
  fi
  echo "fuzz: $name $(grep -E '^Done' "$work/$name.log" | tail -1)"
done
