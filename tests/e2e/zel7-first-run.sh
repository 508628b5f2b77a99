#!/usr/bin/env bash
# The study program's first run on an empty account, under a virtual X server: it tells that
# old files cannot be converted, welcomes the learner, takes the learner's name, opens the
# database (upgraded, the sample set in it), refuses a second copy silently, and on close
# writes the option file, the registry file and the backups.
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
mkdir -p "$work/home"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME XDG_DOCUMENTS_DIR
out="$work/out.txt" err="$work/err.txt"

fail() { echo "FAIL: $*" >&2; cat "$out" "$err" >&2 2>/dev/null || true; exit 1; }
source "$(dirname "$0")/lib.sh"
start_x_server "$work"

"$bin/Zel7" >"$out" 2>"$err" &
zel=$!
answer() {
  press "$1" Return
  gone "$zel" "$1" || fail "window $1 did not close"
}

# No library converts old files here; the program says so and goes on.
box=$(dialog "$zel") || fail "no message about the old files"
grep -q "next : old db update" "$out" || fail "the first message came before the old files step"
answer "$box"

welcome=$(titled "$zel" "Zelvo") || fail "no welcome"
answer "$welcome"

chooser=$(titled "$zel" "利用者の設定") || fail "no learner dialog"
type_into "$chooser" "Ann O'Neil"
xdotool key Return
gone "$zel" "$chooser" || fail "the learner dialog did not take the name"

# The first run offers the sample set in the set chooser; OK takes it.
sets=$(titled "$zel" "問題集の選択") || fail "no set chooser on the first run"
press "$sets" alt+o
gone "$zel" "$sets" || fail "the set chooser did not take the sample set"

main=$(titled "$zel" "Zelvo Ver.8.2.2 【Ann O'Neil】") || fail "no main window with the learner's name"

# A second copy ends at once and shows nothing.
timeout 10 "$bin/Zel7" >"$work/second.txt" 2>&1 || fail "a second copy did not end at once"
alive "$zel" || fail "the first copy died"

press "$main" Escape
ended "$zel" || fail "the program did not end after its window closed, or ended with an error"
zel=""
grep -q "^finished...\$" "$out" || fail "no exit sequence"

data="$work/home/Documents/Zelvo"
registry="$work/home/.config/Orvane Labs/ZEL7.ini"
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
