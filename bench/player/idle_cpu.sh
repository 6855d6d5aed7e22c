#!/usr/bin/env bash
# A running game left alone: the processor time the player uses over 10 s, as a share of one
# core, while playing and while minimised; off screen and on a virtual X server with the xcb
# platform and a window manager, as players run it (the xcb figures are the ones that count).
# The game has 25-50 pieces and no sounds (the music's share belongs to the sound engine).
#     idle_cpu.sh BUILD_DIR OUT.json [SECONDS]
set -euo pipefail
build="${1:?usage: idle_cpu.sh BUILD_DIR OUT.json [SECONDS]}"
out="${2:?usage: idle_cpu.sh BUILD_DIR OUT.json [SECONDS]}"
seconds="${3:-10}"
work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

convert -seed 3 -size 800x600 plasma:fractal "$work/picture.jpg"
cat > "$work/game.json" <<'JSON'
{"title": "Idle game", "pictureOrder": 1, "pieceCountMin": 25, "pieceCountMax": 50,
 "pictures": [{"file": "picture.jpg", "pieceCount": {"min": 25, "max": 50}}]}
JSON
"$build/bin/jigsaw-tool" pack "$work/game.json" "$work/game.prj" >/dev/null

# Nanoseconds the process and all its threads have run.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f", s}'; }
# Percent of one core the process used over the measuring period.
idle_percent() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$seconds"
  after=$(cpu_ns "$1")
  awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN {printf "%.3f", (a - b) / (s * 1e9) * 100}'
}

QT_QPA_PLATFORM=offscreen "$build/bin/vellacort-player" "$work/game.prj" >/dev/null 2>&1 &
pids+=($!)
sleep 4 # cut, set up and drawn
offscreen=$(idle_percent "${pids[-1]}")
kill "${pids[-1]}"

display=":$((500 + RANDOM % 400))"
# No reset when the last client leaves: a client connecting meanwhile would be refused.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
QT_QPA_PLATFORM=xcb "$build/bin/vellacort-player" "$work/game.prj" >/dev/null 2>&1 &
player=$!
pids+=($player)
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "Idle game" 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
  sleep 0.2
done
[[ -n "$window" ]] || { echo "the game window never showed" >&2; exit 1; }
sleep 3
playing=$(idle_percent "$player")
xdotool windowminimize --sync "$window"
sleep 1
minimised=$(idle_percent "$player")

printf '{"seconds": %s, "xcb": {"playing_percent_of_a_core": %s, "minimised_percent_of_a_core": %s}, "offscreen": {"playing_percent_of_a_core": %s}}\n' \
  "$seconds" "$playing" "$minimised" "$offscreen" | tee "$out"
