#!/usr/bin/env bash
# The built demo game played as a person plays it, on an X server of its own: choose a picture
# on the welcome page, solve the puzzle with the toolbar's Solve, and see the win dialog and a
# screenshot that is not blank.
#     demo_end_to_end.sh DEMO_GAME OUT_FOLDER
set -euo pipefail
game="$1"
out="$2"
mkdir -p "$out"
source "$(dirname "$0")/xserver.sh"
xvfb="" player=""
cleanup() {
  [[ -n "$player" ]] && kill "$player" 2>/dev/null || true
  stop_xserver
}
trap cleanup EXIT
start_xserver "$out"

"$game" >"$out/game.log" 2>&1 &
player=$!

# Waits for a window whose title matches, at most 60 seconds; prints its id.
window() {
  for _ in $(seq 300); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    kill -0 "$player" 2>/dev/null || { echo "the game ended early" >&2; cat "$out/game.log" >&2; return 1; }
    sleep 0.2
  done
  echo "no window '$1'" >&2
  return 1
}

# The welcome page asks for the picture (the game behind it does not ask too).
welcome=$(window "Welcome to Vellacort Jigsaw")
sleep 2
# The page's "Lady Bird" link (where the page lays it out) plays that picture.
eval "$(xdotool getwindowgeometry --shell "$welcome")"
xdotool mousemove $((X + 358)) $((Y + 193)) click 1
main=$(window "Vellacort Jigsaw - Nature")
sleep 2
import -window root "$out/board.png"

# The toolbar's Solve button (where the demo's menus and the "Sentimox" toolbar theme put it),
# then Yes to "Solve all pieces?".
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 253)) $((Y + 14)) click 1
sleep 2
xdotool key Return
window "Auto solve complete" >/dev/null
sleep 1
import -window root "$out/win.png"
# A screenshot of a game is not one colour.
colours=$(convert "$out/win.png" -format %k info:)
echo "win dialog shown; the screen holds $colours colours"
[[ "$colours" -gt 1000 ]]
