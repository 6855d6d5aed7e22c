#!/usr/bin/env bash
# The nature demo game under a window manager, first run: the window fills the work area with
# its frame, title bar and status bar both on the screen, however long the welcome page stayed.
#     first_show_fits.sh GAME OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
start_desktop "$2"
start_game "$1"

# The player reads the welcome page a while, then picks a picture there.
welcome=$(window "Welcome to")
sleep 7
click_in "$welcome" 358 193
wait_state Playing
main=$(window "Nature")

# The frame around the window's client area on the screen: left, top, right, bottom.
frame() {
  local x y w h l r t b
  x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $NF}')
  w=$(xwininfo -id "$main" | awk '/Width:/ {print $NF}')
  h=$(xwininfo -id "$main" | awk '/Height:/ {print $NF}')
  read -r l r t b < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
for _ in $(seq 50); do
  read -r left top right bottom < <(frame)
  (( left >= 0 && top >= 0 && right <= sw && bottom <= sh )) && break
  sleep 0.2
done
import -window root "$out/first.png"
(( top == 0 )) || fail "the title bar is not at the top of the screen: frame $left,$top to $right,$bottom"
(( left >= 0 && right <= sw && bottom <= sh )) || fail "the frame leaves the ${sw}x${sh} screen: $left,$top to $right,$bottom"
(( right - left >= sw - 2 && bottom >= sh - 2 )) || fail "the window does not fill the work area: $left,$top to $right,$bottom"
echo "frame $left,$top to $right,$bottom on a ${sw}x${sh} screen"
