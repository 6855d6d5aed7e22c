#!/usr/bin/env bash
# A 1,000-piece game of a picture whose colours tell where each pixel lies in it, on a table
# larger than the screen: the wheel zooms in about the pointer, the middle button and the arrow
# keys pan, a piece dragged at 51.2% (100% and three steps out) follows the pointer and snaps to
# its neighbour, and after the window is made smaller and larger every piece lies inside the
# table that "fit" shows.
#     big_table.sh PLAYER JIGSAW_TOOL OUT_FOLDER
source "$(dirname "$0")/desktop.sh"
program="$1"
tool="$2"
start_desktop "$3"
reader="$(dirname "$0")/big_table.py"

# Red from left to right, green from top to bottom, blue full.
python3 - "$out/picture.ppm" <<'PICTURE'
import sys
w, h = 2400, 1800
reds = bytes(x * 255 // (w - 1) for x in range(w))
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h))
    for y in range(h):
        row = bytearray(b"\xff" * (3 * w))
        row[0::3] = reds
        row[1::3] = bytes([y * 255 // (h - 1)]) * w
        f.write(row)
PICTURE
convert "$out/picture.ppm" -quality 95 "$out/picture.jpg"

# Waits until the game has used less than a tenth of a second of processor time in a second:
# a zoom of a thousand pieces takes a while in a sanitizer build, and the screen stands still
# meanwhile.
idle() {
  local before after
  for _ in $(seq 60); do
    before=$(awk '{print $14 + $15}' "/proc/$player/stat")
    sleep 1
    after=$(awk '{print $14 + $15}' "/proc/$player/stat")
    (( after - before < 10 )) && return 0
  done
  fail "the game stayed busy"
}

# Takes a screenshot once the game is idle and two taken a second apart show the same table;
# the clock below the table goes on.
shot() {
  local last="" now
  idle
  for _ in $(seq 60); do
    import -window root "$out/$1.png"
    now=$(convert "$out/$1.png" -crop "${WIDTH}x$((HEIGHT - 40))+$X+$Y" ppm:- | md5sum)
    [[ "$now" == "$last" ]] && return 0
    last="$now"
    sleep 1
  done
  fail "the screen did not settle for $1"
}

# The game as kept after the last drag (2 s after pieces moved), as JSON.
kept() {
  local file=""
  for _ in $(seq 40); do
    sleep 0.5
    file=$(find "$HOME/.local/share" -path '*kept-games*' -name '*.jsw' -newer "$out/dragged" 2>/dev/null | head -n 1) || true
    [[ -n "$file" ]] && break
  done
  [[ -n "$file" ]] || fail "the game was not kept after the drag"
  sleep 0.5 # written whole
  "$tool" inspect "$file" >"$out/$1.json" || fail "the kept game does not read"
}

drag() { # button x0 y0 x1 y1, in ten steps
  touch "$out/dragged"
  xdotool mousemove "$2" "$3" sleep 0.3 mousedown "$1" sleep 0.3
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(($2 + ($4 - $2) * step / 10)) $(($3 + ($5 - $3) * step / 10)) sleep 0.05
  done
  xdotool sleep 0.3 mouseup "$1"
}

near() { # value expected tolerance
  python3 -c "import sys; sys.exit(0 if abs($1 - ($2)) <= $3 else 1)"
}

start_game "$program" "$out/picture.jpg" --pieces 1000
wait_state Playing
main=$(window "Vellacort Jigsaw")
eval "$(xdotool getwindowgeometry --shell "$main")"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
shot start
if read -r px py < <(python3 "$reader" preview "$out/start.png"); then
  xdotool mousemove "$px" "$py" click 1 # the preview's close box: it would hide pieces
  shot start
fi

echo "== the wheel zooms in about the pointer"
xdotool mousemove "$cx" "$cy"
for _ in 1 2 3; do xdotool click 4 sleep 0.2; done
shot wheel
read -r scale dx dy sx sy < <(python3 "$reader" compare "$out/start.png" "$out/wheel.png") || fail "no pieces seen in both"
echo "scale $scale, the point at $sx,$sy stayed put (the pointer at $cx,$cy)"
near "$scale" 1.953 0.05 || fail "three notches of the wheel zoomed by $scale, not 1.25^3"
near "$sx" "$cx" 12 && near "$sy" "$cy" 12 || fail "the wheel zoomed about $sx,$sy, not about the pointer at $cx,$cy"

echo "== the middle button drags the view, the arrow keys pan"
drag 2 "$cx" "$cy" $((cx - 200)) $((cy - 120))
shot panned
read -r scale dx dy _ < <(python3 "$reader" compare "$out/wheel.png" "$out/panned.png") || fail "no pieces seen in both"
echo "scale $scale, shift $dx $dy"
near "$scale" 1 0.01 && near "$dx" -200 3 && near "$dy" -120 3 || fail "the middle-button drag moved the view by $dx,$dy (scale $scale)"
xdotool key Right
shot arrow
read -r scale dx dy _ < <(python3 "$reader" compare "$out/panned.png" "$out/arrow.png") || fail "no pieces seen in both"
echo "scale $scale, shift $dx $dy"
near "$scale" 1 0.01 && near "$dy" 0 2 && python3 -c "import sys; sys.exit(0 if $dx < -20 else 1)" ||
  fail "the right arrow moved the view by $dx,$dy (scale $scale)"

echo "== a piece dragged at 51.2% follows the pointer and snaps to its neighbour"
xdotool key 1 minus minus minus
# Two drags of the piece on top at a point: the first has the game kept, the second tells
# which piece that is and how far it went. The scatter is random: when no neighbour of that
# piece lies in sight, a piece in another part of the table is tried.
target=""
for area in "80 120 $((WIDTH / 2)) $((HEIGHT / 2))" "$((WIDTH / 2)) 120 $((WIDTH - 80)) $((HEIGHT / 2))" \
  "80 $((HEIGHT / 2)) $((WIDTH / 2)) $((HEIGHT - 100))"; do
  read -r left top right bottom <<<"$area"
  shot half
  read -r px py < <(python3 "$reader" spot "$out/half.png" $((X + left)) $((Y + top)) $((X + right)) $((Y + bottom))) ||
    continue
  drag 1 "$px" "$py" $((px + 40)) $((py + 30))
  kept first
  drag 1 $((px + 40)) $((py + 30)) $((px + 80)) $((py + 60))
  kept second
  read -r col row dx dy < <(python3 "$reader" moved "$out/first.json" "$out/second.json") || fail "the drag moved no piece"
  echo "piece $col,$row went $dx,$dy on the table for 40,30 on the screen"
  near "$dx" 78 2 && near "$dy" 59 2 || fail "a drag at 51.2% moved the piece by $dx,$dy table pixels, not 40,30 / 0.512"
  gx=$((px + 80)) gy=$((py + 60))
  target=$(python3 "$reader" snap "$out/second.json" "$col" "$row" "$gx" "$gy" 0.512 \
    $((X + 40)) $((Y + 90)) $((X + WIDTH - 40)) $((Y + HEIGHT - 60))) && break
  echo "no neighbour of piece $col,$row in sight"
done
[[ -n "$target" ]] || fail "no piece at 51.2% had a neighbour in sight"
read -r tx ty <<<"$target"
echo "dragging it from $gx,$gy to $tx,$ty"
drag 1 "$gx" "$gy" "$tx" "$ty"
kept snapped
python3 - "$out/snapped.json" "$col" "$row" <<'SNAPPED' || fail "the piece did not snap to its neighbour"
import json, sys
game = json.load(open(sys.argv[1]))
col, row, columns = int(sys.argv[2]), int(sys.argv[3]), game["columns"]
at = lambda c, r: game["records"][r * columns + c]
a = at(col, row)
snapped = [(c, r) for c, r in ((col + 1, row), (col - 1, row), (col, row + 1), (col, row - 1))
           if 0 <= c < columns and 0 <= r < game["rows"] and at(c, r)["joined"]
           and at(c, r)["x"] - a["x"] == at(c, r)["homeX"] - a["homeX"]
           and at(c, r)["y"] - a["y"] == at(c, r)["homeY"] - a["homeY"]]
print("joined:", a["joined"], "neighbours in place:", snapped)
sys.exit(0 if a["joined"] and snapped else 1)
SNAPPED

echo "== smaller and larger windows keep every piece on the table"
previous="$out/snapped.json"
for size in 700x520 1200x960; do
  xdotool windowsize --sync "$main" "${size%x*}" "${size#*x}"
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool key 0
  shot "fit-$size"
  # A drag of some piece has the game kept (a resize alone does not) and, measured, gives the
  # zoom of "fit" and where the table lies on the screen.
  read -r px py < <(python3 "$reader" spot "$out/fit-$size.png" $((X + 60)) $((Y + 100)) $((X + WIDTH - 260)) $((Y + HEIGHT - 210))) ||
    fail "no piece seen in a $size window"
  drag 1 "$px" "$py" $((px + 200)) $((py + 150))
  kept "fit-$size"
  read -r col row dx dy < <(python3 "$reader" moved "$previous" "$out/fit-$size.json") || fail "the drag moved no piece"
  zoom=$(python3 -c "print(200 / $dx)")
  echo "piece $col,$row went $dx,$dy on the table: zoom $zoom"
  python3 "$reader" inside "$out/fit-$size.png" "$out/fit-$size.json" "$col" "$row" "$px" "$py" "$dx" "$dy" "$zoom" \
    "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "pieces lie outside the table shown in a $size window"
  previous="$out/fit-$size.json"
done
echo "zoom, pan, a snap at 51.2% and resizing work on a 1,000-piece table"
