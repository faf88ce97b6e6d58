#!/usr/bin/env bash
# Installs what is missing, builds the application against a loopback server
# that serves the bundled sample catalogue, starts that server and opens the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
PORT=${VELMORIN_PORT:-8765}
BUILD=${BUILD_DIR:-build/run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=OFF \
  -DVELMORIN_CATALOGUE_URL="http://127.0.0.1:${PORT}/torvane/resources/main/velmorin/"
cmake --build "$BUILD" --parallel "$(nproc)" --target velmorin catalogue_server
"$BUILD/tools/catalogue_server" --root catalogue --port "$PORT" \
  --prefix /torvane/resources/main/velmorin/ &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
sleep 0.3
"$BUILD/host/velmorin" "$@"
