#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build/test}
# The end-to-end tests serve catalogue/ themselves at this loopback address.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=ON \
  -DVELMORIN_CATALOGUE_URL="http://127.0.0.1:8765/torvane/resources/main/velmorin/"
cmake --build "$BUILD" --parallel "$(nproc)"
# Windows draw under Xvfb with Mesa's software OpenGL (llvmpipe), never offscreen.
export LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND= QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
cd "$BUILD"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j "$(nproc)"
