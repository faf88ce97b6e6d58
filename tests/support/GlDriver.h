#pragma once
// Under AddressSanitizer's leak check, the tests that open windows keep Mesa's DRI driver
// loaded until the process ends.
//
// Mesa's GLX opens the driver with dlopen() and closes it again when Qt closes the display
// at exit, before the leak check runs. Blocks the driver allocated for itself and still
// refers to from its own globals then have no root left, and their allocation stacks point
// into a library no longer mapped, which no suppression can name. Opened here first with
// RTLD_NODELETE, the driver is never unmapped: its globals stay roots to the end and those
// blocks are not leaks. Nothing happens in other builds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORIN_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORIN_TEST_LEAK_CHECK 1
#endif

#if defined(VELMORIN_TEST_LEAK_CHECK) && defined(VELMORIN_GL_DRIVER)
#include <dlfcn.h>
#endif

namespace testing_support {

// Call before the first window is created.
inline void keepGlDriverLoaded() {
#if defined(VELMORIN_TEST_LEAK_CHECK) && defined(VELMORIN_GL_DRIVER)
    // The same flags as Mesa's own dlopen() of it; a missing driver leaves GLX to report.
    dlopen(VELMORIN_GL_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

}  // namespace testing_support
