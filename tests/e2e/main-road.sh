#!/usr/bin/env bash
# The study program's main road under a virtual X server, as a learner walks it: a first
# run on an empty account (the learner's name, the sample set), a run of five questions in
# typing mode started from the main window and answered with the keyboard, some right and
# some wrong, the result dialog; then a start from a desktop shortcut's command line
# ("/autorun=3 /s <set> /je4") that runs three four-choice questions at once. The database
# then holds both runs with their histories and memory rates, and the main window's counts
# (its trace on the standard output) followed the first run.
#
# The learner's options make the pass take the set's questions in their order, so the
# script knows each answer; every judged answer traces "elapsed sec : ..." on the standard
# output, which tells the script that the window took it.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
zel="" xserver=""
cleanup() {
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
export SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR
set_path="中学生向け問題/中学校 学校・教室などの単語"
db="$work/home/Documents/Zelvo/database.zeldb7"
out="$work/out.txt" err="$work/err.txt"

# The learner's options before the first run: typing mode, five questions a run, in the
# set's order, and nothing that waits for a clock.
cat > "$work/home/.config/Orvane Labs/ZEL7.ini" <<'INI'
[settings\1]
study-mode=0
default-question-count=5
last-selected-tab-id=1
random-reply=0
random-mistake-reply=0
stop-after-answer=0
no-mistake-flash=1
correct-wait-msec=10
incorrect-wait-msec=10
use-reply-start-limit-je=0
use-reply-limit-ej=0
use-show-limit-ej4=0
use-reply-limit-ej4=0
use-show-limit-je4=0
use-reply-limit-je4=0
add-to-smartlearninglist-after-learning=0
enter-mistake-reply-limit=10
use-voice=0
INI

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$zel" ]; then
    for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
      echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
    done
    echo "focus: $(xdotool getwindowfocus 2>/dev/null)" >&2
  fi
  tail -n 60 "$out" >&2 2>/dev/null || true
  cat "$err" >&2 2>/dev/null || true
  exit 1
}

# A server of its own on a free display; it writes the display's number when it is ready.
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

start() {
  "$bin/Zel7" "$@" >"$out" 2>"$err" &
  zel=$!
}
alive() { kill -0 "$zel" 2>/dev/null; }
# Prints the visible window of the program with exactly that title (xdotool's name
# patterns do not take Japanese text, so titles are compared whole).
window_titled() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
  done
  return 1
}
titled() {
  local deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    window_titled "$1" && return 0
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
    xdotool search --onlyvisible --pid "$zel" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  return 1
}
# The keyboard goes to the window; without a window manager the focus is set directly.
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
ended() {
  local deadline=$((SECONDS + 60))
  while alive; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after its window closed"
    sleep 0.05
  done
  wait "$zel" || fail "the program ended with an error"
  zel=""
}
count() { grep -c "$1" "$out" || true; }
judged() { count "^elapsed sec : "; }
result_shown() { window_titled "学習結果" >/dev/null; }

