#!/usr/bin/env bash
# The editor starts without a web engine and loads it with the browser tab, under a virtual
# X server: at its main frame the process has no web engine library mapped; Ctrl+Tab in the
# workspace bar shows the browser tab, and only then is the engine loaded and its web view
# made.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
editor="" xserver=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$work/home/.config/Orvane Labs"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
out="$work/out.txt" err="$work/err.txt"
cp "$bin/../share/zel7/data/database.zeldb7\$" "$work/database.zeldb7"
printf '[config]\ndatabase-path=%s\n' "$work/database.zeldb7" >"$XDG_CONFIG_HOME/Orvane Labs/ZEL7.ini"

fail() {
  echo "FAIL: $*" >&2
  tail -n 40 "$out" >&2 2>/dev/null || true
  tail -n 40 "$err" >&2 2>/dev/null || true
  exit 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xserver=$!
exec 3>&-
deadline=$((SECONDS + 30))
until [ -s "$work/display" ]; do
  [ $SECONDS -lt $deadline ] && kill -0 "$xserver" 2>/dev/null || fail "no X server: $(cat "$work/xvfb.txt")"
  sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"

engine_loaded() { grep -q "libQt6WebEngineCore" "/proc/$editor/maps"; }

"$bin/ZelEditor7" >"$out" 2>"$err" &
editor=$!
deadline=$((SECONDS + 60))
until grep -q "^main frame shown" "$out"; do
  [ $SECONDS -lt $deadline ] && kill -0 "$editor" 2>/dev/null || fail "no main frame"
  sleep 0.05
done
! engine_loaded || fail "the web engine was loaded at start"

frame=""
deadline=$((SECONDS + 30))
until [ -n "$frame" ]; do
  [ $SECONDS -lt $deadline ] || fail "no editor window"
  frame=$(xdotool search --onlyvisible --pid "$editor" --name "^ZelEditor8\$" 2>/dev/null | head -n 1 || true)
done
deadline=$((SECONDS + 30))
until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$frame" ]; do
  [ $SECONDS -lt $deadline ] || fail "the editor did not take the focus"
  xdotool windowfocus --sync "$frame" 2>/dev/null || true
done
# The folder tree has the focus at start; Ctrl+Tab goes to the bar's next tab.
xdotool key ctrl+Tab
deadline=$((SECONDS + 60))
until engine_loaded; do
  [ $SECONDS -lt $deadline ] && kill -0 "$editor" 2>/dev/null || fail "the browser tab did not load the web engine"
  sleep 0.05
done
# The tab's web view starts the engine's own processes.
deadline=$((SECONDS + 60))
until pgrep -P "$editor" -f QtWebEngineProcess >/dev/null; do
  [ $SECONDS -lt $deadline ] && kill -0 "$editor" 2>/dev/null || fail "the browser tab made no web view"
  sleep 0.05
done
echo "PASS"
