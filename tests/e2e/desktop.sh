#!/usr/bin/env bash
# Sourced by the end-to-end tests: an X server of the test's own with the openbox window
# manager on it, the game started there with its state changes in its log, and helpers that
# wait for windows and states.
#     start_desktop OUT_FOLDER; start_game GAME; window TITLE; wait_state STATE ...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"

xvfb="" wm="" player=""
stop_desktop() {
  [[ -n "$player" ]] && kill "$player" 2>/dev/null || true
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
  stop_xserver
}
trap stop_desktop EXIT

start_desktop() {
  out="$1"
  rm -rf "$out"
  mkdir -p "$out"
  start_xserver "$out"
  export QT_LOGGING_RULES="vellacort.state.info=true"
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
  start_wm
}

wm_running() {
  [[ -n "$wm" ]] && kill -0 "$wm" 2>/dev/null &&
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *window* ]]
}

# A window manager that could not take the display is started again. Openbox drops its mark on
# the root window for a moment while it starts: it is taken as running once the mark has stayed.
start_wm() {
  for _ in 1 2 3; do
    openbox --sm-disable >>"$out/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do
      wm_running && { sleep 0.5; wm_running; } && return 0
      kill -0 "$wm" 2>/dev/null || continue 2
      sleep 0.2
    done
    break
  done
  fail "no window manager on $DISPLAY"
}

start_game() {
  # Without a window manager no key reaches the pages: one that has gone is started again.
  wm_running || { echo "the window manager had gone; starting it again" >>"$out/openbox.log"; start_wm; }
  "$@" >"$out/game.log" 2>&1 &
  player=$!
}

alive() {
  kill -0 "$player" 2>/dev/null
}

fail() {
  echo "FAILED: $*" >&2
  wm_running || echo "(no window manager was running)" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  tail -n 40 "$out/game.log" >&2 || true
  exit 1
}

# Waits for a visible window whose title matches, at most 60 seconds; prints its id.
window() {
  local id
  for _ in $(seq 300); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    alive || fail "the game ended while waiting for '$1'"
    sleep 0.2
  done
  fail "no window '$1'"
}

# The last state the game reported ("Playing", "PageShown", ...) and its game time then.
last_state() { grep -o 'state [A-Za-z]* time -\?[0-9]*' "$out/game.log" | tail -n 1; }

# Waits until the game's last reported state is the one given, at most 60 seconds.
wait_state() {
  for _ in $(seq 300); do
    [[ "$(last_state)" == "state $1 "* ]] && return 0
    alive || fail "the game ended while waiting for state $1"
    sleep 0.2
  done
  fail "the game never reached state $1 (last: $(last_state))"
}

# Clicks at (x, y) inside a window.
click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

# Presses keys in the window whose title matches once it has the keyboard (the window manager
# may take a moment to hand it over).
keys_to() {
  local title="$1" id
  shift
  id=$(window "$title")
  for _ in $(seq 50); do
    [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" == *"$title"* ]] && break
    xdotool windowactivate "$id" 2>/dev/null || true
    sleep 0.2
  done
  sleep 1
  xdotool key "$@"
}
