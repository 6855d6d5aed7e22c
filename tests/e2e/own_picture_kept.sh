#!/usr/bin/env bash
# A picture of one's own played at once and never lost: the player is started with a
# 3000x2000 JPEG and --pieces 300, a piece is dragged to an empty spot, the program is killed
# (SIGKILL) 3 s after the drop; started again with the same picture and "Continue the last
# game?" answered Yes, the piece lies where it was dropped.
#     own_picture_kept.sh PLAYER JIGSAW_TOOL OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
program="$1"
tool="$2"
start_desktop "$3"

# Blue to magenta: no colour of the table (grey or wood) has much blue and no green.
convert -size 2000x3000 gradient:blue-magenta -rotate 90 -quality 90 "$out/photo.jpg"
shots="$(dirname "$0")/piece_spots.py"

start_game "$program" "$out/photo.jpg" --pieces 300
wait_state Playing
main=$(window "Vellacort Jigsaw")
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root "$out/before.png"
read -r px py dx dy < <(python3 "$shots" find "$out/before.png" "$X" "$Y" "$WIDTH" "$HEIGHT") ||
  fail "no single piece and empty spot found on the board"
echo "dragging the piece at $px,$py to $dx,$dy"
xdotool mousemove "$px" "$py" sleep 0.3 mousedown 1 sleep 0.3
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((px + (dx - px) * step / 10)) $((py + (dy - py) * step / 10)) sleep 0.05
done
xdotool sleep 0.3 mouseup 1 mousemove "$X" "$Y"
sleep 1
import -window root "$out/dropped.png"
dropped=$(python3 "$shots" count "$out/dropped.png" "$dx" "$dy")
echo "piece pixels at the spot after the drop: $dropped"
[[ $dropped -gt 200 ]] || fail "the piece did not move to $dx,$dy"
sleep 2 # 3 s after the drop
kill -KILL "$player"
wait "$player" 2>/dev/null || true
kept=$(find "$HOME/.local/share" -path '*kept-games*' -name '*.jsw' | head -n 1)
[[ -n "$kept" ]] || fail "no game was kept"
"$tool" inspect "$kept" >"$out/kept.txt" || fail "the kept game does not read"
head -n 5 "$out/kept.txt"

start_game "$program" "$out/photo.jpg" --pieces 300
window "Vellacort Jigsaw" >/dev/null
sleep 2
xdotool key Return # Yes to "Continue the last game?"
wait_state Playing
sleep 2
import -window root "$out/continued.png"
grep -q 'state Playing' "$out/game.log" || fail "the game did not continue"
# The window manager may place the new window elsewhere: the spot moves with the window.
before_x=$X before_y=$Y
main=$(window "Vellacort Jigsaw")
eval "$(xdotool getwindowgeometry --shell "$main")"
dx=$((dx + X - before_x)) dy=$((dy + Y - before_y))
continued=$(python3 "$shots" count "$out/continued.png" "$dx" "$dy")
echo "piece pixels at the spot after continuing: $continued"
# The same piece, drawn the same: restored with the shapes it was cut with.
[[ $continued -ge $((dropped * 95 / 100)) && $continued -le $((dropped * 105 / 100)) ]] ||
  fail "the piece is not where it was dropped ($continued against $dropped)"
echo "the dropped piece lies where it was after the kill"
