#!/usr/bin/env bash
# The window's cost where people run it: in a real X server (Xvfb, no GPU), with the game's own
# defaults. For the title and for stage 4 at rest, and for a bare SDL program that fills and
# shows its whole 1200x800 surface at 60 Hz through shared memory, started in turns: the CPU
# time of the program plus the X server per second of play, and the program's peak resident
# memory (its RSS high-water mark, the start included). The game runs with its art kept from
# an unmeasured first start, as every start after a player's first.
#
#   tools/xvfb-figures.sh [--build DIR] [--rounds N] [--seconds S] [--rows]
#
# DIR holds a Release build with the benchmarks (default build-bench, as tools/run-benchmarks.sh
# makes it). --rows prints `row|...` lines for tools/run-benchmarks.sh instead of the table.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench rounds=3 seconds=10 rows=false
while (($#)); do
  case $1 in
  --build) build=$2; shift 2 ;;
  --rounds) rounds=$2; shift 2 ;;
  --seconds) seconds=$2; shift 2 ;;
  --rows) rows=true; shift ;;
  *) echo "usage: $0 [--build DIR] [--rounds N] [--seconds S] [--rows]" >&2; exit 2 ;;
  esac
done
game=$build/app/little-mason bare=$build/bench/bench_bare_full_surface
for exe in "$game" "$bare"; do
  [[ -x $exe ]] || { echo "$0: no $exe (build it: tools/run-benchmarks.sh)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "$0: no Xvfb (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, at random, another one if that is taken.
for _ in 1 2 3 4 5 6 7 8; do
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[[ -n $xvfb_pid ]] || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# The game's folders, as a player's: the art it keeps goes under this cache.
mkdir -p "$work"/{cache,config,data,tmp}
export DISPLAY=$display XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
unset SDL_VIDEODRIVER SDL_FRAMEBUFFER_ACCELERATION SDL_RENDER_DRIVER
# No sound device in a test machine: the game says so and plays silently, as it would anyway.
export SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME COMMAND...: starts it, lets it settle, then appends "NAME cpu% peak_kB" to
# $work/figures, cpu% being the program's and the X server's CPU time per second of play.
measure() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  local pid=$! g0 x0 t0 g1 x1 t1 hwm
  sleep 3 # the start, and the stage's parts flying in
  kill -0 "$pid" 2>/dev/null || { echo "$0: $name ended early:" >&2; cat "$work/$name.log" >&2; exit 1; }
  g0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s.%N)
  sleep "$seconds"
  g1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s.%N)
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" \
    -v hz="$ticks" -v m="$hwm" 'BEGIN { printf "%s %.3f %d\n", n, 100 * (g + x) / hz / (t1 - t0), m }' \
    >>"$work/figures"
}

# A first start draws the art and keeps it; the measured starts find it kept.
"$game" --scene 4 --seconds 2 >"$work/first.log" 2>&1 ||
  { echo "$0: the game did not run:" >&2; cat "$work/first.log" >&2; exit 1; }
for ((r = 0; r < rounds; ++r)); do
  measure bare "$bare"
  measure title "$game" --scene 0
  measure stage "$game" --scene 4
done

awk -v rows="$rows" -v s="$seconds" -v r="$rounds" '
  { cpu[$1, ++n[$1]] = $2; mem[$1, n[$1]] = $3 }
  function median(a, k, m,   i, j, t, v) {
    for (i = 1; i <= m; ++i) v[i] = a[k, i]
    for (i = 2; i <= m; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    lo = v[1]; hi = v[m]
    return v[int((m + 1) / 2)]
  }
  END {
    b = median(cpu, "bare", n["bare"]); bmem = median(mem, "bare", n["bare"])
    split("title stage", keys, " ")
    label["title"] = "title"; label["stage"] = "stage 4 at rest"
    limit["title"] = 3; limit["stage"] = 1
    if (rows != "true") {
      printf "In Xvfb, %d rounds of %d s: CPU of the program and the X server per second of play\n", r, s
      printf "%-16s %7s %12s %8s %7s %12s %10s\n", "", "CPU", "spread", "x bare", "target", "peak memory", "highest"
      printf "%-16s %6.1f%% %12s %8s %7s %9.1f MB\n", "bare program", b, "", "", "", bmem / 1024
    }
    for (i = 1; i <= 2; ++i) {
      k = keys[i]
      c = median(cpu, k, n[k]); clo = lo; chi = hi; m = median(mem, k, n[k]); mhi = hi
      if (rows == "true") {
        printf "row|Xvfb %s, CPU with the X server per second (/ bare program)|%.1f%%|%.1f%% bare|%.2f|%.2f-%.2f\n", label[k], c, b, c / b, clo / b, chi / b
        printf "row|Xvfb %s, peak memory (target 64 MB)|%.1f MB|||%.1f MB highest\n", label[k], m / 1024, mhi / 1024
      } else {
        printf "%-16s %6.1f%% %5.1f-%5.1f%% %7.2fx %7s %9.1f MB %7.1f MB%s\n", label[k], c, clo, chi, c / b,
          "<= " limit[k] "x", m / 1024, mhi / 1024, (c / b > limit[k] || mhi > 64 * 1024) ? "  over target" : ""
      }
    }
    if (rows != "true") printf "targets: peak memory <= 64 MB\n"
  }' "$work/figures"
