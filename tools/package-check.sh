#!/usr/bin/env bash
# Installs the game's .deb, plays it as a player would and removes it again:
#   tools/package-check.sh DEB
# As root it installs into the machine with dpkg and plays as a fresh user made for the run
# (removed after); otherwise, or when the game is already installed here (that install is
# left alone), it unpacks the package into a throwaway root and plays as the caller. Either
# way the player has a fresh home and working folder, runs the installed game by name, plays
# stage 4 headless and opens the window in Xvfb up to its first frames; afterwards nothing of
# the game may be left but the player's cache.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
deb=$(realpath "$1")
script=tests/stage4/data/play.txt

say() { echo "package-check: $*"; }
fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d /tmp/lm-package-check.XXXXXX)
chmod 755 "$work"
player=""
xvfb=""
installed=0
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  if ((installed)); then dpkg --purge little-mason >/dev/null 2>&1 || true; fi
  [[ -n "$player" ]] && userdel "$player" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mode=root
if [[ $(id -u) -ne 0 ]]; then
  mode=unpacked
elif dpkg-query -W -f='${Status}' little-mason 2>/dev/null | grep -q "install ok installed"; then
  say "little-mason is installed on this machine already; leaving it be and unpacking instead"
  mode=unpacked
fi

mkdir -p "$work"/{home,cwd,tmp,input,out}
cp "$script" "$work/input/play.txt"
printf 'wait 1.5\n' >"$work/input/wait.txt"

if [[ $mode == root ]]; then
  # One install at a time on a machine: several checkouts may run this at once.
  mkdir -p /run/lock
  exec 9>/run/lock/little-mason-package-check.lock
  flock -w 900 9 || fail "another package check holds the lock"
  say "installing $(basename "$deb") with dpkg"
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
  installed=1
  root=""
  player=lm-player-$$
  useradd --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin --user-group \
    "$player" || fail "useradd"
  chown "$player:$player" "$work"/{home,cwd,tmp,out}
  run_as=(setpriv "--reuid=$player" "--regid=$player" --clear-groups)
else
  say "unpacking $(basename "$deb") into a throwaway root"
  root=$work/root
  dpkg-deb -x "$deb" "$root"
  run_as=()
fi
# What the package holds, unpacked for reading whatever the mode.
dpkg-deb -x "$deb" "$work/contents"
bindir=$root/usr/games
# The player's whole environment: a fresh home, the installed game on PATH, no build tree.
player_env=(env -i "HOME=$work/home" "TMPDIR=$work/tmp" "PATH=$bindir:/usr/bin:/bin"
  "LANG=C.UTF-8" SDL_AUDIODRIVER=dummy)
# Runs a command as the player, in the player's working folder.
as_player() { (cd "$work/cwd" && exec "${run_as[@]}" "${player_env[@]}" "$@"); }

say "the menu entry and its icon"
desktop=$root/usr/share/applications/org.example.LittleMason.desktop
[[ -f "$desktop" ]] || fail "no menu entry at $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx "Name=Little Mason" "$desktop" || fail "the menu entry is not named Little Mason"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for want in 48x48/apps/$icon.png 256x256/apps/$icon.png scalable/apps/$icon.svg; do
  [[ -s "$root/usr/share/icons/hicolor/$want" ]] || fail "icon $icon not in hicolor: $want"
