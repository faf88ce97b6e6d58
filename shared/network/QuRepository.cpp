#include "shared/network/QuRepository.h"

#include <exception>
#include <iostream>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "shared/di/QuNetwork.h"
#include "shared/network/ErrorCode.h"
#include "shared/network/QUError.h"

namespace network {

namespace {

// The failure line: the exception's message (the empty text included), or null when it
// carries none.
void printFailure(const std::exception& e) {
    const char* what = e.what();
    // An exception that does not give what() a text of its own only has the library's placeholder.
    const bool none = what == nullptr || what == e.std::exception::what();
    std::string line = none ? std::string("null") : std::string(what);
    line += '\n';
    static std::mutex mutex;  // one whole line at a time
    std::lock_guard lock(mutex);
    std::cout << line << std::flush;
}

}  // namespace

QuRepository::QuRepository(std::shared_ptr<HttpClientType> client) : httpClient(std::move(client)) {}

template <class T>
platform::runtime::Flow<Resource<T>> QuRepository::makeSafeApiCall(std::function<Resource<T>()> apiCall) {
    using R = Resource<T>;
    return platform::runtime::Flow<R>([apiCall = std::move(apiCall)](const auto& send) {
        try {
            send(R::Companion::loading());
            R r = apiCall();
            send(R::Companion::success(std::move(r.data)));
            return;
        } catch (const std::bad_alloc&) {
            throw;  // fatal
        } catch (const std::exception& e) {
            printFailure(e);
        }
        // Outside the guard: into a cancelled collection this throws the cancellation again.
        send(R::Companion::error(std::nullopt, QUError{ErrorCode::NETWORK_CONNECTION_FAILED, std::nullopt}));
    });
}

platform::runtime::Flow<Resource<model::ShowList>> QuRepository::fetchShows() const {
    // The flow owns the client, so it stays usable after the repository is gone.
    return makeSafeApiCall<model::ShowList>([client = httpClient] {
        const QString url = di::QuNetwork::URL() + di::QuNetwork::EndPoint::SHOWS;
        return Resource<model::ShowList>::Companion::success(client->get<model::ShowList>(url.toStdString()));
    });
}

platform::runtime::Flow<Resource<model::ShowDetail>> QuRepository::fetchDetail(const QString& showId) const {
    return makeSafeApiCall<model::ShowDetail>([client = httpClient, url = showId.toStdString()] {
        return Resource<model::ShowDetail>::Companion::success(client->get<model::ShowDetail>(url));
    });
}

}  // namespace network
