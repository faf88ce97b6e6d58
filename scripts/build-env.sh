# Sourced by test.sh and screenshots.sh: installs what is missing, configures the test
# build and sets up headless drawing. Callers then build what they need in "$BUILD".
cd "$(dirname "${BASH_SOURCE[0]}")/.."
VELMORIN_ROOT=$(pwd)
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build/test}
# The compiled-in catalogue address keeps its default: the end-to-end tests serve catalogue/
# on a free port and point the application at it through VELMORIN_CATALOGUE_URL.
cmake ${VELMORIN_CMAKE_CACHE:+-C "$VELMORIN_CMAKE_CACHE"} -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_BUILD_TESTS=ON
# Windows draw under Xvfb with Mesa's software OpenGL (llvmpipe), never offscreen.
export LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND= QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
