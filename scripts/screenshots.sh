#!/usr/bin/env bash
# Renders the application's screens in light and dark under Xvfb into PNG files in
# <build>/screenshots (every end-to-end test named *Screenshot* writes its own).
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
cmake --build "$BUILD" --parallel "$(nproc)" --target e2e_tests
mkdir -p "$BUILD/screenshots"
(cd "$BUILD/tests" && xvfb-run -a -s "-screen 0 1280x1024x24" ./e2e_tests --gtest_filter='*Screenshot*')
ls -1 "$BUILD"/screenshots/*.png
