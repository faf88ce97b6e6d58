#!/usr/bin/env bash
# Runs a command against an X server of its own: Xvfb picks a free display itself
# (-displayfd), so several runs on one machine never race for a display number; the
# command starts once the server says it accepts connections, and the server ends with it.
#   bash scripts/headless.sh COMMAND [ARGS...]
# Clients authenticate with a cookie kept in a private file (as xvfb-run does); the server
# listens on its local socket only.
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/velmorin-x.XXXXXX")
xvfb_pid=
cleanup() {
  if [[ $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One cookie for any display number and any address (family "wild", empty number), so it
# can be written before the server has chosen its display.
export XAUTHORITY=$dir/Xauthority
: >"$XAUTHORITY"
cookie=$(mcookie)
name=MIT-MAGIC-COOKIE-1
printf 'ffff 0000  0000  %04x %s %04x %s\n' "${#name}" "$(printf %s "$name" | od -An -tx1 | tr -d ' \n')" \
  "$((${#cookie} / 2))" "$cookie" | xauth -q -f "$XAUTHORITY" nmerge -

# Xvfb writes the display number to the pipe once it is ready, then closes its end: a
# server that fails to start closes it without a number.
exec {display_fd}< <(exec Xvfb -displayfd 3 3>&1 1>"$dir/xvfb.log" 2>&1 -nolisten tcp -auth "$XAUTHORITY" \
  -screen 0 "${VELMORIN_SCREEN:-1280x1024x24}")
xvfb_pid=$!
# The limit only ends a server start that hangs.
if ! read -r -t 120 -u "$display_fd" number || [[ ! $number =~ ^[0-9]+$ ]]; then
  echo "headless.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
exec {display_fd}<&-
export DISPLAY=:$number

status=0
"$@" || status=$?
exit "$status"
