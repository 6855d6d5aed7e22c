#!/usr/bin/env bash
# The player on an X server of its own, as players run it (the xcb platform):
#  - a game without pages maps no OpenGL library, not even after its first frame;
#  - --quit-after ends the program with 0 whatever is open: the game, the picture chooser, or
#    a message box.
#     player_on_x.sh PLAYER JIGSAW_TOOL OUT_FOLDER
set -euo pipefail
player="$1"
tool="$2"
out="$3"
rm -rf "$out" && mkdir -p "$out"
source "$(dirname "$0")/xserver.sh"
xvfb="" pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  stop_xserver
}
trap cleanup EXIT
start_xserver "$out"

convert -seed 5 -size 640x480 plasma:fractal "$out/picture.jpg"
# NAME.json with two pictures (one alone is never offered for choosing), the given picture order
# and start-up action, packed into NAME.prj.
pack() {
  cat >"$out/$1.json" <<JSON
{"title": "On X $1", "pictureOrder": $2, "pieceCountMin": 25, "pieceCountMax": 50, "startupAction": $3,
 "pictures": [{"file": "picture.jpg", "pieceCount": {"min": 25, "max": 50}},
              {"file": "picture.jpg", "pieceCount": {"min": 25, "max": 50}}]}
JSON
  "$tool" pack "$out/$1.json" "$out/$1.prj" >/dev/null
}

# Waits at most 60 s for a visible window whose title matches.
window() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the player ended early" >&2; return 1; }
    sleep 0.2
  done
  echo "no window '$1'" >&2
  return 1
}

# Waits for the player to end by itself within 30 s; fails unless it ends with 0.
ends_with_zero() {
  for _ in $(seq 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local code=0
      wait "$pid" || code=$?
      pid=""
      [[ $code -eq 0 ]] || { echo "$1: exit code $code" >&2; return 1; }
      echo "$1: ended with 0"
      return 0
    fi
    sleep 0.2
  done
  echo "$1: still running" >&2
  return 1
}

pack plain 1 '[]'
"$player" "$out/plain.prj" --quit-after 6 >"$out/plain.log" 2>&1 &
pid=$!
window "On X plain"
sleep 1.5 # the first frames are drawn
# Qt Gui links the small dispatch libraries (libGLX, libEGL, libOpenGL) into every program; the
# driver behind them (the software rasteriser with LLVM) and Qt's GL integration are what cost.
if grep -E 'libGLX_mesa|libEGL_mesa|_dri\.so|libLLVM|libgallium|libglapi|xcbglintegrations' "/proc/$pid/maps" >"$out/gl-maps.txt"; then
  echo "a game without pages mapped OpenGL:" >&2
  awk '{print $6}' "$out/gl-maps.txt" | sort -u >&2
  exit 1
fi
echo "no OpenGL driver mapped"
ends_with_zero "a game"

pack chooser 0 '[]'
"$player" "$out/chooser.prj" --quit-after 8 >"$out/chooser.log" 2>&1 &
pid=$!
window "Choose Image to Play"
ends_with_zero "the picture chooser open"

# The start-up action's page command with a size that is not a number ends in an error box,
# with the main window hidden: the only window of the game's title is the box.
pack message 1 '[{"command": 13, "params": ["page.html,wide,tall"]}]'
"$player" "$out/message.prj" --quit-after 8 >"$out/message.log" 2>&1 &
pid=$!
window "On X message"
ends_with_zero "a message box open"
