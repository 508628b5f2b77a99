#!/usr/bin/env bash
# The editor's open and save of a set that wait for another program's lock are given up
# from their progress window, under a virtual X server: while the sqlite3 shell holds the
# database, "開く" of the sample set and then "上書き保存" of an edit bring up "進捗状況",
# and a real click on its 中止, or Escape, must reach the window while the work waits (not
# once the patience has run out). The open ends cancelled; the save ends with the edit kept
# in the editor and nothing of it stored.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
editor="" holder="" xserver=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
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
  tail -n 40 "$out" "$err" >&2 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/home/.config/Orvane Labs"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
db="$work/home/database.zeldb7"
cp "$bin/../share/zel7/data/database.zeldb7\$" "$db"
# The tree shows this set chosen, for "開く" (Ctrl+O) to open.
printf '[config]\ndatabase-path=%s\nlast-section=%s\n' "$db" "中学生向け問題/中学校 学校・教室などの単語" \
  >"$XDG_CONFIG_HOME/Orvane Labs/ZEL7.ini"

# Another program holds the database from the first "BEGIN ..." sent to the shell until
# its COMMIT.
mkfifo "$work/hold"
sqlite3 "$db" <"$work/hold" >"$work/holder.txt" 2>&1 &
holder=$!
exec 4>"$work/hold"
hold() {
  local mark=$2
  echo "BEGIN $1; UPDATE version SET version = version; SELECT '$mark';" >&4
  held() { grep -q "^$mark\$" "$work/holder.txt"; }
  wait_for held || fail "the sqlite3 shell took no lock: $(cat "$work/holder.txt")"
}
release() { echo "COMMIT;" >&4; }

start_x_server "$work"
"$bin/ZelEditor7" >"$out" 2>"$err" &
editor=$!
frame=$(titled "$editor" "ZelEditor8") || fail "no editor window"

# The progress window gives the work up within a few seconds, long before the patience
# runs out.
given_up_by() {
  local how=$1 progress
  progress=$(titled "$editor" "進捗状況") || fail "the waiting work showed no progress window"
  if [ "$how" = click ]; then
    xdotool windowactivate --sync "$progress" 2>/dev/null || focus "$progress"
    eval "$(xdotool getwindowgeometry --shell "$progress")"
    # 中止 sits alone at the middle of the window's foot.
    xdotool mousemove --window "$progress" $((WIDTH / 2)) $((HEIGHT - 25)) click 1
  else
    press "$progress" Escape
  fi
  local deadline=$((SECONDS + 20))
  while window_titled "$editor" "進捗状況" >/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "$how in the progress window did not give the work up"
    sleep 0.05
  done
}

# ---- the open, kept out by a lock that keeps readers out ----
hold EXCLUSIVE held1
for how in click Escape; do
  cancelled_before=$(count "^the load of set .* was cancelled" "$out")
  press "$frame" ctrl+o
  given_up_by "$how"
  traced "^the load of set .* was cancelled" "$out" "$cancelled_before" || fail "the open was not cancelled by $how"
done
release

# ---- the save, kept out by another writer ----
opened_before=$(count "^extracted id : " "$out")
press "$frame" ctrl+o
set_opened() { [ "$(count "^extracted id : " "$out")" -gt "$opened_before" ]; }
wait_for set_opened || fail "the set did not open"
press "$frame" End
xdotool key alt+a
xdotool type --delay 20 "zebra"
hold IMMEDIATE held2
for how in click Escape; do
  press "$frame" ctrl+s
  given_up_by "$how"
done
release
[ "$(sqlite3 "$db" "SELECT count(*) FROM question WHERE answer='zebra'")" = 0 ] ||
  fail "a save given up stored the edit"
echo "PASS"
