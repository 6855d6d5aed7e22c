#!/usr/bin/env bash
# Sourced by the end-to-end tests: a fresh home and an X server of the test's own.
#     start_xserver OUT_FOLDER    (sets HOME, TMPDIR, DISPLAY, QT_QPA_PLATFORM=xcb and $xvfb)

start_xserver() {
  local out="$1"
  # A fresh home each run: no settings, high scores or kept games of an earlier run.
  export HOME="$out/home" TMPDIR="$out/tmp"
  rm -rf "$HOME" "$TMPDIR"
  mkdir -p "$HOME" "$TMPDIR"
  # Xvfb picks a free display itself and writes its number once it accepts clients. It must not
  # reset when its last client leaves: a client connecting during the reset (the window manager
  # after the probe below) is refused, and the reset drops every atom and root property.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -s "$out/display" ]] && break; sleep 0.1; done
  [[ -s "$out/display" ]] || { echo "no X server of our own" >&2; exit 1; }
  export DISPLAY=":$(<"$out/display")"
  # The number may come before a client can connect: wait until one can.
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  # A real window on that server, whatever the other tests run on.
  export QT_QPA_PLATFORM=xcb
}

# Ends the X server and waits for it: a server still shutting down removes its socket, which may
# by then belong to the next test's server on the same display number.
stop_xserver() {
  [[ -n "$xvfb" ]] || return 0
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}
