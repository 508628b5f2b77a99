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

source "$(dirname "$0")/lib.sh"
start_x_server "$work"

engine_loaded() { grep -q "libQt6WebEngineCore" "/proc/$editor/maps"; }
web_view_made() { pgrep -P "$editor" -f QtWebEngineProcess >/dev/null; }

"$bin/ZelEditor7" >"$out" 2>"$err" &
editor=$!
traced "^main frame shown" "$out" || fail "no main frame"
! engine_loaded || fail "the web engine was loaded at start"
frame=$(titled "$editor" "ZelEditor8") || fail "no editor window"
# The folder tree has the focus at start; Ctrl+Tab goes to the bar's next tab.
press "$frame" ctrl+Tab
wait_for engine_loaded || fail "the browser tab did not load the web engine"
# The tab's web view starts the engine's own processes.
wait_for web_view_made || fail "the browser tab made no web view"
echo "PASS"
