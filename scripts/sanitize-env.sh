# Sourced by test.sh --sanitize: the build folder and set-up of the sanitizer run, and the
# decoder's fuzzing after the suite.
VELMORIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export BUILD_DIR=build/sanitize VELMORIN_CMAKE_CACHE=scripts/sanitize.cmake
# Every finding ends the process with a report; leaks are reported at exit.
# intercept_tls_get_addr=0: clang 14's runtime takes some dynamic TLS blocks for glibc 2.19's
# layout (a block that happens to start at that offset in its page), reads a bogus range
# before it, and its leak check at exit then dies with "Tracer caught signal 11" after a
# passing test, now and then, more often under load. Static TLS is still scanned.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$VELMORIN_ROOT/scripts/lsan.supp:print_suppressions=0

# The decoder's fuzzer, for a bounded time, from the sample catalogue's files; what it finds
# stays in the build folder's corpus for the next run.
fuzz_decoder() {
  local build="$VELMORIN_ROOT/$BUILD"
  mkdir -p "$build/fuzz-corpus"
  "$build/fuzz/decode_fuzzer" -max_total_time="${VELMORIN_FUZZ_SECONDS:-120}" -print_final_stats=1 \
    -dict="$VELMORIN_ROOT/fuzz/json.dict" \
    "$build/fuzz-corpus" "$VELMORIN_ROOT/catalogue/json"
}
