#!/usr/bin/env bash
# The speech agent end to end under a virtual X server without a tray: it shows its
# character, refuses a second copy, speaks into a WAV file and closes on request.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" ZELAGENT_SPEECH_WAV="$work/speech.wav"
export BIN="$bin"

xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
fail() { echo "FAIL: $*" >&2; exit 1; }
"$BIN/ZelAgent" &
agent=$!
trap "kill $agent 2>/dev/null || true" EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$agent" | head -n 1) || fail "no character window"
[ -n "$window" ] || fail "no character window"
echo "character window: $window"

timeout 10 "$BIN/ZelAgent" || fail "a second agent did not end at once"
kill -0 "$agent" || fail "the first agent died"

# A burst as the study program sends it: show, language, pitch, speak.
"$BIN/ZelAgentSend" 3 || fail "show was not taken"
"$BIN/ZelAgentSend" 102 "409,{CA141FD0-AC7F-11D1-97A3-006008273000}" || fail "language was not taken"
"$BIN/ZelAgentSend" 100 120 || fail "pitch was not taken"
"$BIN/ZelAgentSend" 0 "Hello, learner." || fail "speak was not taken"
for _ in $(seq 100); do
  [ -s "$ZELAGENT_SPEECH_WAV" ] && break
  sleep 0.1
done
[ -s "$ZELAGENT_SPEECH_WAV" ] || fail "nothing was spoken"
[ "$(head -c 4 "$ZELAGENT_SPEECH_WAV")" = RIFF ] || fail "the speech is not a WAV file"
[ "$(stat -c %s "$ZELAGENT_SPEECH_WAV")" -gt 10000 ] || fail "the WAV file holds no speech"

"$BIN/ZelAgentSend" 7 || fail "close was not taken"
for _ in $(seq 100); do
  kill -0 "$agent" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$agent" 2>/dev/null && fail "the agent did not close"
wait "$agent" || fail "the agent ended with an error"
trap - EXIT
echo "agent end to end: ok"
'
