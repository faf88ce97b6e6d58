#!/usr/bin/env bash
# Longest gap between frames from a link tap to 7 s after it, with a stand-in xdg-mime that
# sleeps 5 s. Modes, interleaved, RUNS times each (default 5); medians in ms:
#   none      no tap: the floor of this machine and window
#   launcher  LinkLauncher::openLink (the application's tap)
#   blocking  the desktop asked on the GUI thread, as a tap did before
# Usage: xvfb-run -a bash bench/link_tap_frames.sh [build dir, default build/test]
# (the build needs -DVELMORIN_BUILD_BENCH=ON)
set -euo pipefail
BUILD=${1:-build/test}
TOOL=$BUILD/bench/gui_thread/link_tap_frames
if [[ ! -x $TOOL ]]; then
  echo "missing $TOOL: build it first, e.g. cmake --build $BUILD --target velmorin_measure_programs" \
    "(a build configured with -DVELMORIN_BUILD_BENCH=ON)" >&2
  exit 1
fi
STANDIN=$(mktemp -d)
trap 'rm -rf "$STANDIN"' EXIT
printf '#!/bin/sh\nsleep 5\necho stand-in.desktop\n' > "$STANDIN/xdg-mime"
printf '#!/bin/sh\nexit 0\n' > "$STANDIN/xdg-open"
chmod +x "$STANDIN/xdg-mime" "$STANDIN/xdg-open"
export PATH="$STANDIN:$PATH" LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
declare -A results
for _ in $(seq "${RUNS:-5}"); do
  for mode in none launcher blocking; do
    results[$mode]+="$("$TOOL" "$mode") "
  done
done
for mode in none launcher blocking; do
  median=$(printf '%s\n' ${results[$mode]} | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$mode: runs ${results[$mode]}-> median ${median} ms"
done
