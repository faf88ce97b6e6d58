#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
# --sanitize: the same with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks on) in build/sanitize, then the decoder's fuzzer for a bounded time.
set -euo pipefail
SANITIZE=$([[ "${1:-}" == --sanitize ]] && echo 1 || true)
if [[ $SANITIZE ]]; then source "$(dirname "$0")/sanitize-env.sh"; fi
source "$(dirname "$0")/build-env.sh"
cmake --build "$BUILD" --parallel "$(nproc)"
cd "$BUILD"
bash "$VELMORIN_ROOT/scripts/headless.sh" ctest --output-on-failure --timeout 600 -j "$(nproc)"
if [[ $SANITIZE ]]; then fuzz_decoder; fi
