#!/usr/bin/env bash
# The editor's first frame on a large and on the smallest screen, under a virtual X server:
# on 1600x1200 the first start's frame leaves a set's window its least size beside the
# docked bars, so the set opens in a window of its own and the caption names it before the
# program; on 780x560 the set opens maximised and the caption shows the program's name and
# the set's own title in brackets.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
editor="" xserver=""
stop() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  wait 2>/dev/null || true
  editor="" xserver=""
}
cleanup() {
  stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

export SDL_AUDIODRIVER=dummy QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
folder="中学生向け問題" set_name="中学校 学校・教室などの単語"
out="$work/out.txt" err="$work/err.txt"

fail() {
  echo "FAIL: $*" >&2
  for w in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null); do
    echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
  done
  tail -n 40 "$out" >&2 2>/dev/null || true
  tail -n 40 "$err" >&2 2>/dev/null || true
  exit 1
}

source "$(dirname "$0")/lib.sh"

# A fresh home each time, so that the frame is placed as on a first start.
fresh_home() {
  rm -rf "$work/home" "$work/run"
  mkdir -p "$work/home/.config/Orvane Labs"
  mkdir -m 700 "$work/run"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
  cp "$bin/../share/zel7/data/database.zeldb7\$" "$work/home/database.zeldb7"
  printf '[config]\ndatabase-path=%s\nlast-section=%s/%s\n' "$work/home/database.zeldb7" "$folder" "$set_name" \
    >"$XDG_CONFIG_HOME/Orvane Labs/ZEL7.ini"
}

# Starts the editor on a screen of that size and opens the study program's last set, which
# the tree shows selected, with 開く (Ctrl+O); sets caption to the frame's caption then.
open_the_set_on() {
  fresh_home
  rm -f "$work/display"
  start_x_server "$work" "$1"
  "$bin/ZelEditor7" >"$out" 2>"$err" &
  editor=$!
  traced "^main frame shown" "$out" || fail "no main frame on $1"
  local frame
  frame=$(titled "$editor" "ZelEditor8") || fail "no editor window on $1"
  press "$frame" ctrl+o
  set_open() { [ "$(xdotool getwindowname "$frame" 2>/dev/null)" != "ZelEditor8" ]; }
  wait_for set_open || fail "the set did not open on $1"
  caption=$(xdotool getwindowname "$frame")
  stop
}

open_the_set_on 1600x1200
case "$caption" in
  "$folder/$set_name ["*"] - ZelEditor8") ;;
  *) fail "on 1600x1200 the set opened maximised: caption \"$caption\"" ;;
esac
open_the_set_on 780x560
case "$caption" in
  "ZelEditor8 - [$set_name ["*"]]") ;;
  *) fail "on 780x560 the maximised set's title is not in the caption: \"$caption\"" ;;
esac
echo "PASS"
