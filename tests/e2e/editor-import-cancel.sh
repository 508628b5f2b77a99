#!/usr/bin/env bash
# A long command-line import is cancelled from its progress window, under a virtual X
# server: ZelEditor7 started with a question-set file of a million lines asks, はい starts
# the import, and Escape pressed in "進捗状況" while the file is read or written stops it.
# The cancel is told under the caption "ZelEditor7" (a file that could not be imported is
# told under "ZelEditor"), and the database holds nothing of the file. The window must take
# the key while the import runs: an import that ends by itself brings up the main frame
# with the new set instead.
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

export SDL_AUDIODRIVER=dummy QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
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

mkdir -p "$work/home/.config/Orvane Labs"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
db="$work/home/database.zeldb7"
cp "$bin/../share/zel7/data/database.zeldb7\$" "$db"
printf '[config]\ndatabase-path=%s\n' "$db" >"$XDG_CONFIG_HOME/Orvane Labs/ZEL7.ini"

# Long enough that the import is still under way when the key comes: a loaded machine only
# makes it longer.
file="$work/large.csv"
printf 'zelcsvfile,100\r\nlarge\r\n\r\na1,q1\r\n' >"$file"
awk 'BEGIN { for (i = 0; i < 1000000; ++i) printf "word%d,question%d\r\n", i, i }' >>"$file"
questions_before=$(sqlite3 "$db" "SELECT count(*) FROM question")

start_x_server "$work"
"$bin/ZelEditor7" "$file" >"$out" 2>"$err" &
editor=$!
ask=$(titled "$editor" "問題集のインポート") || fail "the editor did not ask to import the file"
press "$ask" y
progress=$(titled "$editor" "進捗状況") || fail "the import showed no progress window"
press "$progress" Escape

told_or_done() { window_titled "$editor" "ZelEditor7" >/dev/null || window_titled "$editor" "ZelEditor8" >/dev/null; }
wait_for told_or_done || fail "the import neither ended nor told why"
window_titled "$editor" "ZelEditor7" >/dev/null || fail "Escape in the progress window did not stop the import"
[ "$(sqlite3 "$db" "SELECT count(*) FROM element_info WHERE name='large'")" = 0 ] ||
  fail "the cancelled import left its set behind"
[ "$(sqlite3 "$db" "SELECT count(*) FROM question")" = "$questions_before" ] ||
  fail "the cancelled import left questions behind"
echo "PASS"
