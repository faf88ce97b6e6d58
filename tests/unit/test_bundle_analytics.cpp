/*
 * Checks that the analytics configuration file sits in the executable's folder, that configure()
 * loads it with collection_enabled present and false (the default passed is true), and that a
 * second configure() leaves the loaded configuration unchanged.
 */
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/bundle/Bundle.h"

TEST(Analytics, ConfiguresOnceFromTheFileBesideTheExecutable) {
    EXPECT_EQ(platform::analytics::configurationFile().parent_path(), platform::bundle::executableFolder());
    platform::analytics::configure();
    ASSERT_TRUE(platform::analytics::isConfigured());
    const QJsonObject first = platform::analytics::configuration();
    EXPECT_EQ(first.value("collection_enabled").toBool(true), false);
    platform::analytics::configure();
    EXPECT_EQ(platform::analytics::configuration(), first);
}
