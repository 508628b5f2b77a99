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
# script knows each typed answer. The study window traces on the standard output
# "question asked : <qid>" once it takes the reply to a question (in the four-choice modes
# after "right choice : <n>", the number of the right choice's button) and
# "elapsed sec : ..." for each reply it judged (platform/TraceLines.h): the script types or
# chooses only once the window asks, and goes on once it has judged.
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
  asked=0
}
# The program's own windows and traces, as the shared helpers take them.
window() { titled "$zel" "$1"; }
closed() { gone "$zel" "$1"; }
judged() { count "^elapsed sec : " "$out"; }
result_shown() { window_titled "$zel" "学習結果" >/dev/null; }

# Waits for the window's next question; asked counts those taken since the program started.
next_question() {
  traced "^question asked : " "$out" "$asked" || fail "the study window asked no question"
  asked=$(count "^question asked : " "$out")
}
# Types the texts into the study window once it asks, each followed by ENTER (a question
# with several answers wants them all), and waits until the window judged them. Keys typed
# before the window asks would be dropped: while it greets the learner, or shows the last
# answer, the answer box does not take them.
answer() {
  local study=$1 before text
  shift
  next_question
  before=$(judged)
  focus "$study"
  for text in "$@"; do
    xdotool key ctrl+a
    xdotool type --delay 20 "$text"
    xdotool key Return
  done
  traced "^elapsed sec : " "$out" "$before" || fail "the study window judged nothing after: $*"
}
# After a mistake the right answer is typed again; that is not judged, and the window
# takes it as soon as the mistake is judged.
retype() {
  press "$1" ctrl+a
  type_into "$1" "$2"
  xdotool key Return
}
# Answers the four-choice questions until the result dialog shows, each once with the choice
# the window names right. The learner's options have the window stop after each answer;
# once it has judged the choice, ENTER goes on.
choose_until_result() {
  local study=$1 right before
  asked_or_result() { result_shown || [ "$(count "^question asked : " "$out")" -gt "$asked" ]; }
  until result_shown; do
    wait_for asked_or_result || fail "the four-choice run asked nothing more"
    result_shown && break
    asked=$(count "^question asked : " "$out")
    right=$(grep "^right choice : " "$out" | tail -n 1 | sed 's/^right choice : //')
    case $right in [1-4]) ;; *) fail "no right choice traced before question $asked" ;; esac
    before=$(judged)
    press "$study" "$right"
    traced "^elapsed sec : " "$out" "$before" || fail "the study window judged no choice"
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
[ "$asked" = 3 ] || fail "the four-choice run asked $asked questions, not its three once each"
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
choice_replies=$(q "SELECT sum(nc1), sum(ni1) FROM question_log WHERE uid=$uid AND mid=3")
[ "$choice_replies" = "3|0" ] || fail "four-choice first replies right|wrong: $choice_replies"
[ "$(q "SELECT count(*) FROM memory_rate WHERE uid=$uid")" -ge 5 ] || fail "memory rates lost"
echo "Zel7 main road end to end: ok"
