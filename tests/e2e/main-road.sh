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

source "$(dirname "$0")/lib.sh"
start_x_server "$work"

start() {
  "$bin/Zel7" "$@" >"$out" 2>"$err" &
  zel=$!
}
# The program's own windows and traces, as the shared helpers take them.
window() { titled "$zel" "$1"; }
closed() { gone "$zel" "$1"; }
judged() { count "^elapsed sec : " "$out"; }
result_shown() { window_titled "$zel" "学習結果" >/dev/null; }

# The study window traces its size whenever it changes. Its size is changed by one pixel
# and the trace awaited: the program then has handled every key sent before, so a key
# that did nothing was lost, not late.
width_step=0
barrier() {
  local study=$1 before deadline width height
  before=$(count "^\[OnSize\] " "$out")
  read -r width height < <(xdotool getwindowgeometry "$study" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  width_step=$((1 - width_step))
  xdotool windowsize "$study" $((width + (width_step ? 1 : -1))) "$height"
  traced "^\[OnSize\] " "$out" "$before" || fail "the study window did not take its new size"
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
  traced "^set char-format\$" "$out" || fail "the study window asked no question"
}
# After a mistake the right answer is typed again; that is not judged, and the window
# takes it as soon as the mistake is judged.
retype() {
  press "$1" ctrl+a
  type_into "$1" "$2"
  xdotool key Return
}
# Answers the four-choice questions until the result dialog shows. The learner's options
# have the window stop after each answer; each question is answered by choice 1, right or
# wrong, and once the window has judged it and spoken the answer, ENTER goes on: after a
# right choice it is the next-question key, after a wrong one the window has moved the
# keyboard focus to the right choice, which ENTER then presses. A question asked again in
# the review round is answered the same way.
choose_until_result() {
  local study=$1 asked spoken before
  next_or_result() { result_shown || [ "$(count "^aidx-size : " "$out")" -gt "$asked" ]; }
  asked=0
  until result_shown; do
    wait_for next_or_result || fail "the four-choice run asked nothing more"
    result_shown && break
    asked=$(count "^aidx-size : " "$out")
    # Choice 1 is right one time in four, so a question comes back about four times on
    # average; a hundred questions asked means the rounds never end.
    [ "$asked" -le 100 ] || fail "the four-choice run did not end"
    spoken=$(count "^AutoSpeak()" "$out")
    before=$(judged)
    press "$study" 1
    traced "^elapsed sec : " "$out" "$before" || fail "the study window judged no choice"
    traced "^AutoSpeak()" "$out" "$spoken" || fail "the study window did not show the answer"
    press "$study" Return
  done
}

# ---- First run: no old files to convert, the welcome, the learner name, the sample set ----
start
box=$(dialog "$zel") || fail "no message about the old files"
press "$box" Return
closed "$box" || fail "the message stayed"
welcome=$(window "Zelvo") || fail "no welcome"
press "$welcome" Return
closed "$welcome" || fail "the welcome stayed"
learner=$(window "利用者の設定") || fail "no learner dialog"
type_into "$learner" "Taro"
xdotool key Return
closed "$learner" || fail "the learner dialog did not take the name"
sets=$(window "問題集の選択") || fail "no set chooser on the first run"
press "$sets" alt+o
closed "$sets" || fail "the set chooser did not take the sample set"

main_title="Zelvo Ver.8.2.2 【Taro】"
main=$(window "$main_title") || fail "no main window"
grep -q "^main window shown\$" "$out" || fail "no trace of the main window"
grep -q "^ nTranslatedQuestion : 0\$" "$out" || fail "the counts before the run"
counted=$(count "^got\.\$" "$out")

# A run of the log page: F3, then ENTER as the start button.
press "$main" F3
press "$main" Return
study=$(window "$set_path - Zelvo") || fail "no study window"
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
result=$(window "学習結果") || fail "no result dialog"
press "$result" Return
closed "$result" || fail "the result dialog stayed"

# Back in the main window, the counts are read again: five questions of the pass asked.
counted_run() { [ "$(count "^got\.\$" "$out")" -gt "$counted" ] && grep "^ nTranslatedQuestion : " "$out" | tail -n 1 | grep -q " 5\$"; }
wait_for counted_run || fail "the main window did not count the run"
main=$(window "$main_title") || fail "the main window did not come back"
press "$main" Escape
ended "$zel" || fail "the program did not end after its window closed, or ended with an error"
zel=""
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
# The window now stops after each answer (the learner's option file, written by the first run).
options="$work/home/Documents/Zelvo/options/user01.ini"
grep -q 'stop-after-answer=0$' "$options" || fail "no answer option in the learner's option file"
sed -i 's/stop-after-answer=0$/stop-after-answer=1/' "$options"
start /autorun=3 /s "$set_path" /je4
study=$(window "$set_path - Zelvo") || fail "no study window from the command line"
window_titled "$zel" "$main_title" >/dev/null && fail "the main window showed before the run"
choose_until_result "$study"
result=$(window "学習結果") || fail "no result dialog"
press "$result" Return
closed "$result" || fail "the result dialog stayed"
main=$(window "$main_title") || fail "no main window after the run"
press "$main" Escape
ended "$zel" || fail "the program did not end after its window closed, or ended with an error"
zel=""

lid4=$(q "SELECT lid FROM log_id WHERE uid=$uid AND eid=$sid AND mid=3")
[ -n "$lid4" ] || fail "no log of the set in four-choice mode"
[ "$(q "SELECT count(*) FROM daily_log WHERE lid=$lid4")" = 1 ] || fail "the shortcut's run is not recorded"
[ "$(q "SELECT count(*) FROM question_log WHERE uid=$uid AND mid=3")" = 3 ] || fail "no history of its questions"
[ "$(q "SELECT count(*) FROM memory_rate WHERE uid=$uid")" -ge 5 ] || fail "memory rates lost"
echo "Zel7 main road end to end: ok"
