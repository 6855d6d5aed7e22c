#!/usr/bin/env bash
# The nature demo game under a window manager: its welcome page lies over the first game for
# a while; closing the page (Alt+F4, the window manager's key) shows the board with a clock that has not counted meanwhile.
#     clock_behind_page.sh GAME OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
start_desktop "$2"
start_game "$1"

keys_to "Choose Image to Play" Down Return
window "Welcome to" >/dev/null
sleep 6
keys_to "Welcome to" alt+F4
wait_state Playing
shown=$(last_state | awk '{print $4}')
[[ "$shown" -le 1 ]] || fail "the clock counted $shown s behind the page"
sleep 4
main=$(window "Nature")
xdotool windowactivate --sync "$main" key p
wait_state Paused
played=$(last_state | awk '{print $4}')
[[ "$played" -ge 3 ]] || fail "the clock did not count on the board ($played s)"
echo "clock at ${shown} s when the board showed, ${played} s after four seconds of play"
