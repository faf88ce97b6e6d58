# Sourced by test.sh and screenshots.sh: installs what is missing, configures the test
# build and sets up headless drawing. Callers then build what they need in "$BUILD".
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build/test}
# The end-to-end tests serve catalogue/ themselves at this loopback address.
cmake ${VELMORIN_CMAKE_CACHE:+-C "$VELMORIN_CMAKE_CACHE"} -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=ON \
  -DVELMORIN_CATALOGUE_URL="http://127.0.0.1:8765/torvane/resources/main/velmorin/"
# Windows draw under Xvfb with Mesa's software OpenGL (llvmpipe), never offscreen.
export LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND= QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
