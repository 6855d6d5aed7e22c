#!/usr/bin/env bash
# Start of the player: from process start to the end of a one-picture game at band 4 (151-200
# pieces, rotation on) run with --quit-after 0, which prepares, runs and paints the game before
# the event loop ends it, so it bounds the first frame from above. Also the peak resident
# memory of that run, and the time of cutting the same picture alone with jigsaw-tool.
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

export QT_QPA_PLATFORM=offscreen
: > "$work/player" && : > "$work/cut"
for _ in $(seq "$runs"); do
  measure "$build/bin/vellacort-player" "$work/game.prj" --quit-after 0 >> "$work/player"
  measure "$build/bin/jigsaw-tool" cut "$work/picture.jpg" --band 4 --rotation --json >> "$work/cut"
done
frame_ms=$(awk '{print $1 * 1000}' "$work/player" | median)
rss_mib=$(awk '{print $2 / 1024}' "$work/player" | median)
cut_ms=$(awk '{print $1 * 1000}' "$work/cut" | median)
printf '{"runs": %d, "first_frame_ms_median": %s, "peak_rss_mib_median": %s, "cut_alone_ms_median": %s}\n' \
  "$runs" "$frame_ms" "$rss_mib" "$cut_ms" | tee "$out"
