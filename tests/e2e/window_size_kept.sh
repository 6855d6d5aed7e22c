#!/usr/bin/env bash
# The nature demo game under a window manager: the player gives the window a size and place of
# their own; a new game (Ctrl+N) keeps both.
#     window_size_kept.sh GAME OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
start_desktop "$2"
start_game "$1"

window "Welcome to" >/dev/null
sleep 2
keys_to "Welcome to" alt+F4
wait_state Playing
main=$(window "Nature")
xdotool windowsize --sync "$main" 900 700
xdotool windowmove --sync "$main" 120 90
sleep 1
before=$(xdotool getwindowgeometry "$main" | tail -n 2 | tr -s ' \n' ' ')
keys_to "Nature" ctrl+n
keys_to "Choose Image to Play" Down Return
wait_state Choosing
wait_state Playing
sleep 1
main=$(window "Nature")
after=$(xdotool getwindowgeometry "$main" | tail -n 2 | tr -s ' \n' ' ')
import -window root "$out/after.png"
[[ "$after" == "$before" ]] || fail "the new game moved or sized the window: $before -> $after"
[[ "$after" == *"900x700"* ]] || fail "the window lost the player's size: $after"
echo "kept across a new game: $after"
