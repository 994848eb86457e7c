#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs them: the window in a real X server
# (Xvfb: CPU with the X server and peak memory, title and a stage at rest, against a bare SDL
# program; tools/xvfb-figures.sh), tween updates (ours against tweeny, one eased value and a
# two-axis move), one engine frame of 1,000 objects, the window's painter, its kept pictures (a
# load checked whole, a trim of a folder of 100,000 files), and the game itself
# on SDL's dummy driver (window frames of every scripted scene against a bare SDL loop,
# start-up against a bare SDL program, with the art kept from an earlier run and without, the
# whole game headless against real time). Ends with two tables, Xvfb's and every other figure
# and ratio; each pair in them was measured side by side in the same run.
# Then the web page's figures beside their targets (tools/web-test/bench.mjs), in headless
# chromium, when emscripten and chromium are there.
# Arguments go to bench_window (e.g. --rounds 5 --starts 15).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j "${LM_JOBS:-6}" --target bench_tween bench_frame bench_paint bench_window \
  bench_bare_full_surface bench_store little-mason

bench="$build_dir/bench"
echo "== the window in a real X server (Xvfb)"
if command -v Xvfb >/dev/null; then
  tools/xvfb-figures.sh --build "$build_dir" | tee "$out/xvfb.txt"
else
  echo "no Xvfb here (tools/setup.sh installs it): no figures" | tee "$out/xvfb.txt"
fi
echo
echo "== tween update: ours against tweeny (5 repetitions)"
"$bench/bench_tween" --benchmark_color=false --benchmark_repetitions=5 | tee "$out/tween.txt"
echo
echo "== one engine frame (5 repetitions)"
"$bench/bench_frame" --benchmark_color=false --benchmark_repetitions=5 | tee "$out/frame.txt"
echo
echo "== the window's painter, pixels a second (5 repetitions)"
"$bench/bench_paint" --benchmark_color=false --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
echo
echo "== the kept pictures: a load checked whole, a trim of a big folder (off the main thread)"
"$bench/bench_store" --benchmark_color=false
echo
echo "== the game: window frames, start-up, headless"
"$bench/bench_window" "$@" | tee "$out/window.txt" | grep -v '^row|'

# Median, min and max of ns_per_tween over the repetitions of one benchmark.
tween_stats() {
  grep -E "^tween_update/$1/$2 " "$out/tween.txt" | sed -E 's/.*ns_per_tween=([0-9.]+).*/\1/' |
    sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}

{
  echo "figure|ours|yardstick|ratio|spread"
  for case in 1_axis 2_axes; do
    for n in 10000 100000; do
      read -r om omin omax < <(tween_stats "$case/ours" "$n")
      read -r tm tmin tmax < <(tween_stats "$case/tweeny" "$n")
      awk -v c="${case/_/ }" -v n="$n" -v om="$om" -v omin="$omin" -v omax="$omax" \
        -v tm="$tm" -v tmin="$tmin" -v tmax="$tmax" 'BEGIN {
        printf "tween update, %s, %d tweens (tweeny / ours)|%.2f ns|%.2f ns tweeny|%.2f|%.2f-%.2f\n",
          c, n, om, tm, tm / om, tmin / omax, tmax / omin }'
    done
  done
  unit=$(grep -m1 -E '^engine_frame/' "$out/frame.txt" | awk '{ print $3 }')
  grep -E '^engine_frame/[^ ]+ ' "$out/frame.txt" | grep -vE '_(mean|median|stddev|cv) ' |
    awk '{ print $2 }' | sort -g | awk -v u="$unit" '{ v[NR] = $1 } END {
      printf "engine frame, 1,000 objects|%.1f %s|||%.1f-%.1f %s\n", v[int((NR + 1) / 2)], u, v[1], v[NR], u }'
  grep '^row|' "$out/window.txt" | cut -d'|' -f2-
} >"$out/table.txt"

echo
echo "== summary: the window in a real X server"
cat "$out/xvfb.txt"
echo
echo "== summary: everything else, the window on SDL's dummy driver (ratios: ours against the"
echo "   yardstick, below 1 is faster; the tween rows are tweeny's time over ours, and the"
echo "   headless row is game time over wall time)"
column -t -s '|' "$out/table.txt"

# The same game in the web page, in headless chromium, when the machine can build it.
if command -v emcmake >/dev/null && command -v chromium >/dev/null; then
  echo
  echo "== the web page on a phone and a tablet (headless chromium with touch, slowed CPU and link;"
  echo "   its last row compares with the window's stage 4 rows above)"
  tools/web.sh --build-only >/dev/null
  [[ -d tools/web-test/node_modules/playwright-core ]] ||
    npm ci --prefix tools/web-test --no-audit --no-fund --loglevel=error >/dev/null
  node tools/web-test/bench.mjs
fi
