#!/usr/bin/env bash
# Start of the player: from process start to the end of a one-picture game at band 4 (151-200
# pieces, rotation on) run with --quit-after 0, which prepares, runs and paints the game before
# the event loop ends it, so it bounds the first frame from above. Also the peak resident
# memory of that run, and the time of cutting the same picture alone with jigsaw-tool. The
# player runs off screen and on a virtual X server with the xcb platform, as players run it
# (the xcb figures are the ones that count).
#     first_frame.sh BUILD_DIR OUT.json [RUNS]
set -euo pipefail
build="${1:?usage: first_frame.sh BUILD_DIR OUT.json [RUNS]}"
out="${2:?usage: first_frame.sh BUILD_DIR OUT.json [RUNS]}"
runs="${3:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert -seed 3 -size 1024x768 plasma:fractal "$work/picture.jpg"
cat > "$work/game.json" <<'JSON'
{"title": "First frame", "pictureOrder": 1, "pieceCountMin": 151, "pieceCountMax": 200, "optionFlags": 32,
 "pictures": [{"file": "picture.jpg", "pieceCount": {"min": 151, "max": 200}}]}
JSON
"$build/bin/jigsaw-tool" pack "$work/game.json" "$work/game.prj" >/dev/null 2>&1

# Seconds and peak KiB of one command, as "s kib".
measure() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -n 1; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

display=":$((500 + RANDOM % 400))"
# No reset when the last client leaves: a client connecting meanwhile would be refused.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done

: > "$work/offscreen" && : > "$work/xcb" && : > "$work/cut"
for _ in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen measure "$build/bin/vellacort-player" "$work/game.prj" --quit-after 0 >> "$work/offscreen"
  DISPLAY="$display" QT_QPA_PLATFORM=xcb measure "$build/bin/vellacort-player" "$work/game.prj" --quit-after 0 >> "$work/xcb"
  QT_QPA_PLATFORM=offscreen measure "$build/bin/jigsaw-tool" cut "$work/picture.jpg" --band 4 --rotation --json >> "$work/cut"
done
ms() { awk '{print $1 * 1000}' "$1" | median; }
mib() { awk '{print $2 / 1024}' "$1" | median; }
printf '{"runs": %d, "xcb": {"first_frame_ms_median": %s, "peak_rss_mib_median": %s}, "offscreen": {"first_frame_ms_median": %s, "peak_rss_mib_median": %s}, "cut_alone_ms_median": %s}\n' \
  "$runs" "$(ms "$work/xcb")" "$(mib "$work/xcb")" "$(ms "$work/offscreen")" "$(mib "$work/offscreen")" "$(ms "$work/cut")" | tee "$out"
