# Shared by the end-to-end scripts (sourced, not run): a virtual X server of their own, the
# programs' windows found by process and title, the keyboard focus, key presses, and waits
# on what the programs trace. The script defines fail (its report of a failure) first.
#
# Every wait polls for the event it waits on and ends as soon as it has come; its deadline
# is long, so that a loaded machine makes a run slower but does not make it fail.
e2e_deadline=${E2E_DEADLINE:-120}

# Waits until the command succeeds; false after the deadline.
wait_for() {
  local deadline=$((SECONDS + e2e_deadline))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# A server of its own on a free display, which it writes when it is ready; sets xserver to
# its process (the script kills it at exit) and exports DISPLAY. The screen is 1280x800
# unless the script names another size.
start_x_server() {
  local folder=$1 size=${2:-1280x800}
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$folder/xvfb.txt" 2>&1 &
  xserver=$!
  exec 3>&-
  x_server_ready() {
    [ -s "$folder/display" ] || { kill -0 "$xserver" 2>/dev/null || fail "no X server: $(cat "$folder/xvfb.txt")"; false; }
  }
  wait_for x_server_ready || fail "no X server: $(cat "$folder/xvfb.txt")"
  export DISPLAY=":$(head -n 1 "$folder/display")"
}

alive() { kill -0 "$1" 2>/dev/null; }

# Prints the visible window of the process with exactly that title (xdotool's name
# patterns do not take Japanese text, so titles are compared whole).
window_titled() {
  local pid=$1 title=$2 w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ] && { echo "$w"; return 0; }
  done
  return 1
}

# Waits for that window and prints it; false when the process ended first.
titled() {
  local pid=$1 title=$2 deadline=$((SECONDS + e2e_deadline))
  until window_titled "$pid" "$title"; do
    alive "$pid" && [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# Waits for any visible window of the process but its 400 x 200 splash, and prints it.
dialog() {
  local pid=$1 deadline=$((SECONDS + e2e_deadline)) w
  while [ $SECONDS -lt $deadline ] && alive "$pid"; do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 400x200" || { echo "$w"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# Waits until the window of the process is no longer shown.
gone() {
  local pid=$1 window=$2
  shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$window"; }
  wait_for eval '! shown'
}

# The keyboard goes to the window; without a window manager the focus is set directly.
focus() {
  local deadline=$((SECONDS + e2e_deadline))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "window $1 did not take the focus"
    xdotool windowfocus --sync "$1" 2>/dev/null || true
  done
}

# Presses the keys in the window.
press() {
  local window=$1
  shift
  focus "$window"
  xdotool key "$@"
}

# Types the text into the window.
type_into() {
  focus "$1"
  xdotool type --delay 20 "$2"
}

# How many lines of the trace file match the pattern.
count() { grep -c "$1" "$2" || true; }

# Waits until more than n lines of the trace file match the pattern (n defaults to 0).
traced() {
  local pattern=$1 file=$2 n=${3:-0}
  more_than() { [ "$(count "$pattern" "$file")" -gt "$n" ]; }
  wait_for more_than
}

# Waits until the process has ended, and gives its exit status.
ended() {
  local pid=$1
  wait_for eval '! alive "$pid"' || return 1
  wait "$pid"
}
