#!/usr/bin/env bash
# The window's cost where people run it: in a real X server (Xvfb, no GPU), with the game's own
# defaults. For the title and for stage 4 at rest, and for a bare SDL program that fills and
# shows its whole 1200x800 surface at 60 Hz through shared memory, started in turns: the CPU
# time of the program plus the X server per second of play, and the program's peak resident
# memory (its RSS high-water mark, the start included). The game runs with its art kept from
# an unmeasured first start, as every start after a player's first. Then, where openbox is
# there to make it full screen, the title and stage 4 full screen on a 2560x1440 screen.
#
#   tools/xvfb-figures.sh [--build DIR] [--rounds N] [--seconds S]
#
# DIR holds a Release build with the benchmarks (default build-bench, as tools/run-benchmarks.sh
# makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench rounds=3 seconds=10
while (($#)); do
  case $1 in
  --build) build=$2; shift 2 ;;
  --rounds) rounds=$2; shift 2 ;;
  --seconds) seconds=$2; shift 2 ;;
  *) echo "usage: $0 [--build DIR] [--rounds N] [--seconds S]" >&2; exit 2 ;;
  esac
done
game=$build/app/little-mason bare=$build/bench/bench_bare_full_surface
for exe in "$game" "$bare"; do
  [[ -x $exe ]] || { echo "$0: no $exe (build it: tools/run-benchmarks.sh)" >&2; exit 1; }
done
for tool in Xvfb xprop; do
  command -v $tool >/dev/null || { echo "$0: no $tool (tools/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid= wm_pid=
stop_x() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid= wm_pid=
  return 0
}
trap 'stop_x; rm -rf "$work"' EXIT

# start_x WxH [wm]: an X server of our own on a display picked at random (another one if that
# is taken), with a window manager when asked (full screen is its to do).
start_x() {
  local screen=$1 wm=${2:-}
  for _ in 1 2 3 4 5 6 7 8; do
    display=:$((100 + RANDOM % 800))
    [[ -e /tmp/.X11-unix/X${display#:} ]] && continue
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      xprop -display "$display" -root >/dev/null 2>&1 && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$xvfb_pid" 2>/dev/null && break
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  [[ -n $xvfb_pid ]] || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=$display
  if [[ -n $wm ]]; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
}

# The game's folders, as a player's: the art it keeps goes under this cache.
mkdir -p "$work"/{cache,config,data,tmp}
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  TMPDIR=$work/tmp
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

# first_start ARGS...: a first start draws the art at this screen's size and keeps it; the
# measured starts find it kept.
first_start() {
  "$game" "$@" --scene 4 --seconds 2 >"$work/first.log" 2>&1 ||
    { echo "$0: the game did not run:" >&2; cat "$work/first.log" >&2; exit 1; }
}

start_x 1920x1200
first_start
for ((r = 0; r < rounds; ++r)); do
  measure bare "$bare"
  measure title "$game" --scene 0
  measure stage "$game" --scene 4
done
stop_x
# Full screen on a big screen, for what it costs there (no yardstick of that size).
if command -v openbox >/dev/null; then
  start_x 2560x1440 wm
  first_start --fullscreen
  for ((r = 0; r < rounds; ++r)); do
    measure title_full "$game" --scene 0 --fullscreen
    measure stage_full "$game" --scene 4 --fullscreen
  done
  stop_x
fi

awk -v s="$seconds" -v r="$rounds" '
  { cpu[$1, ++n[$1]] = $2; mem[$1, n[$1]] = $3 }
  function median(a, k, m,   i, j, t, v) {
    for (i = 1; i <= m; ++i) v[i] = a[k, i]
    for (i = 2; i <= m; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    lo = v[1]; hi = v[m]
    return v[int((m + 1) / 2)]
  }
  END {
    b = median(cpu, "bare", n["bare"]); bmem = median(mem, "bare", n["bare"])
    split("title stage title_full stage_full", keys, " ")
    label["title"] = "title"; label["stage"] = "stage 4 at rest"
    label["title_full"] = "title, full screen 2560x1440"
    label["stage_full"] = "stage 4 at rest, full screen 2560x1440"
    limit["title"] = 3; limit["stage"] = 1
    printf "In Xvfb, %d rounds of %d s: CPU of the program and the X server per second of play\n", r, s
    printf "%-40s %7s %13s %7s %7s %12s %10s\n", "", "CPU", "spread", "x bare", "target", "peak memory", "highest"
    printf "%-40s %6.1f%% %13s %7s %7s %9.1f MB\n", "bare program, 1200x800", b, "", "", "", bmem / 1024
    for (i = 1; i <= 4; ++i) {
      k = keys[i]
      if (!n[k]) continue
      c = median(cpu, k, n[k]); clo = lo; chi = hi; m = median(mem, k, n[k]); mhi = hi
      if (k ~ /_full$/)
        printf "%-40s %6.1f%% %5.1f-%5.1f%% %7s %7s %9.1f MB %7.1f MB\n", label[k], c, clo, chi, "", "", m / 1024, mhi / 1024
      else
        printf "%-40s %6.1f%% %5.1f-%5.1f%% %6.2fx %7s %9.1f MB %7.1f MB%s\n", label[k], c, clo, chi, c / b,
          "<= " limit[k] "x", m / 1024, mhi / 1024, (c / b > limit[k] || mhi > 64 * 1024) ? "  over target" : ""
    }
    printf "targets: the title <= 3x, a stage at rest <= 1x the bare program; peak memory <= 64 MB (1200x800)\n"
  }' "$work/figures"
