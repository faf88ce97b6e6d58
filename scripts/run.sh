#!/usr/bin/env bash
# Installs what is missing, builds the application and a loopback server for the bundled
# sample catalogue, starts that server on a free port and opens the app on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build/run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target velmorin catalogue_server
coproc SERVER { exec "$BUILD/tools/catalogue_server" --root catalogue --prefix /torvane/resources/main/velmorin/; }
SERVER_PID_=$SERVER_PID
trap 'kill "$SERVER_PID_" 2>/dev/null || true' EXIT
# The server prints "listening on <base address>" once it accepts connections.
if ! read -r line <&"${SERVER[0]}" || [[ $line != "listening on "* ]]; then
  echo "run.sh: the catalogue server did not start" >&2
  exit 1
fi
VELMORIN_CATALOGUE_URL=${line#listening on } "$BUILD/host/velmorin" "$@"
