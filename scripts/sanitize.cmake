# Cache preload for the sanitizer build (scripts/test.sh --sanitize): clang with
# AddressSanitizer (leaks on) and UndefinedBehaviorSanitizer, every finding fatal,
# and the decoder's libFuzzer target.
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(CMAKE_CXX_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(VELMORIN_BUILD_FUZZERS ON CACHE BOOL "")
# The clang build of CI: any warning in our code fails it.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON CACHE BOOL "")
