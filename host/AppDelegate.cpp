/*
 * Launch configures analytics at most once per process, and only when the analytics header exists
 * at build time.
 */
#include "host/AppDelegate.h"

#include <mutex>

#if __has_include("platform/analytics/Analytics.h")
#include "platform/analytics/Analytics.h"
#define VELMORIN_HAS_ANALYTICS 1
#endif

bool AppDelegate::didFinishLaunching() {
    static std::once_flag configured;
    std::call_once(configured, [] {
#ifdef VELMORIN_HAS_ANALYTICS
        platform::analytics::configure();
#endif
    });
    // Always true, so a launch is never refused.
    return true;
}
