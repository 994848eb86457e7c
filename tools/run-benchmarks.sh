#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them: tween updates (ours against
# tweeny), one engine frame of 1,000 objects, and stage 4 in the SDL window (frame time against
# a bare SDL loop, and start-up to the first presented frame). Ends with a short summary.
# Arguments go to bench_window (e.g. --frames 1200 --starts 9).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target bench_tween bench_frame bench_window

bench="$build_dir/bench"
echo "== tween update: ours against tweeny"
"$bench/bench_tween" --benchmark_color=false | tee "$out/tween.txt"
echo
echo "== one engine frame"
"$bench/bench_frame" --benchmark_color=false | tee "$out/frame.txt"
echo
echo "== stage 4 in the SDL window"
"$bench/bench_window" "$@" | tee "$out/window.txt"

# The n-th number (1-based) on the first line that matches the pattern.
figure() { grep -m1 -E "$2" "$out/$1" | grep -oE '[0-9]+(\.[0-9]+)?' | sed -n "${3}p"; }
ns_per_tween() { grep -m1 "^tween_update/$1/$2 " "$out/tween.txt" | sed -E 's/.*ns_per_tween=([0-9.]+).*/\1/'; }

echo
echo "== summary"
for n in 10000 100000; do
  ours=$(ns_per_tween ours "$n")
  theirs=$(ns_per_tween tweeny "$n")
  awk -v n="$n" -v o="$ours" -v t="$theirs" 'BEGIN {
    printf "tween update, %6d tweens: ours %6.1f ns, tweeny %6.1f ns per tween (%s, %.2fx)\n",
      n, o, t, (o < t ? "ours faster" : "OURS SLOWER"), t / o }'
done
frame_line=$(grep -m1 '^engine_frame/' "$out/frame.txt")
echo "engine frame, 1,000 objects: $(awk '{print $2, $3}' <<<"$frame_line") per frame"
echo "window 1920x1280, software:  stage 4 $(figure window.txt 'stage 4 running' 2) ms," \
  "bare SDL $(figure window.txt 'bare SDL' 1) ms per frame, ratio $(figure window.txt '^  ratio' 2)"
echo "start-up to first present:   median $(figure window.txt '^start-up' 2) ms"
