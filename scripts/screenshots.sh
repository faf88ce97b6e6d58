#!/usr/bin/env bash
# Renders the application's screens in light and dark under an Xvfb of its own into PNG
# files in <build>/screenshots (every end-to-end test named *Screenshot* writes its own).
set -euo pipefail
source "$(dirname "$0")/build-env.sh"
cmake --build "$BUILD" --parallel "$(nproc)" --target e2e_tests
mkdir -p "$BUILD/screenshots"
(cd "$BUILD/tests" && bash "$VELMORIN_ROOT/scripts/headless.sh" ./e2e_tests --gtest_filter='*Screenshot*')
ls -1 "$BUILD"/screenshots/*.png
