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

source "$(dirname "$0")/lib.sh"
start_x_server "$work"

# The editor is the study program's child.
editor_pid() { [ -n "$zel" ] && pgrep -P "$zel" -x ZelEditor7 || true; }
# The last question count the main window traced.
questions() { grep "^ nQuestion " "$out" | tail -n 1 | sed 's/.*: //'; }

# ---- First run: the learner's name and the sample set ----
"$bin/Zel7" >"$out" 2>"$err" &
zel=$!
box=$(dialog "$zel") || fail "no message about the old files"
press "$box" Return
gone "$zel" "$box" || fail "the message stayed"
welcome=$(titled "$zel" "Zelvo") || fail "no welcome"
press "$welcome" Return
gone "$zel" "$welcome" || fail "the welcome stayed"
learner=$(titled "$zel" "利用者の設定") || fail "no learner dialog"
type_into "$learner" "Taro"
xdotool key Return
gone "$zel" "$learner" || fail "the learner dialog did not take the name"
sets=$(titled "$zel" "問題集の選択") || fail "no set chooser on the first run"
press "$sets" alt+o
gone "$zel" "$sets" || fail "the set chooser did not take the sample set"
main_title="Zelvo Ver.8.2.2 【Taro】"
main=$(titled "$zel" "$main_title") || fail "no main window"
traced "^got\.\$" "$out" || fail "the main window counted nothing"
before=$(questions)
stored=$(sqlite3 "$db" "SELECT count(*) FROM section WHERE sid=(SELECT eid FROM element_info WHERE name='$set_name')")
[ "$before" = "$stored" ] || fail "the main window counts $before questions of $stored"
counted=$(count "^got\.\$" "$out")

# ---- "問題集の編集": the editor starts and the main window waits for it ----
press "$main" alt+f
xdotool key e
editor_started() { [ -n "$(editor_pid)" ]; }
wait_for editor_started || fail "no editor started"
editor=$(editor_pid)
[ "$(readlink "/proc/$editor/cwd")" = "$bin" ] || fail "the editor runs outside the program folder"
tr '\0' ' ' <"/proc/$editor/cmdline" | grep -q "/RUN_BY_ZEL" || fail "the editor was started without /RUN_BY_ZEL"
says_it_waits() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "<< 待機中 - ZelEditor の終了を待機しています >>" ]; }
wait_for says_it_waits || fail "the main window does not say that it waits"
frame=$(titled "$editor" "ZelEditor8") || fail "no editor window"

# The tree shows the study program's set chosen; "開く" (Ctrl+O) opens it. The grid takes
# the focus; End chooses the empty last row, Alt+A and Alt+Q go to its answer and question.
# A set whose window fills the editor leaves the caption to the program's name, so the open
# and the save are read from the editor's trace and from the database.
opened_before=$(count "^extracted id : " "$out")
press "$frame" ctrl+o
set_opened() { [ "$(count "^extracted id : " "$out")" -gt "$opened_before" ]; }
wait_for set_opened || fail "the set did not open"
press "$frame" End
xdotool key alt+a
xdotool type --delay 20 "zebra"
# The study program counts questions with both an answer and a question text.
xdotool key alt+q
xdotool type --delay 20 "shimauma"
xdotool key ctrl+s
question_saved() {
  [ "$(sqlite3 "$db" "SELECT count(*) FROM question q JOIN section s ON s.qid = q.qid WHERE q.answer='zebra' AND q.question='shimauma'" 2>/dev/null)" = 1 ]
}
wait_for question_saved || fail "the typed question was not saved"
press "$frame" alt+f
xdotool key x
wait_for eval '! alive "$editor"' || fail "the editor did not end"

# ---- Back in the study program: the database is read again with the new question ----
counted_again() { [ "$(count "^got\.\$" "$out")" -gt "$counted" ] && [ "$(questions)" = "$((stored + 1))" ]; }
wait_for counted_again || fail "the main window did not count the new question (counts $(questions))"
main=$(titled "$zel" "$main_title") || fail "the main window did not take its title back"
[ "$(sqlite3 "$db" "SELECT count(*) FROM question WHERE answer='zebra' AND question='shimauma'")" = 1 ] ||
  fail "the question is not stored"
press "$main" Escape
ended "$zel" || fail "the program did not end, or ended with an error"
zel=""
echo "Zel7 waits for ZelEditor7 and counts its changes: ok"
