#!/usr/bin/env bash
# The study program starts the question-set editor and waits for it, under a virtual X
# server: after a first run (the learner's name, the sample set), "問題集の編集" starts
# ZelEditor7 beside the program while the main window waits with its own title; in the
# editor the sample set, chosen in the tree, gets one more question, typed into its empty
# last row and saved; once the editor has ended the main window reads the database again
# and counts the new question.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
zel="" editor="" xserver=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$zel" ] && kill "$zel" 2>/dev/null || true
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
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR
set_name="中学校 学校・教室などの単語"
db="$work/home/Documents/Zelvo/database.zeldb7"
out="$work/out.txt" err="$work/err.txt"

fail() {
  echo "FAIL: $*" >&2
  for p in $zel $editor; do
    for w in $(xdotool search --onlyvisible --pid "$p" 2>/dev/null); do
      echo "window $w of $p: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
    done
  done
  tail -n 60 "$out" >&2 2>/dev/null || true
  cat "$err" >&2 2>/dev/null || true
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

alive() { kill -0 "$zel" 2>/dev/null; }
# The editor is the study program's child.
editor_pid() { [ -n "$zel" ] && pgrep -P "$zel" -x ZelEditor7 || true; }
# The visible window of a process with exactly that title (xdotool's name patterns do not
# take Japanese text).
window_titled() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}
titled() {
  local deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    window_titled "$1" "$2" && return 0
    alive || return 1
    sleep 0.05
  done
  return 1
}
# Any visible window of the program but the 400 x 200 splash.
dialog() {
  local deadline=$((SECONDS + 60)) w
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
      xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 400x200" || { echo "$w"; return 0; }
    done
    alive || return 1
    sleep 0.05
  done
  return 1
}
gone() {
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2" || return 0
    sleep 0.05
  done
  return 1
}
focus() {
  local deadline=$((SECONDS + 30))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "window $1 did not take the focus"
    xdotool windowfocus --sync "$1" 2>/dev/null || true
  done
}
press() {
  focus "$1"
  xdotool key "$2"
}
count() { grep -c "$1" "$out" || true; }
# The last question count the main window traced.
questions() { grep "^ nQuestion " "$out" | tail -n 1 | sed 's/.*: //'; }
# Waits until the trace file holds a line matching the pattern.
traced() {
  local deadline=$((SECONDS + 60))
  until grep -q "$1" "$out"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# ---- First run: the learner's name and the sample set ----
"$bin/Zel7" >"$out" 2>"$err" &
zel=$!
box=$(dialog) || fail "no message about the old files"
press "$box" Return
gone "$zel" "$box" || fail "the message stayed"
welcome=$(titled "$zel" "Zelvo") || fail "no welcome"
press "$welcome" Return
gone "$zel" "$welcome" || fail "the welcome stayed"
learner=$(titled "$zel" "利用者の設定") || fail "no learner dialog"
focus "$learner"
xdotool type --delay 20 "Taro"
xdotool key Return
gone "$zel" "$learner" || fail "the learner dialog did not take the name"
sets=$(titled "$zel" "問題集の選択") || fail "no set chooser on the first run"
press "$sets" alt+o
gone "$zel" "$sets" || fail "the set chooser did not take the sample set"
main_title="Zelvo Ver.8.2.2 【Taro】"
main=$(titled "$zel" "$main_title") || fail "no main window"
traced "^got\.\$" || fail "the main window counted nothing"
before=$(questions)
stored=$(sqlite3 "$db" "SELECT count(*) FROM section WHERE sid=(SELECT eid FROM element_info WHERE name='$set_name')")
[ "$before" = "$stored" ] || fail "the main window counts $before questions of $stored"
counted=$(count "^got\.\$")

# ---- "問題集の編集": the editor starts and the main window waits for it ----
press "$main" alt+f
xdotool key e
deadline=$((SECONDS + 60))
until [ -n "$(editor_pid)" ]; do
  [ $SECONDS -lt $deadline ] || fail "no editor started"
  sleep 0.05
done
editor=$(editor_pid)
[ "$(readlink "/proc/$editor/cwd")" = "$bin" ] || fail "the editor runs outside the program folder"
tr '\0' ' ' <"/proc/$editor/cmdline" | grep -q "/RUN_BY_ZEL" || fail "the editor was started without /RUN_BY_ZEL"
deadline=$((SECONDS + 30))
until [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "<< 待機中 - ZelEditor の終了を待機しています >>" ]; do
  [ $SECONDS -lt $deadline ] || fail "the main window does not say that it waits"
  sleep 0.05
done
frame=$(titled "$editor" "ZelEditor8") || fail "no editor window"

# The tree shows the study program's set chosen; "開く" (Ctrl+O) opens it. The grid takes
# the focus; End chooses the empty last row, Alt+A and Alt+Q go to its answer and question.
press "$frame" ctrl+o
child=$(titled "$editor" "中学生向け問題/$set_name [$stored] - ZelEditor8") || fail "the set did not open"
press "$child" End
xdotool key alt+a
xdotool type --delay 20 "zebra"
# The study program counts questions with both an answer and a question text.
xdotool key alt+q
xdotool type --delay 20 "shimauma"
deadline=$((SECONDS + 30))
until window_titled "$editor" "中学生向け問題/$set_name [$stored]* - ZelEditor8" >/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the typed answer did not make the set modified"
  sleep 0.05
done
xdotool key ctrl+s
saved=$((stored + 2)) # the new question and the empty row below it, trimmed at the close
child=$(titled "$editor" "中学生向け問題/$set_name [$saved] - ZelEditor8") || fail "the set was not saved"
press "$child" alt+f
xdotool key x
deadline=$((SECONDS + 60))
while kill -0 "$editor" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the editor did not end"
  sleep 0.05
done

# ---- Back in the study program: the database is read again with the new question ----
deadline=$((SECONDS + 60))
until [ "$(count "^got\.\$")" -gt "$counted" ] && [ "$(questions)" = "$((stored + 1))" ]; do
  [ $SECONDS -lt $deadline ] || fail "the main window did not count the new question (counts $(questions))"
  sleep 0.05
done
main=$(titled "$zel" "$main_title") || fail "the main window did not take its title back"
[ "$(sqlite3 "$db" "SELECT count(*) FROM question WHERE answer='zebra' AND question='shimauma'")" = 1 ] ||
  fail "the question is not stored"
press "$main" Escape
deadline=$((SECONDS + 60))
while alive; do
  [ $SECONDS -lt $deadline ] || fail "the program did not end"
  sleep 0.05
done
wait "$zel" || fail "the program ended with an error"
zel=""
echo "Zel7 waits for ZelEditor7 and counts its changes: ok"
