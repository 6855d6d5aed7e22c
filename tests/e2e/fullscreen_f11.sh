#!/usr/bin/env bash
# The full-screen demo game under a window manager: pick a picture on the welcome page, then
# F11 twice. The game lives on, and the second F11 gives the whole screen back.
#     fullscreen_f11.sh GAME OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
start_desktop "$2"
start_game "$1"

window "Welcome to" >/dev/null
sleep 2
# The page's first link plays the first picture.
keys_to "Welcome to" Tab Return
wait_state Playing
main=$(window "Full Screen")
geometry() { xdotool getwindowgeometry "$main" | tr -d '\n'; }
full=$(geometry)
xdotool windowactivate --sync "$main" key F11
sleep 3
alive || fail "the game ended after F11"
windowed=$(geometry)
xdotool key F11
sleep 3
alive || fail "the game ended after the second F11"
[[ "$(geometry)" == "$full" ]] || fail "the second F11 did not give the whole screen back: $(geometry)"
import -window root "$out/after.png"
echo "full screen: $full; after F11: $windowed; alive after both"
