#!/usr/bin/env bash
# The nature demo game under a window manager: its welcome page (the only question at start)
# lies over the first game for a while; closing the page (Alt+F4, the window manager's key)
# shows the board with a clock that has not counted meanwhile. The page is shown by the page
# program: the game itself never maps the web engine, and nothing of the page stays behind.
#     clock_behind_page.sh GAME OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
start_desktop "$2"
start_game "$1"

window "Welcome to" >/dev/null
# The page asks for the picture; the game behind it asked nothing.
[[ -z "$(xdotool search --name "Choose Image to Play" 2>/dev/null)" ]] || fail "the picture chooser came before the page"
[[ "$(cat /proc/"$player"/task/*/children)" =~ [0-9] ]] || fail "no page program runs for the page"
sleep 6
keys_to "Welcome to" alt+F4
wait_state Playing
for _ in $(seq 100); do [[ "$(cat /proc/"$player"/task/*/children)" =~ [0-9] ]] || break; sleep 0.2; done
[[ ! "$(cat /proc/"$player"/task/*/children)" =~ [0-9] ]] || fail "processes left after the page: $(cat /proc/"$player"/task/*/children)"
! grep -q WebEngine "/proc/$player/maps" || fail "the game mapped the web engine"
shown=$(last_state | awk '{print $4}')
[[ "$shown" -le 1 ]] || fail "the clock counted $shown s behind the page"
sleep 4
main=$(window "Nature")
xdotool windowactivate --sync "$main" key p
wait_state Paused
played=$(last_state | awk '{print $4}')
[[ "$played" -ge 3 ]] || fail "the clock did not count on the board ($played s)"
echo "clock at ${shown} s when the board showed, ${played} s after four seconds of play"
