#pragma once
// Fetches the catalogue's files and reports each fetch as a stream of results.
#include <QString>

#include <functional>
#include <memory>

#include "shared/model/Json.h"
#include "shared/model/Records.h"
#include "shared/network/Resource.h"
#include "platform/http/HttpClient.h"
#include "platform/runtime/Flow.h"

namespace network {

// The system's one HTTP client: its converter decodes every body as JSON.
using HttpClientType = platform::http::HttpClient<model::Json>;

class QuRepository {
public:
    explicit QuRepository(std::shared_ptr<HttpClientType> httpClient);
    virtual ~QuRepository() = default;
    QuRepository(const QuRepository&) = delete;
    QuRepository& operator=(const QuRepository&) = delete;

    // Each collection GETs the index file and yields loading, then success or error.
    virtual platform::runtime::Flow<Resource<model::ShowList>> fetchShows() const;
    // Each collection GETs `showId` (a detail file's full address) as it stands.
    virtual platform::runtime::Flow<Resource<model::ShowDetail>> fetchDetail(const QString& showId) const;

protected:
    // For test doubles that script their results.
    QuRepository() = default;

private:
    template <class T>
    static platform::runtime::Flow<Resource<T>> makeSafeApiCall(std::function<Resource<T>()> apiCall);

    std::shared_ptr<HttpClientType> httpClient;
};

}  // namespace network
