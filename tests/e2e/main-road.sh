#!/usr/bin/env bash
# The study program's main road under a virtual X server, as a learner walks it: a first
# run on an empty account (the learner's name, the sample set), a run of five questions in
# typing mode started from the main window and answered with the keyboard, some right and
# some wrong, the result dialog; then a start from a desktop shortcut's command line
# ("/autorun=3 /s <set> /je4") that runs three four-choice questions at once. The database
# then holds both runs with their histories and memory rates, and the main window's counts
# (its trace on the standard output) followed the first run.
#
# The study window shows each text through its markup, which traces "text : <text>"; the
# script answers from those lines and the set's answers in the database.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Orvane Labs"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy BIN="$bin" WORK="$work"
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR
export SET_PATH="中学生向け問題/中学校 学校・教室などの単語"
export DB="$work/home/Documents/Zelvo/database.zeldb7"

# The learner's options before the first run: typing mode, five questions a run, in the
# set's order, and nothing that waits for a clock or a key.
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
use-voice=0
INI

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
fail() { echo "FAIL: $*" >&2; tail -n 60 "$WORK/out.txt" >&2 || true; cat "$WORK/err.txt" >&2 || true; exit 1; }

# A visible window of the program whose name matches, within 30 seconds.
named() {
  local deadline=$((SECONDS + 30)) w
  while [ $SECONDS -lt $deadline ]; do
    w=$(xdotool search --onlyvisible --pid "$zel" --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$zel" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
# Any visible window of the program but the splash.
dialog() {
  local deadline=$((SECONDS + 30)) w
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
      if ! xdotool getwindowgeometry "$w" | grep -q "Geometry: 400x200"; then
        echo "$w"
        return 0
      fi
    done
    kill -0 "$zel" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
gone() {
  local deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --pid "$zel" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  return 1
}
press() {
  xdotool windowfocus --sync "$1"
  xdotool key "$2"
}
# The answer of the set's question whose text (without its part-of-speech tag) is $1.
answer_of() {
  sqlite3 "$DB" "SELECT replace(q.answer, char(13)||char(10), '|') FROM question q JOIN section s ON s.qid=q.qid
    JOIN element_info e ON e.eid=s.sid WHERE e.name='中学校 学校・教室などの単語'
    AND substr(q.question, 4)='$(printf "%s" "$1" | sed "s/'/''/g")'" | head -n 1 | cut -d'|' -f1
}
lines() { wc -l < "$WORK/out.txt"; }

# The next "text : " line of the output after line $pos: TEXT holds it and pos moves on.
# False once the result dialog shows with nothing more to read.
next_text() {
  local deadline=$((SECONDS + 60)) line
  while [ $SECONDS -lt $deadline ]; do
    if [ "$(lines)" -gt "$pos" ]; then
      pos=$((pos + 1))
      line=$(sed -n "${pos}p" "$WORK/out.txt")
      case $line in
        "text : "*) TEXT=${line#text : }; return 0 ;;
      esac
      continue
    fi
    xdotool search --onlyvisible --pid "$zel" --name "^学習結果\$" >/dev/null 2>&1 && return 1
    kill -0 "$zel" 2>/dev/null || fail "the program ended during the run"
    sleep 0.05
  done
  fail "the study window showed nothing more"
}

# Answers the study window until the result dialog shows and prints how many questions
# were asked. Typing mode types the answer, or "zzz" for the questions whose numbers are
# listed in $2 and then the right answer again once it is shown; four-choice mode presses
# the number of the choice that shows the answer.
answer_run() {
  local study=$1 wrong=$2 mode=$3 asked=0 answer i key
  pos=0
  while next_text; do
    answer=$(answer_of "$TEXT")
    [ -n "$answer" ] || continue
    asked=$((asked + 1))
    if [ "$mode" = typing ]; then
      xdotool windowfocus --sync "$study"
      if printf '%s\n' $wrong | grep -qx "$asked"; then
        xdotool type --delay 10 "zzz"; xdotool key Return
        while next_text; do [ "$TEXT" = "$answer" ] && break; done
        xdotool type --delay 10 "$answer"; xdotool key Return
      else
        xdotool type --delay 10 "$answer"; xdotool key Return
      fi
    else
      key=1
      for i in 1 2 3 4; do
        next_text || break
        [ "$TEXT" = "$answer" ] && key=$i
      done
      press "$study" "$key"
    fi
  done
  echo "$asked"
}
DRIVE

xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
source "$WORK/drive.sh"
"$BIN/Zel7" > "$WORK/out.txt" 2> "$WORK/err.txt" &
zel=$!
trap "kill $zel 2>/dev/null || true" EXIT

# First run: no old files to convert, the welcome, the learner name.
box=$(dialog) || fail "no message about the old files"
press "$box" Return; gone "$box" || fail "the message stayed"
welcome=$(named "^Zelvo\$") || fail "no welcome"
press "$welcome" Return; gone "$welcome" || fail "the welcome stayed"
chooser=$(named "^利用者の設定\$") || fail "no learner dialog"
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "Taro"
xdotool key Return
gone "$chooser" || fail "the learner dialog did not take the name"

main=$(named "^Zelvo Ver\\.8\\.2\\.2 【Taro】\$") || fail "no main window"
grep -q "^main window shown\$" "$WORK/out.txt" || fail "no trace of the main window"
grep -q "^ nTranslatedQuestion : 0\$" "$WORK/out.txt" || fail "the counts before the run"
before=$(grep -c "^got\\.\$" "$WORK/out.txt")

# A run of the log page: F3, then ENTER as the start button.
press "$main" F3
press "$main" Return
study=$(named " - Zelvo\$") || fail "no study window"
asked=$(answer_run "$study" "2 4" typing) || exit 1
[ "$asked" -ge 7 ] || fail "only $asked questions were asked"
result=$(named "^学習結果\$") || fail "no result dialog"
press "$result" Return; gone "$result" || fail "the result dialog stayed"

# Back in the main window, the counts are read again: five questions of the pass asked.
deadline=$((SECONDS + 20))
until tail -n 8 "$WORK/out.txt" | grep -q "^ nTranslatedQuestion : 5\$"; do
  [ $SECONDS -lt $deadline ] || fail "the main window did not count the run"
  sleep 0.05
done
[ "$(grep -c "^got\\.\$" "$WORK/out.txt")" -gt "$before" ] || fail "no counts after the run"
main=$(named "^Zelvo Ver\\.8\\.2\\.2 【Taro】\$") || fail "the main window did not come back"
press "$main" Escape
wait "$zel" || fail "the program ended with an error"
trap - EXIT
grep -q "^finished...\$" "$WORK/out.txt" || fail "no exit sequence"
echo "asked $asked"
'

fail() { echo "FAIL: $*" >&2; exit 1; }
q() { sqlite3 "$DB" "$1"; }
sid=$(q "SELECT eid FROM element_info WHERE name='中学校 学校・教室などの単語'")
uid=$(q "SELECT uid FROM user_info WHERE name='Taro'")
[ -n "$uid" ] || fail "the learner is missing"
lid=$(q "SELECT lid FROM log_id WHERE uid=$uid AND eid=$sid AND mid=0")
[ -n "$lid" ] || fail "no log of the set in typing mode"
[ "$(q "SELECT count(*) FROM daily_log WHERE lid=$lid")" = 1 ] || fail "the run is not recorded"
[ "$(q "SELECT count(*) FROM daily_question_log")" = 5 ] || fail "the run's questions are not recorded"
[ "$(q "SELECT count(*) FROM question_log WHERE uid=$uid AND mid=0")" = 5 ] || fail "no history of the questions"
[ "$(q "SELECT sum(nc1), sum(ni1) FROM question_log WHERE uid=$uid AND mid=0")" = "3|2" ] ||
  fail "first replies: $(q "SELECT sum(nc1), sum(ni1) FROM question_log WHERE uid=$uid AND mid=0")"
[ "$(q "SELECT count(*) FROM memory_rate WHERE uid=$uid")" = 5 ] || fail "no memory rates"
[ "$(q "SELECT count(*) FROM looped_questions WHERE lid=$lid")" = 5 ] || fail "the pass is not recorded"

# The desktop shortcut's start: three four-choice questions at once.
xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
source "$WORK/drive.sh"
"$BIN/Zel7" /autorun=3 /s "$SET_PATH" /je4 > "$WORK/out.txt" 2> "$WORK/err.txt" &
zel=$!
trap "kill $zel 2>/dev/null || true" EXIT
study=$(named " - Zelvo\$") || fail "no study window from the command line"
xdotool search --onlyvisible --pid "$zel" --name "^Zelvo Ver" >/dev/null 2>&1 &&
  fail "the main window showed before the run"
answer_run "$study" "" choice > /dev/null || exit 1
result=$(named "^学習結果\$") || fail "no result dialog"
press "$result" Return; gone "$result" || fail "the result dialog stayed"
main=$(named "^Zelvo Ver\\.8\\.2\\.2 【Taro】\$") || fail "no main window after the run"
press "$main" Escape
wait "$zel" || fail "the program ended with an error"
trap - EXIT
'
lid4=$(q "SELECT lid FROM log_id WHERE uid=$uid AND eid=$sid AND mid=3")
[ -n "$lid4" ] || fail "no log of the set in four-choice mode"
[ "$(q "SELECT count(*) FROM daily_log WHERE lid=$lid4")" = 1 ] || fail "the shortcut's run is not recorded"
[ "$(q "SELECT count(*) FROM question_log WHERE uid=$uid AND mid=3")" = 3 ] || fail "no history of its questions"
echo "Zel7 main road end to end: ok"
