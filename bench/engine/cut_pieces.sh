#!/usr/bin/env bash
# Cutting a 6000 x 4000 photograph into about 5,000 pieces with rotation, as jigsaw-tool cut
# --pieces does it: wall time, processor time and peak resident memory of the whole process.
#     cut_pieces.sh BUILD_DIR OUT.json [RUNS]
set -euo pipefail
build="${1:?usage: cut_pieces.sh BUILD_DIR OUT.json [RUNS]}"
out="${2:?usage: cut_pieces.sh BUILD_DIR OUT.json [RUNS]}"
runs="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert /usr/share/backgrounds/mate/nature/Aqua.jpg -resize '6000x4000!' -quality 90 "$work/picture.jpg"

# Wall seconds, processor seconds and peak KiB of one command, as "wall cpu kib".
measure() { /usr/bin/time -f "%e %U %S %M" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{print $1, $2 + $3, $4}'; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

export QT_QPA_PLATFORM=offscreen
: > "$work/runs"
for _ in $(seq "$runs"); do
  measure "$build/bin/jigsaw-tool" cut "$work/picture.jpg" --templates "$build/bin/all.pzkt" --pieces 5000 \
    --rotation --seed 1 >> "$work/runs"
done
pieces=$("$build/bin/jigsaw-tool" cut "$work/picture.jpg" --templates "$build/bin/all.pzkt" --pieces 5000 --seed 1 |
  awk '{print $2 * $4}')
wall_ms=$(awk '{print $1 * 1000}' "$work/runs" | median)
cpu_ms=$(awk '{print $2 * 1000}' "$work/runs" | median)
rss_mib=$(awk '{print $3 / 1024}' "$work/runs" | median)
printf '{"runs": %d, "pieces": %d, "wall_ms_median": %s, "cpu_ms_median": %s, "peak_rss_mib_median": %s}\n' \
  "$runs" "$pieces" "$wall_ms" "$cpu_ms" "$rss_mib" | tee "$out"
