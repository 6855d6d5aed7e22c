#!/usr/bin/env bash
# The skinned demo game under a window manager: a welcome-page link to a picture the game
# does not have ("Invalid picture index."), then a picture that it has, then the other skin.
# The board still plays: its clock counts and the skin's Pause button pauses it. The game
# plays beside the nature game's pages, whose links go past its four pictures.
#     skin_change.sh GAME OUT_FOLDER
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/desktop.sh"
start_desktop "$2"
mkdir -p "$out/game"
cp "$1" "$(dirname "$1")/default.pzskin" "$here"/../../data/pages/* "$out/game/"
rm -f "$out/game/CMakeLists.txt"
start_game "$out/game/$(basename "$1")"

window "Welcome to" >/dev/null
sleep 2
# The fourth link, "Green Meadow", is picture 5 of the nature game: this game has four.
keys_to "Welcome to" Tab Tab Tab Tab Return
sleep 1
keys_to "Skinned" Return
sleep 1
# The page stays for another choice: three links back, "Aqua" plays the first picture.
keys_to "Welcome to" shift+Tab shift+Tab shift+Tab Return
wait_state Playing
main=$(window "Skinned")
sleep 1
# The skin's buttons lie in a row under the play area; "Skin" is the fourth.
click_in "$main" 600 710
keys_to "Select Skin" Down Return
wait_state Playing
sleep 3
alive || fail "the game ended after the skin change"
# "Pause" is the third button: the game stops with the time it counted, and goes on again.
main=$(window "Skinned")
click_in "$main" 458 710
wait_state Paused
counted=$(last_state | awk '{print $4}')
[[ "$counted" -ge 2 ]] || fail "the clock did not count after the skin change ($(last_state))"
click_in "$main" 458 710
wait_state Playing
import -window root "$out/after.png"
colours=$(convert "$out/after.png" -format %k info:)
[[ "$colours" -gt 1000 ]] || fail "the board is empty ($colours colours)"
echo "paused at $counted s after the skin change; the screen holds $colours colours"
