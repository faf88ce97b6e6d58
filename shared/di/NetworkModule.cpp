/*
 * Defines two modules, each built on its first call and shared afterwards: one registers a single
 * HTTP client, and one registers a single repository that gets that client from the container.
 */
#include "shared/di/NetworkModule.h"

#include "shared/network/QuRepository.h"

namespace di {

using platform::inject::Container;
using platform::inject::Module;

std::shared_ptr<const Module> httpClientModule() {
    // The function-local static is initialised only once, even when first calls race, so every
    // call returns the same module.
    static const std::shared_ptr<const Module> module = [] {
        auto m = std::make_shared<Module>();
        m->single<network::HttpClientType>([](Container&) {
            return std::make_shared<network::HttpClientType>(
                std::make_shared<const platform::http::HttpEngine>(),
                model::Json{.ignoreUnknownKeys = true});
        });
        return m;
    }();
    return module;
}

std::shared_ptr<const Module> repositoryModule() {
    static const std::shared_ptr<const Module> module = [] {
        auto m = std::make_shared<Module>();
        m->single<network::QuRepository>([](Container& c) {
            // The client is looked up in the container that is resolving the repository, not taken
            // from httpClientModule directly.
            return std::make_shared<network::QuRepository>(c.get<network::HttpClientType>());
        });
        return m;
    }();
    return module;
}

}  // namespace di
