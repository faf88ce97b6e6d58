#pragma once
// A blocking HTTP GET over libcurl: one engine serves any number of threads at once.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::http {

// Limits of the transport. The defaults follow what a platform HTTP session allows.
struct EngineSettings {
    // Time to establish the connection (name lookup and TLS included).
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(300);
    // The whole transfer, redirects included.
    std::chrono::milliseconds transferTimeout = std::chrono::hours(24 * 7);
    // A transfer that receives nothing for this long fails; so does one whose speed
    // stays below one byte a second for this long (rounded up to whole seconds).
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    // Redirects followed before the request fails.
    long maxRedirects = 16;
    // Largest body accepted; a longer one fails the request instead of filling memory.
    std::size_t maxBodyBytes = std::size_t{32} * 1024 * 1024;
    // When not empty, the PEM certificates trusted for TLS peers in place of the system's.
    std::string trustedCertificatesPem;
    // When set, every request address passes through it before the transfer (a seam that
    // lets tests or a local mirror stand in for a compiled-in host). Must be thread-safe.
    std::function<std::string(const std::string&)> mapUrl;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string contentType;  // as declared by the server, possibly empty
    std::string effectiveUrl; // after redirects
};

// A failed transfer (no connection, malformed address, time-out, body too large, ...).
// The message is the transport's own description of what went wrong.
class HttpException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpEngine {
public:
    explicit HttpEngine(EngineSettings settings = {});
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    const EngineSettings& settings() const { return settings_; }

    // A plain GET: no headers, no body, no query of our own. Redirects are followed
    // (http and https only; from https only to https) and TLS peers are verified. The
    // body never holds more than maxBodyBytes. Every status is a response:
    // only a failed transfer throws HttpException. When the calling task's job
    // (platform::runtime::currentJob()) is cancelled, the transfer is abandoned
    // promptly and platform::runtime::CancellationException is thrown.
    // A connection that a finished transfer leaves open is kept and reused by a later
    // request to the same host.
    HttpResponse get(const std::string& url) const;

private:
    struct Sessions;
    EngineSettings settings_;
    // The transfer handles of finished requests, with their open connections.
    std::unique_ptr<Sessions> sessions_;
};

// Sets up libcurl (and OpenSSL under it) on an I/O thread now, so that the first transfer,
// which would otherwise do it, need not wait for it. Safe to call any number of times.
void prepareInBackground();

// Hands the allocator's free memory back to the system (every arena, not only the
// top of each heap). Cheap when there is little to give back.
void releaseFreeMemory();

}  // namespace platform::http
