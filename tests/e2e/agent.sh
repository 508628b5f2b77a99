#!/usr/bin/env bash
# The speech agent end to end under a virtual X server without a tray: it shows its
# character, refuses a second copy, speaks into a WAV file and closes on request.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
agent="" xserver=""
cleanup() {
  [ -n "$agent" ] && kill "$agent" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" ZELAGENT_SPEECH_WAV="$work/speech.wav"

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/lib.sh"
start_x_server "$work"

"$bin/ZelAgent" &
agent=$!
window=$(dialog "$agent") || fail "no character window"
echo "character window: $window"

timeout 10 "$bin/ZelAgent" || fail "a second agent did not end at once"
alive "$agent" || fail "the first agent died"

# A burst as the study program sends it: show, language, pitch, speak.
"$bin/ZelAgentSend" 3 || fail "show was not taken"
"$bin/ZelAgentSend" 102 "409,{CA141FD0-AC7F-11D1-97A3-006008273000}" || fail "language was not taken"
"$bin/ZelAgentSend" 100 120 || fail "pitch was not taken"
"$bin/ZelAgentSend" 0 "Hello, learner." || fail "speak was not taken"
spoken() { [ -s "$ZELAGENT_SPEECH_WAV" ]; }
wait_for spoken || fail "nothing was spoken"
[ "$(head -c 4 "$ZELAGENT_SPEECH_WAV")" = RIFF ] || fail "the speech is not a WAV file"
[ "$(stat -c %s "$ZELAGENT_SPEECH_WAV")" -gt 10000 ] || fail "the WAV file holds no speech"

"$bin/ZelAgentSend" 7 || fail "close was not taken"
ended "$agent" || fail "the agent did not close, or ended with an error"
agent=""
echo "agent end to end: ok"
