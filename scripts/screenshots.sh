#!/usr/bin/env bash
# Renders the application's screens in light and dark under Xvfb into PNG files in
# <build>/screenshots (every end-to-end test named *Screenshot* writes its own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=ON \
  -DVELMORIN_CATALOGUE_URL="http://127.0.0.1:8765/torvane/resources/main/velmorin/"
cmake --build "$BUILD" --parallel "$(nproc)" --target e2e_tests
export LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND= QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$BUILD/screenshots"
(cd "$BUILD/tests" && xvfb-run -a -s "-screen 0 1280x1024x24" ./e2e_tests --gtest_filter='*Screenshot*')
ls -1 "$BUILD"/screenshots/*.png
