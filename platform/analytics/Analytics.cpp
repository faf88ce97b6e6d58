/*
 * Loads the analytics JSON configuration from the main bundle at most once per process, through
 * call_once. The loaded state is shared under a mutex, so isConfigured and configuration give
 * false and an empty object until a read succeeds.
 */
#include "platform/analytics/Analytics.h"

#include <QFile>
#include <QJsonDocument>
#include <QtGlobal>

#include <mutex>

#include "platform/bundle/Bundle.h"

namespace platform::analytics {

namespace {
std::once_flag g_once;
std::mutex g_mutex;
bool g_configured = false;
QJsonObject g_configuration;
}  // namespace

std::filesystem::path configurationFile() {
    return bundle::BundleManager::shared().mainBundlePath() / "Analytics.json";
}

void configure() {
    std::call_once(g_once, [] {
        const auto path = QString::fromStdString(configurationFile().string());
        QFile file(path);
        // A file over 1 MiB gets the same warning as a missing one and is not read.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) {
            qWarning("analytics: no configuration at %s", qPrintable(path));
            return;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("analytics: malformed configuration at %s", qPrintable(path));
            return;
        }
        // Both fields are set together under the lock, and a failed read leaves them untouched.
        std::lock_guard lock(g_mutex);
        g_configuration = doc.object();
        g_configured = true;
    });
}

bool isConfigured() {
    std::lock_guard lock(g_mutex);
    return g_configured;
}

QJsonObject configuration() {
    std::lock_guard lock(g_mutex);
    return g_configuration;
}

}  // namespace platform::analytics
