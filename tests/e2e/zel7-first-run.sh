#!/usr/bin/env bash
# The study program's first run on an empty account, under a virtual X server: it tells that
# old files cannot be converted, welcomes the learner, takes the learner's name, opens the
# database (upgraded, the sample set in it), refuses a second copy silently, and on close
# writes the option file, the registry file and the backups.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy BIN="$bin" WORK="$work"
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR

xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
fail() { echo "FAIL: $*" >&2; cat "$WORK/out.txt" "$WORK/err.txt" >&2 || true; exit 1; }
"$BIN/Zel7" > "$WORK/out.txt" 2> "$WORK/err.txt" &
zel=$!
trap "kill $zel 2>/dev/null || true" EXIT

# A visible window of the program other than the 400 x 200 splash.
dialog() {
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
      if ! xdotool getwindowgeometry "$w" | grep -q "Geometry: 400x200"; then
        echo "$w"
        return 0
      fi
    done
    kill -0 "$zel" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
named() {
  timeout 30 xdotool search --sync --onlyvisible --pid "$zel" --name "$1" | head -n 1
}
gone() {
  for _ in $(seq 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --pid "$zel" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
answer() {
  xdotool windowfocus --sync "$1"
  xdotool key Return
  gone "$1" || fail "window $1 did not close"
}

# No library converts old files here; the program says so and goes on.
box=$(dialog) || fail "no message about the old files"
grep -q "next : old db update" "$WORK/out.txt" || fail "the first message came before the old files step"
answer "$box"

welcome=$(named "^Zelvo\$") || fail "no welcome"
[ -n "$welcome" ] || fail "no welcome"
answer "$welcome"

chooser=$(named "^利用者の設定\$") || fail "no learner dialog"
[ -n "$chooser" ] || fail "no learner dialog"
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "Ann O'\''Neil"
xdotool key Return
gone "$chooser" || fail "the learner dialog did not take the name"

# The first run offers the sample set in the set chooser; OK takes it.
sets=""
for _ in $(seq 300); do
  for w in $(xdotool search --onlyvisible --pid "$zel" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "問題集の選択" ] && sets=$w
  done
  [ -n "$sets" ] && break
  sleep 0.1
done
[ -n "$sets" ] || fail "no set chooser on the first run"
xdotool windowfocus --sync "$sets"
xdotool key alt+o
gone "$sets" || fail "the set chooser did not take the sample set"

main=$(named "^Zelvo Ver\\.8\\.2\\.2") || fail "no main window"
[ -n "$main" ] || fail "no main window"
title=$(xdotool getwindowname "$main")
[ "$title" = "Zelvo Ver.8.2.2 【Ann O'\''Neil】" ] || fail "main window title: $title"

# A second copy ends at once and shows nothing.
timeout 10 "$BIN/Zel7" > "$WORK/second.txt" 2>&1 || fail "a second copy did not end at once"
kill -0 "$zel" || fail "the first copy died"

xdotool windowfocus --sync "$main"
xdotool key Escape
for _ in $(seq 300); do
  kill -0 "$zel" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$zel" 2>/dev/null && fail "the program did not end after its window closed"
wait "$zel" || fail "the program ended with an error"
trap - EXIT
grep -q "^finished...\$" "$WORK/out.txt" || fail "no exit sequence"
'

data="$work/home/Documents/Zelvo"
registry="$work/home/.config/Orvane Labs/ZEL7.ini"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$registry" ] || fail "no registry file"
grep -q "^user-name=Ann O'Neil\$" "$registry" || fail "the registry lacks the learner"
grep -q "^user-optionfile-generated=1\$" "$registry" || fail "the option files were not marked as made"
[ -f "$data/options/user01.ini" ] || fail "no option file"
grep -q "last-selected-tab-id=" "$data/options/user01.ini" || fail "the option file holds no options"
db="$data/database.zeldb7"
[ "$(sqlite3 "$db" "SELECT version, subversion FROM version")" = "8|3" ] || fail "the database was not upgraded"
[ "$(sqlite3 "$db" "SELECT count(*) FROM element_info WHERE name='中学校 学校・教室などの単語'")" = 1 ] ||
  fail "the sample set is missing"
[ "$(sqlite3 "$db" "SELECT count(*) FROM user_info WHERE name='Ann O''Neil'")" = 1 ] || fail "the learner is missing"
for backup in bak w1bak; do
  [ "$(sqlite3 "$db.$backup.zeldb7" "SELECT name FROM user_info")" = "Ann O'Neil" ] || fail "no $backup backup"
done
[ ! -e "$db.w2bak.zeldb7" ] || fail "a second weekly backup on the first run"
[ ! -e "$work/run/zel7/___note.html" ] || fail "the note file was left behind"
echo "Zel7 first run end to end: ok"
