#include "platform/http/HttpEngine.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/runtime/Job.h"

namespace platform::http {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpException("libcurl could not be initialised");
    });
}

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};

// State shared between the transfer loop, curl's callbacks and the job's cancel callback.
struct Transfer {
    std::chrono::steady_clock::time_point lastReceived;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    std::atomic<bool> cancelled{false};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->cancelled.load(std::memory_order_relaxed)) return 0;  // abort the transfer
    t->lastReceived = std::chrono::steady_clock::now();
    if (n > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->lastReceived = std::chrono::steady_clock::now();
    return size * count;
}

// Unregisters the cancel callback before the handles it wakes are released.
class CancelRegistration {
public:
    CancelRegistration(runtime::Job* job, std::function<void()> cb) : job_(job) {
        if (job_) id_ = job_->onCancel(std::move(cb));
    }
    ~CancelRegistration() {
        if (job_ && id_ >= 0) job_->removeOnCancel(id_);
    }
    CancelRegistration(const CancelRegistration&) = delete;
    CancelRegistration& operator=(const CancelRegistration&) = delete;

private:
    runtime::Job* job_;
    int id_ = -1;
};

std::string describe(CURLcode code, const char* errorBuffer) {
    if (errorBuffer && *errorBuffer) return errorBuffer;
    return curl_easy_strerror(code);
}

void check(CURLcode code, const char* what) {
    if (code != CURLE_OK) throw HttpException(std::string(what) + ": " + curl_easy_strerror(code));
}

template <class V>
void set(CURL* h, CURLoption option, V value) {
    check(curl_easy_setopt(h, option, value), "libcurl refused a setting");
}

}  // namespace

HttpEngine::HttpEngine(EngineSettings settings) : settings_(std::move(settings)) { globalInit(); }

HttpResponse HttpEngine::get(const std::string& requested) const {
    runtime::ensureActive();
    const std::string url = settings_.mapUrl ? settings_.mapUrl(requested) : requested;

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw HttpException("libcurl could not create a transfer");

    Transfer transfer;
    transfer.maxBody = settings_.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* h = easy.get();
    set(h, CURLOPT_ERRORBUFFER, errorBuffer);
    set(h, CURLOPT_URL, url.c_str());
    set(h, CURLOPT_HTTPGET, 1L);
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_FOLLOWLOCATION, 1L);
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    set(h, CURLOPT_SSL_VERIFYPEER, 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, 2L);
    set(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    set(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.transferTimeout.count()));
    set(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    const auto idleSeconds = std::chrono::ceil<std::chrono::seconds>(settings_.idleTimeout).count();
    set(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<long long>(1, idleSeconds)));
    set(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    set(h, CURLOPT_WRITEFUNCTION, &onBody);
    set(h, CURLOPT_WRITEDATA, &transfer);
    set(h, CURLOPT_HEADERFUNCTION, &onHeader);
    set(h, CURLOPT_HEADERDATA, &transfer);

    if (curl_multi_add_handle(multi.get(), h) != CURLM_OK)
        throw HttpException("libcurl could not start the transfer");
    struct Detach {
        CURLM* m;
        CURL* e;
        ~Detach() { curl_multi_remove_handle(m, e); }
    } detach{multi.get(), h};

    // Cancelling the job wakes the loop below at once.
    CURLM* m = multi.get();
    CancelRegistration registration(runtime::currentJob(), [&transfer, m] {
        transfer.cancelled.store(true);
        curl_multi_wakeup(m);
    });

    CURLcode result = CURLE_OK;
    bool done = false;
    bool idle = false;
    transfer.lastReceived = std::chrono::steady_clock::now();
    while (!done) {
        int running = 0;
        const CURLMcode mc = curl_multi_perform(m, &running);
        if (mc != CURLM_OK) throw HttpException(std::string("libcurl: ") + curl_multi_strerror(mc));
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) {
                result = msg->data.result;
                done = true;
            }
        }
        if (transfer.cancelled.load()) throw runtime::CancellationException();
        if (done) break;
        if (running == 0) {
            // Finished without a message: should not happen, but never spin.
            result = CURLE_RECV_ERROR;
            break;
        }
        // Nothing at all received for the idle limit (connection set-up included).
        const auto now = std::chrono::steady_clock::now();
        const auto idleFor = now - transfer.lastReceived;
        if (idleFor >= settings_.idleTimeout) {
            idle = true;
            break;
        }
        // libcurl shortens this wait to its own next deadline.
        const auto untilIdle = std::chrono::ceil<std::chrono::milliseconds>(settings_.idleTimeout - idleFor);
        const int waitMs = static_cast<int>(std::min<long long>(1000, untilIdle.count()));
        const CURLMcode pc = curl_multi_poll(m, nullptr, 0, waitMs, nullptr);
        if (pc != CURLM_OK) throw HttpException(std::string("libcurl: ") + curl_multi_strerror(pc));
    }

    if (idle)
        throw HttpException("Operation timed out: nothing received for " +
                            std::to_string(settings_.idleTimeout.count()) + " ms");
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw HttpException("Response body is larger than " + std::to_string(settings_.maxBodyBytes) +
                            " bytes");
    if (result != CURLE_OK) throw HttpException(describe(result, errorBuffer));

    HttpResponse response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    if (char* type = nullptr; curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        response.contentType = type;
    if (char* eff = nullptr; curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &eff) == CURLE_OK && eff)
        response.effectiveUrl = eff;
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace platform::http
