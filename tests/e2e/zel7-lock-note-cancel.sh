#!/usr/bin/env bash
# A learner's write that waits for another program's lock is given up from its note, under
# a virtual X server: on the first run, the sample set is deleted in "問題集の選択" while the
# sqlite3 shell holds a write lock on the database, and "データベースの使用待ち" comes up.
# A real click on its 中止, and later Escape, must reach the note while the write waits (not
# once the patience has run out): the program tells at once that another program uses the
# database, and the set is still there. The offscreen window tests press the button
# directly and so never cross the X connection that carries a real click.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
zel="" holder="" xserver=""
cleanup() {
  [ -n "$zel" ] && kill "$zel" 2>/dev/null || true
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$work/home"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR QT_QPA_PLATFORM
out="$work/out.txt" err="$work/err.txt"

fail() {
  echo "FAIL: $*" >&2
  for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
    echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
  done
  tail -n 40 "$out" "$err" >&2 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/lib.sh"
start_x_server "$work"

"$bin/Zel7" >"$out" 2>"$err" &
zel=$!
answer() {
  press "$1" Return
  gone "$zel" "$1" || fail "window $1 did not close"
}
box=$(dialog "$zel") || fail "no message about the old files"
answer "$box"
welcome=$(titled "$zel" "Zelvo") || fail "no welcome"
answer "$welcome"
chooser=$(titled "$zel" "利用者の設定") || fail "no learner dialog"
type_into "$chooser" "Ann"
xdotool key Return
gone "$zel" "$chooser" || fail "the learner dialog did not take the name"
sets=$(titled "$zel" "問題集の選択") || fail "no set chooser on the first run"

# Another program's write under way: readers still read, writers wait for its commit.
db="$work/home/Documents/Zelvo/database.zeldb7"
set_count() { sqlite3 "$db" "SELECT count(*) FROM element_info WHERE name='中学校 学校・教室などの単語'"; }
[ "$(set_count)" = 1 ] || fail "the sample set is missing"
mkfifo "$work/hold"
sqlite3 "$db" <"$work/hold" >"$work/holder.txt" 2>&1 &
holder=$!
exec 4>"$work/hold"
echo "BEGIN IMMEDIATE; UPDATE version SET version = version; SELECT 'held';" >&4
held() { grep -q '^held$' "$work/holder.txt"; }
wait_for held || fail "the sqlite3 shell took no lock: $(cat "$work/holder.txt")"

# Deletes the selected set, confirmed, and prints the note the write waits behind.
delete_set() {
  press "$sets" alt+d
  local ask
  ask=$(titled "$zel" "ZEL7") || fail "the delete was not asked about"
  press "$ask" y
  gone "$zel" "$ask" || fail "the question did not close"
  titled "$zel" "データベースの使用待ち" || fail "the write showed no note while the database was held"
}
# The note ends the write and the program tells it within a few seconds, long before the
# patience runs out; the message is closed and the set is still stored.
told_in_use() {
  local deadline=$((SECONDS + 20)) told
  until told=$(window_titled "$zel" "ZEL7"); do
    [ $SECONDS -lt $deadline ] || fail "$1 on the note did not give the write up"
    sleep 0.05
  done
  answer "$told"
  [ "$(set_count)" = 1 ] || fail "the set was deleted although the write was given up"
}

note=$(delete_set)
xdotool windowactivate --sync "$note" 2>/dev/null || focus "$note"
eval "$(xdotool getwindowgeometry --shell "$note")"
# 中止 sits alone at the note's lower right corner.
xdotool mousemove --window "$note" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
told_in_use "a click on 中止"

note=$(delete_set)
press "$note" Escape
told_in_use "Escape"

echo "COMMIT;" >&4
exec 4>&-
echo "PASS"
