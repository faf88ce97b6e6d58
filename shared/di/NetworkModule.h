#pragma once
// The modules of the catalogue client: the one HTTP client and the one repository.
#include <memory>

#include "platform/inject/Container.h"

namespace di {

// The HTTP client (network::HttpClientType): a single instance whose converter decodes
// every body as JSON, skipping keys the records do not declare.
std::shared_ptr<const platform::inject::Module> httpClientModule();
// network::QuRepository, a single instance built from the container's HTTP client.
std::shared_ptr<const platform::inject::Module> repositoryModule();

}  // namespace di