done
# The theme looks only in the folders its index names: every one the package fills must be
# there, or the menu shows no icon at that size.
theme=/usr/share/icons/hicolor/index.theme
[[ -f "$theme" ]] || fail "no hicolor theme here ($theme; Debian's hicolor-icon-theme)"
folders=$(sed -n 's/^Directories=//p' "$theme" | tr ',' '\n')
for file in "$root"/usr/share/icons/hicolor/*/apps/"$icon".*; do
  folder=${file#"$root"/usr/share/icons/hicolor/}
  folder=${folder%/*}
  grep -qx "$folder" <<<"$folders" || fail "the hicolor theme has no folder $folder"
done
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x "$bindir/$exec_name" ]] || fail "Exec=$exec_name is not in $bindir"
if grep -rlF "$repo" "$work/contents"; then
  fail "installed files name the build tree"
fi

say "stage 4 headless, played by script"
as_player little-mason --headless --scene 4 --script "$work/input/play.txt" \
  --trace "$work/out/trace.jsonl" >"$work/out/headless.txt" 2>&1 ||
  { cat "$work/out/headless.txt" >&2; fail "the headless run"; }
grep '"type":"scene"' "$work/out/trace.jsonl" | tail -n 1 | grep -q '"index":5' ||
  fail "stage 4 did not end by going on to stage 5"

say "a window in Xvfb up to its first frames"
display=$((100 + RANDOM % 800))
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
  display=$((100 + RANDOM % 800))
done
# The X server is this script's; the player's game connects to it as a desktop's would.
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/out/xvfb.txt" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -S /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
[[ -S /tmp/.X11-unix/X$display ]] || fail "Xvfb did not start"
as_player "DISPLAY=:$display" little-mason --scene 1 \
  --script "$work/input/wait.txt" --screenshot "$work/out/first.png" >"$work/out/window.txt" 2>&1 &
game=$!
# The desktop matches the window to its menu entry (and icon) by the window's class.
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
seen=""
while kill -0 "$game" 2>/dev/null; do
  seen=$(DISPLAY=:$display xwininfo -root -tree 2>/dev/null | grep -F '"Little Mason"' || true)
  [[ -n "$seen" ]] && break
  sleep 0.05
done
wait "$game" || { cat "$work/out/window.txt" >&2; fail "the window run"; }
# The game says what it cannot do (no pictures, no window) on stderr: none of that here.
! grep -h "^little-mason: " "$work/out/window.txt" "$work/out/headless.txt" || fail "the game complained"
[[ -n "$seen" ]] || fail "no window titled Little Mason"
grep -qF "\"$class\")" <<<"$seen" || fail "the window's class is not $class: $seen"
[[ $(head -c 8 "$work/out/first.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "the first frame was not written as a PNG"
(($(stat -c %s "$work/out/first.png") > 20000)) || fail "the first frame is nearly empty"
cp "$work/out/first.png" "${LM_PACKAGE_SHOT:-/dev/null}" 2>/dev/null || true
kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
xvfb=""

if [[ $mode == root ]]; then
  say "removing it with dpkg --purge"
  files=$(dpkg -L little-mason)
  dpkg --purge little-mason >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
  installed=0
  left=""
  while read -r f; do
    # Shared folders (/usr/share/icons/...) stay for the other packages; the game's own go.
    if [[ -f "$f" || -L "$f" ]] || [[ -d "$f" && "$f" == *little-mason* ]]; then left+="$f "; fi
  done <<<"$files"
  [[ -z "$left" ]] || fail "left after removal: $left"
fi

say "what the player is left with"
# ~/.cache is the player's to delete at any time; whatever else is there was written by the
# system's libraries (Mesa's shader cache when SDL presents through OpenGL), named here.
others=$(cd "$work/home" && find . -mindepth 1 -not -path ./.cache -not -path './.cache/*')
[[ -z "$others" ]] || fail "the game left in the player's home: $others"
[[ -d "$work/home/.cache/little-mason/art" ]] || fail "no picture cache in the player's home"
libraries=$(cd "$work/home/.cache" && ls -A | grep -vx little-mason | tr '\n' ' ' || true)
[[ -z "$libraries" ]] || say "also in the player's cache, from the system's libraries: $libraries"
[[ -z "$(ls -A "$work/cwd")" ]] || fail "the game wrote into the working folder: $(ls -A "$work/cwd")"
[[ -z "$(ls -A "$work/tmp")" ]] || fail "the game left temporary files: $(ls -A "$work/tmp")"
say "ok: the package ($mode) played headless and in a window; nothing of it is left but the cache"
