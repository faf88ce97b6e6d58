#pragma once
// An HTTP client with one content converter: every response body is handed to the
// converter, whatever content type or status the server declares.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/http/HttpEngine.h"
#include "platform/runtime/CoroutineScope.h"

namespace platform::http {

// Converter: any type with `template <class T> T decodeFromString(std::string_view) const`.
template <class Converter>
class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<const HttpEngine> engine, Converter converter = {})
        : engine_(std::move(engine)), converter_(std::move(converter)) {}

    // GET `url` and decode its body as T (the converter's exceptions pass through).
    template <class T>
    T get(const std::string& url) const {
        HttpResponse response = engine_->get(url);
        // Decoding a large body leaves much free memory with the allocator: once the body
        // and the decoder's working memory are gone, a job of its own hands it back to the
        // system, so that the caller (a cancelled one too) does not wait for it.
        struct Release {
            std::string& body;
            ~Release() {
                if (body.size() < kLargeBody) return;
                std::string().swap(body);
                runtime::Dispatchers::IO().dispatch([] { releaseFreeMemory(); });
            }
        } release{response.body};
        return converter_.template decodeFromString<T>(std::string_view(response.body));
    }

    // A body at least this large is followed by releaseFreeMemory() on the IO pool.
    static constexpr std::size_t kLargeBody = std::size_t{1} << 20;

    const HttpEngine& engine() const { return *engine_; }
    const Converter& converter() const { return converter_; }

private:
    std::shared_ptr<const HttpEngine> engine_;
    Converter converter_;
};

}  // namespace platform::http
