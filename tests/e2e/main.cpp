// End-to-end tests: the whole application in a real window (run under Xvfb).
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/e2e/AppFixture.h"
#include "tests/support/GlDriver.h"

int main(int argc, char** argv) {
    // Listing the tests (at build time, without a display) needs no window system.
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<QGuiApplication> app;
    if (!listing) {
        testing_support::keepGlDriverLoaded();
        app = std::make_unique<QGuiApplication>(argc, argv);
        host::configureApplication();
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CatalogueEnvironment);  // gtest owns it
    return RUN_ALL_TESTS();
}
