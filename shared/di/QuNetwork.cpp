#include "di/QuNetwork.h"

#include "di/CatalogueConfig.h"

namespace di {

const QString QuNetwork::URL = QStringLiteral(VELMORIN_CATALOGUE_URL);
const QString QuNetwork::EndPoint::SHOWS = QStringLiteral("json/shows.json");
const QString QuNetwork::EndPoint::DETAIL = QStringLiteral("json/shows/");

}  // namespace di