# The study window traces its size whenever it changes. Its size is changed by one pixel
# and the trace awaited: the program then has handled every key sent before, so a key
# that did nothing was lost, not late.
width_step=0
barrier() {
  local study=$1 before deadline width height
  before=$(count "^\[OnSize\] ")
  read -r width height < <(xdotool getwindowgeometry "$study" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  width_step=$((1 - width_step))
  xdotool windowsize "$study" $((width + (width_step ? 1 : -1))) "$height"
  deadline=$((SECONDS + 60))
  until [ "$(count "^\[OnSize\] ")" -gt "$before" ]; do
    [ $SECONDS -lt $deadline ] || fail "the study window did not take its new size"
    sleep 0.05
  done
}
# Types the texts into the study window, each followed by ENTER (a question with several
# answers wants them all), until the window judges them. Keys that come while the window
# shows the last answer, before the next question, are dropped with the answer box; then
# the texts are typed again.
answer() {
  local study=$1 before tries text
  shift
  before=$(judged)
  for tries in 1 2 3 4 5; do
    focus "$study"
    for text in "$@"; do
      xdotool key ctrl+a
      xdotool type --delay 20 "$text"
      xdotool key Return
    done
    barrier "$study"
    [ "$(judged)" -gt "$before" ] && return 0
  done
  fail "the study window judged nothing after: $*"
}
# The window greets the learner for a second before it asks the first question, and keys
# typed before that are dropped; the question's text, set into its control, is traced.
first_question() {
  local deadline=$((SECONDS + 60))
  until [ "$(count "^set char-format\$")" -gt 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "the study window asked no question"
    alive || fail "the program ended before the first question"
    sleep 0.05
  done
}
# After a mistake the right answer is typed again; that is not judged, and the window
# takes it as soon as the mistake is judged.
retype() {
  focus "$1"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
}
# Presses the choice keys one after another until the result dialog shows: a wrong choice
# is judged, then the right one is to be chosen again.
choose_until_result() {
  local study=$1 key=1 deadline=$((SECONDS + 180))
  until result_shown; do
    [ $SECONDS -lt $deadline ] || fail "the four-choice run did not end"
    alive || fail "the program ended during the run"
    press "$study" "$key"
    key=$((key % 4 + 1))
    barrier "$study"
  done
}

# ---- First run: no old files to convert, the welcome, the learner name, the sample set ----
start
box=$(dialog) || fail "no message about the old files"
press "$box" Return
gone "$box" || fail "the message stayed"
welcome=$(titled "Zelvo") || fail "no welcome"
press "$welcome" Return
gone "$welcome" || fail "the welcome stayed"
learner=$(titled "利用者の設定") || fail "no learner dialog"
focus "$learner"
xdotool type --delay 20 "Taro"
xdotool key Return
gone "$learner" || fail "the learner dialog did not take the name"
sets=$(titled "問題集の選択") || fail "no set chooser on the first run"
press "$sets" alt+o
gone "$sets" || fail "the set chooser did not take the sample set"

main_title="Zelvo Ver.8.2.2 【Taro】"
main=$(titled "$main_title") || fail "no main window"
grep -q "^main window shown\$" "$out" || fail "no trace of the main window"
grep -q "^ nTranslatedQuestion : 0\$" "$out" || fail "the counts before the run"
counted=$(count "^got\.\$")

# A run of the log page: F3, then ENTER as the start button.
press "$main" F3
press "$main" Return
study=$(titled "$set_path - Zelvo") || fail "no study window"
# The five questions of the pass in the set's order; the first two answered wrongly, then
# given right, asked again in the review round and once more in the closing review.
first_question
answer "$study" zzz
retype "$study" school
answer "$study" zzz
retype "$study" classroom
answer "$study" teacher
answer "$study" student pupil
answer "$study" blackboard chalkboard
answer "$study" school
answer "$study" classroom
answer "$study" school
answer "$study" classroom
result=$(titled "学習結果") || fail "no result dialog"
press "$result" Return
gone "$result" || fail "the result dialog stayed"

# Back in the main window, the counts are read again: five questions of the pass asked.
deadline=$((SECONDS + 60))
until [ "$(count "^got\.\$")" -gt "$counted" ] && grep "^ nTranslatedQuestion : " "$out" | tail -n 1 | grep -q " 5\$"; do
  [ $SECONDS -lt $deadline ] || fail "the main window did not count the run"
  sleep 0.05
done
main=$(titled "$main_title") || fail "the main window did not come back"
press "$main" Escape
ended
grep -q "^finished...\$" "$out" || fail "no exit sequence"

q() { sqlite3 "$db" "$1"; }
sid=$(q "SELECT eid FROM element_info WHERE name='中学校 学校・教室などの単語'")
uid=$(q "SELECT uid FROM user_info WHERE name='Taro'")
[ -n "$uid" ] || fail "the learner is missing"
lid=$(q "SELECT lid FROM log_id WHERE uid=$uid AND eid=$sid AND mid=0")
[ -n "$lid" ] || fail "no log of the set in typing mode"
[ "$(q "SELECT count(*) FROM daily_log WHERE lid=$lid")" = 1 ] || fail "the run is not recorded"
[ "$(q "SELECT count(*) FROM daily_question_log")" = 5 ] || fail "the run's questions are not recorded"
[ "$(q "SELECT count(*) FROM element_log WHERE lid=$lid")" -ge 1 ] || fail "no history of the set"
[ "$(q "SELECT count(*) FROM question_log WHERE uid=$uid AND mid=0")" = 5 ] || fail "no history of the questions"
first_replies=$(q "SELECT sum(nc1), sum(ni1) FROM question_log WHERE uid=$uid AND mid=0")
[ "$first_replies" = "3|2" ] || fail "first replies right|wrong: $first_replies"
[ "$(q "SELECT count(*) FROM memory_rate WHERE uid=$uid")" = 5 ] || fail "no memory rates"
[ "$(q "SELECT count(*) FROM looped_questions WHERE lid=$lid")" = 5 ] || fail "the pass is not recorded"

# ---- The desktop shortcut's start: three four-choice questions at once ----
start /autorun=3 /s "$set_path" /je4
study=$(titled "$set_path - Zelvo") || fail "no study window from the command line"
window_titled "$main_title" >/dev/null && fail "the main window showed before the run"
choose_until_result "$study"
result=$(titled "学習結果") || fail "no result dialog"
press "$result" Return
gone "$result" || fail "the result dialog stayed"
main=$(titled "$main_title") || fail "no main window after the run"
press "$main" Escape
ended

lid4=$(q "SELECT lid FROM log_id WHERE uid=$uid AND eid=$sid AND mid=3")
[ -n "$lid4" ] || fail "no log of the set in four-choice mode"
[ "$(q "SELECT count(*) FROM daily_log WHERE lid=$lid4")" = 1 ] || fail "the shortcut's run is not recorded"
[ "$(q "SELECT count(*) FROM question_log WHERE uid=$uid AND mid=3")" = 3 ] || fail "no history of its questions"
[ "$(q "SELECT count(*) FROM memory_rate WHERE uid=$uid")" -ge 5 ] || fail "memory rates lost"
echo "Zel7 main road end to end: ok"
