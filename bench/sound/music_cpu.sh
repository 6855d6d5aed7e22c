#!/usr/bin/env bash
# CPU cost of background music: the percentage of one core the process uses while the demo
# game's music plays looped into a private PulseAudio null sink, minus that of an idle sound
# engine, each the median of RUNS runs of SECONDS seconds.
#     music_cpu.sh BUILD_DIR OUT.json [SECONDS] [RUNS] [GAME.prj]
set -euo pipefail
build="${1:?usage: music_cpu.sh BUILD_DIR OUT.json [SECONDS] [RUNS] [GAME.prj]}"
out="${2:?usage: music_cpu.sh BUILD_DIR OUT.json [SECONDS] [RUNS] [GAME.prj]}"
seconds="${3:-10}"
runs="${4:-3}"
game="${5:-$build/bin/demo/VellacortDemo.prj}"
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
: > "$work/idle" && : > "$work/music"
for _ in $(seq "$runs"); do
  "$probe" none "$seconds" | awk '{print $1}' >> "$work/idle"
  read -r cpu playing < <("$probe" "$game" "$seconds")
  [ "$playing" = 1 ] || { echo "the music was not playing at the end" >&2; exit 1; }
  echo "$cpu" >> "$work/music"
done
idle=$(median < "$work/idle")
music=$(median < "$work/music")
extra=$(awk -v a="$music" -v b="$idle" 'BEGIN {printf "%.3f", a - b}')
printf '{"seconds": %d, "runs": %d, "idle_cpu_percent": %s, "music_cpu_percent": %s, "music_extra_cpu_percent": %s}\n' \
  "$seconds" "$runs" "$idle" "$music" "$extra" | tee "$out"
