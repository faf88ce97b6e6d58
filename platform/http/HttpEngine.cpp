#include "platform/http/HttpEngine.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/runtime/CoroutineScope.h"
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
    CURL* easy = nullptr;
    std::chrono::steady_clock::time_point lastReceived;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    // The Location header of the response whose headers are arriving.
    std::string location;
    // A redirect from https to this other scheme was refused.
    std::optional<std::string> refusedRedirect;
    std::atomic<bool> cancelled{false};
};

// The scheme of an address or reference, in lower case; nothing for a relative reference.
std::optional<std::string> schemeOf(std::string_view ref) {
    const size_t colon = ref.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(ref[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok || c > 0x7f) return std::nullopt;
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Makes room for `more` bytes in the body without ever holding more than the cap, and
// without growing by copying: a body of announced length gets exactly that length, one
// of unknown length the cap at once (its pages take memory only as they are written).
bool makeRoom(Transfer& t, size_t more) {
    if (more > t.maxBody - t.body.size()) return false;
    const size_t needed = t.body.size() + more;
    if (needed <= t.body.capacity()) return true;
    curl_off_t announced = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const bool fits = announced >= 0 && static_cast<size_t>(announced) >= needed &&
                      static_cast<size_t>(announced) <= t.maxBody;
    t.body.reserve(fits ? static_cast<size_t>(announced) : t.maxBody);
    return true;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->cancelled.load(std::memory_order_relaxed)) return 0;  // abort the transfer
    t->lastReceived = std::chrono::steady_clock::now();
    if (!makeRoom(*t, n)) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// Sees the headers of every response, redirects included: a redirect from an https
// address to any other scheme ends the transfer before it is followed.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastReceived = std::chrono::steady_clock::now();
    const std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        t->location.clear();  // the status line of the next response
    } else if (startsWithNoCase(line, "location:")) {
        t->location = std::string(trimmed(line.substr(9)));
    } else if (trimmed(line).empty() && !t->location.empty()) {
        long code = 0;
        char* current = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &current);
        const auto target = schemeOf(t->location);  // a relative reference keeps the scheme
        if (code >= 300 && code < 400 && current && schemeOf(current) == "https" && target && *target != "https") {
            t->refusedRedirect = *target;
            return 0;
        }
    }
    return n;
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

// One transfer's handles. The multi handle keeps the connections of finished transfers in
// its cache, so the next transfer to the same host reuses one instead of connecting again.
// Used by one thread at a time.
struct Session {
    std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
};

}  // namespace

// Idle sessions, ready for the next request: at most as many as requests ran at once,
// bounded by kMaxIdle.
struct HttpEngine::Sessions {
    static constexpr std::size_t kMaxIdle = 8;
    std::mutex mutex;
    std::vector<std::unique_ptr<Session>> idle;

    std::unique_ptr<Session> take() {
        {
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                std::unique_ptr<Session> s = std::move(idle.back());
                idle.pop_back();
                return s;
            }
        }
        auto s = std::make_unique<Session>();
        if (!s->easy || !s->multi) throw HttpException("libcurl could not create a transfer");
        return s;
    }
    void give(std::unique_ptr<Session> s) {
        std::lock_guard lock(mutex);
        if (idle.size() < kMaxIdle) idle.push_back(std::move(s));
    }
};

// libcurl (and OpenSSL under it) is set up by the first transfer, on the thread that runs
// it, so that making the client costs the GUI thread nothing at start.
HttpEngine::HttpEngine(EngineSettings settings)
    : settings_(std::move(settings)), sessions_(std::make_unique<Sessions>()) {}

HttpEngine::~HttpEngine() = default;

void prepareInBackground() {
    runtime::Dispatchers::IO().dispatch([] {
        // A failure here is left to the first transfer, which tries again and reports it.
        try {
            globalInit();
        } catch (const HttpException&) {
        }
    });
}

HttpResponse HttpEngine::get(const std::string& requested) const {
    runtime::ensureActive();
    globalInit();
    const std::string url = settings_.mapUrl ? settings_.mapUrl(requested) : requested;

    // The session goes back to the pool once the transfer is detached from it (below).
    struct Lease {
        Sessions& pool;
        std::unique_ptr<Session> session;
        ~Lease() { pool.give(std::move(session)); }
    } lease{*sessions_, sessions_->take()};
    CURL* h = lease.session->easy.get();
    CURLM* m = lease.session->multi.get();
    // Every option back to its default; open connections and caches stay.
    curl_easy_reset(h);

    Transfer transfer;
    transfer.easy = h;
    transfer.maxBody = settings_.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    set(h, CURLOPT_ERRORBUFFER, errorBuffer);
    set(h, CURLOPT_URL, url.c_str());
    set(h, CURLOPT_HTTPGET, 1L);
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_FOLLOWLOCATION, 1L);
    // An https address never leads to plain http (each hop is checked in onHeader too).
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, schemeOf(url) == "https" ? "https" : "http,https");
    set(h, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    set(h, CURLOPT_SSL_VERIFYPEER, 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.trustedCertificatesPem.empty()) {
        curl_blob blob{const_cast<char*>(settings_.trustedCertificatesPem.data()),
                       settings_.trustedCertificatesPem.size(), CURL_BLOB_COPY};
        set(h, CURLOPT_CAINFO_BLOB, &blob);
    }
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

    if (curl_multi_add_handle(m, h) != CURLM_OK)
        throw HttpException("libcurl could not start the transfer");
    struct Detach {
        CURLM* m;
        CURL* e;
        ~Detach() { curl_multi_remove_handle(m, e); }
    } detach{m, h};

    // Cancelling the job wakes the loop below at once.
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
    if (transfer.refusedRedirect)
        throw HttpException("Refused a redirect from https to " + *transfer.refusedRedirect);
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
    // A short body of unknown length gives back the rest of its reservation.
    if (transfer.body.capacity() / 2 > transfer.body.size()) transfer.body.shrink_to_fit();
    response.body = std::move(transfer.body);
    return response;
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform::http
