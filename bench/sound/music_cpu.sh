#!/usr/bin/env bash
# CPU cost of background music: the percentage of one core the process uses while the demo
# game's music plays looped into a private PulseAudio null sink, in the first round of the
# tune and in a later one (from LATER seconds on; the demo's tune lasts about 50 s), beside
# that of an idle sound engine; each the median of RUNS runs of SECONDS seconds.
#     music_cpu.sh BUILD_DIR OUT.json [SECONDS] [RUNS] [LATER] [GAME.prj]
set -euo pipefail
usage="usage: music_cpu.sh BUILD_DIR OUT.json [SECONDS] [RUNS] [LATER] [GAME.prj]"
build="${1:?$usage}"
out="${2:?$usage}"
seconds="${3:-10}"
runs="${4:-3}"
later="${5:-60}"
game="${6:-$build/bin/demo/VellacortDemo.prj}"
probe="$build/bench/sound/sound-cpu-probe"
work="$(mktemp -d)"
mkdir -m 700 "$work/run" "$work/home"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run" \
  pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --log-level=error \
  -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" &
server_pid=$!
export PULSE_SERVER="unix:$work/run/native"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
: > "$work/idle" && : > "$work/first" && : > "$work/later"
for _ in $(seq "$runs"); do
  "$probe" none "$seconds" | awk '{print $1}' >> "$work/idle"
  read -r first next playing < <("$probe" "$game" "$seconds" "$later")
  [ "$playing" = 1 ] || { echo "the music was not playing at the end" >&2; exit 1; }
  echo "$first" >> "$work/first"
  echo "$next" >> "$work/later"
done
idle=$(median < "$work/idle")
first=$(median < "$work/first")
next=$(median < "$work/later")
printf '{"seconds": %d, "runs": %d, "idle_cpu_percent": %s, "music_first_round_cpu_percent": %s, "music_later_round_cpu_percent": %s}\n' \
  "$seconds" "$runs" "$idle" "$first" "$next" | tee "$out"
