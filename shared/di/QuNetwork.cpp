/*
 * Picks the catalogue's base address. It is the compiled-in one unless the environment variable
 * holds an absolute http or https address that ends in a slash and has no query or fragment. The
 * choice is made once per run, and a rejected value is reported on standard error.
 */
#include "shared/di/QuNetwork.h"

#include <QUrl>

#include <cstdio>

#include "shared/di/CatalogueConfig.h"
#include "platform/http/WebAddress.h"

namespace di {

QString catalogueAddress(const std::optional<QString>& fromEnvironment, const QString& compiled,
                         QString* complaint) {
    if (!fromEnvironment) return compiled;
    const QString& value = *fromEnvironment;
    const QUrl url(value, QUrl::StrictMode);
    const bool usable = platform::http::isWebAddress(value) && !url.hasQuery() && !url.hasFragment() &&
                        value.endsWith(u'/');
    if (usable) return value;
    if (complaint)
        *complaint = QStringLiteral("VELMORIN_CATALOGUE_URL ignored: \"%1\" is not an absolute http or https "
                                    "address ending in \"/\"; using %2")
                         .arg(value, compiled);
    return compiled;
}

QString QuNetwork::URL() {
    static const QString url = [] {
        const char* name = "VELMORIN_CATALOGUE_URL";
        // An unset variable gives the compiled address without a message; a variable that is set
        // but not usable is reported.
        const auto fromEnvironment =
            qEnvironmentVariableIsSet(name) ? std::optional<QString>(qEnvironmentVariable(name)) : std::nullopt;
        QString complaint;
        const QString chosen = catalogueAddress(fromEnvironment, QStringLiteral(VELMORIN_CATALOGUE_URL), &complaint);
        if (!complaint.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(complaint));
        return chosen;
    }();
    return url;
}

const QString QuNetwork::EndPoint::SHOWS = QStringLiteral("json/shows.json");
const QString QuNetwork::EndPoint::DETAIL = QStringLiteral("json/shows/");

}  // namespace di
