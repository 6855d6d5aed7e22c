#!/usr/bin/env bash
# The demo game and its welcome page on a virtual X server with the xcb platform and a window
# manager: how long after the game starts the page shows, the memory of all the game's
# processes while it shows (resident and proportional), and, once the page is left, the game's
# own memory and the processes that remain.
#     pages.sh BUILD_DIR OUT.json
set -euo pipefail
build="${1:?usage: pages.sh BUILD_DIR OUT.json}"
out="${2:?usage: pages.sh BUILD_DIR OUT.json}"
game="$build/bin/demo/vellacort-demo"
work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

display=":$((500 + RANDOM % 400))"
# No reset when the last client leaves: a client connecting meanwhile would be refused.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

now_ms() { date +%s%3N; }
# The id of the first visible window whose title matches, waiting at most 60 s.
window() {
  for _ in $(seq 1200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  echo "no window '$1'" >&2
  return 1
}
# The process and every process below it.
tree() {
  echo "$1"
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree "$child"; done
}
# "resident proportional" MiB of the given processes together.
memory() {
  local rss=0 pss=0 p
  for p in "$@"; do
    read -r r s < <(awk '/^Rss:/ {r += $2} /^Pss:/ {s += $2} END {print r, s}' /proc/"$p"/smaps_rollup 2>/dev/null || echo "0 0")
    rss=$((rss + r)) pss=$((pss + s))
  done
  echo "$((rss / 1024)) $((pss / 1024))"
}

started=$(now_ms)
"$game" >/dev/null 2>&1 &
player=$!
pids+=($player)
welcome=$(window "Welcome to Vellacort Jigsaw")
shown_ms=$(( $(now_ms) - started ))
sleep 3 # the page settles
mapfile -t processes < <(tree "$player")
shown_count=${#processes[@]}
read -r shown_rss shown_pss < <(memory "${processes[@]}")
read -r game_shown_rss _ < <(memory "$player")

xdotool windowactivate --sync "$welcome" key alt+F4 2>/dev/null
window "Vellacort Jigsaw - Nature" >/dev/null
sleep 3
mapfile -t processes < <(tree "$player")
read -r play_rss play_pss < <(memory "$player")
helpers=$(( ${#processes[@]} - 1 ))

printf '{"xcb": {"page_shown_ms_after_start": %s, "page_shown": {"processes": %d, "all_rss_mib": %s, "all_pss_mib": %s, "game_rss_mib": %s}, "playing_after_page": {"game_rss_mib": %s, "game_pss_mib": %s, "helper_processes": %d}}}\n' \
  "$shown_ms" "$shown_count" "$shown_rss" "$shown_pss" "$game_shown_rss" "$play_rss" "$play_pss" "$helpers" | tee "$out"
