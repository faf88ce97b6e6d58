#pragma once
// The analytics layer: configured once at launch from its own configuration
// file (Analytics.json in the main bundle folder). It collects nothing and
// sends nothing anywhere.
#include <QJsonObject>

#include <filesystem>

namespace platform::analytics {

// Reads the configuration file, once per process; later calls do nothing.
// A missing or malformed file leaves the layer unconfigured, with a warning.
void configure();

// Whether configure() found and read its configuration file.
bool isConfigured();

// The configuration read by configure(); empty before it or when it failed.
QJsonObject configuration();

// The file configure() reads.
std::filesystem::path configurationFile();

}  // namespace platform::analytics
