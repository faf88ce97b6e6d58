/*
 * Decides whether text is an absolute http or https address with a host, parsing it with QUrl in
 * strict mode so that malformed text is refused.
 */
#include "platform/http/WebAddress.h"

#include <QUrl>

namespace platform::http {

bool isWebAddress(const QString& text) {
    if (text.isEmpty()) return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace platform::http
