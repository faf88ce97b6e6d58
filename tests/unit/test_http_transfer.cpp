// The libcurl engine against loopback servers: bodies over the cap, and redirects
// between http and https (a TLS server with a certificate made for the test).
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "platform/http/HttpEngine.h"

using platform::http::EngineSettings;
using platform::http::HttpEngine;
using platform::http::HttpException;

namespace {

// A self-signed certificate for 127.0.0.1 and its key, made at run time.
struct TestCertificate {
    // The P-256 key and the empty certificate are made as members are initialised. The constructor
    // throws if either is null.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{X509_new(), &X509_free};
    std::string pem;

    TestCertificate() {
        if (!key || !cert) throw std::runtime_error("OpenSSL could not make a key");
        X509* x = cert.get();
        // Version value 2 means an X.509 v3 certificate, needed for the extension below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // The certificate is valid from an hour ago to a day ahead, which leaves room for clock
        // skew.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, key.get());
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equals subject, so the certificate is self-signed with its own key.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(x, san, -1);
        X509_EXTENSION_free(san);
        if (X509_sign(x, key.get(), EVP_sha256()) == 0) throw std::runtime_error("OpenSSL could not sign");
        // The PEM text is written into a memory BIO and copied out; the test hands it to the
        // engine as trustedCertificatesPem.
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_X509(bio.get(), x);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        pem.assign(data, static_cast<size_t>(size));
    }
};

// An https server on 127.0.0.1 and a free port.
class TlsServer {
public:
    template <class Setup>
    TlsServer(const TestCertificate& certificate, Setup&& setup) : server_(certificate.cert.get(), certificate.key.get()) {
        if (!server_.is_valid()) throw std::runtime_error("TlsServer: no TLS context");
        setup(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("TlsServer: cannot bind 127.0.0.1");
        // The socket listens from here on: connections wait in its backlog until accepted.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order is wait, stop, then join. Joining without stop would block on the listen loop
    // forever.
    ~TlsServer() {
        while (!server_.is_running()) std::this_thread::yield();  // stop() only ends a running loop
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

// The target is computed per request, so it can read addresses set after the server was built.
void redirect(httplib::Server& s, const std::string& from, std::function<std::string()> to) {
    s.Get(from, [to = std::move(to)](const httplib::Request&, httplib::Response& res) { res.set_redirect(to(), 302); });
}

void content(httplib::Server& s, const std::string& path, const std::string& body) {
    s.Get(path, [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
}

// Sends 16 KiB chunks for as long as the client reads them.
void endless(httplib::Response& res) {
    // The static chunk is built once and shared by all calls. A failed write (the client stopped
    // reading) returns false and ends the provider.
    static const std::string chunk(16 * 1024, 'x');
    res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        return sink.write(chunk.data(), chunk.size());
    });
}

}  // namespace

TEST(HttpBody, EndlessBodyWithoutLengthFailsAtTheCap) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) { endless(res); });
    });
    EngineSettings settings;
    // The cap is 1 MiB, or 1048576 bytes, which the exact message below names.
    settings.maxBodyBytes = 1 << 20;
    try {
        HttpEngine(settings).get(server.url("/endless"));
        FAIL() << "a body over the cap must fail";
    } catch (const HttpException& e) {
        EXPECT_EQ(std::string(e.what()), "Response body is larger than 1048576 bytes");
    }
}

TEST(HttpBody, BufferNeverExceedsTheCap) {
    // Both bodies are exactly at the cap, so they succeed. Their capacity shows the buffer never
    // grew past it.
    constexpr size_t kCap = 1 << 20;
    const std::string full(kCap, 'y');
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(full, "text/plain"); });
        s.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
                if (offset >= full.size()) {
                    sink.done();
                    return true;
                }
                // The writes are 10,000 bytes each, and the last is 1048576 − 104×10000 = 8576
                // bytes.
                return sink.write(full.data() + offset, std::min<size_t>(10'000, full.size() - offset));
            });
        });
        s.Get("/short", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // "{}" is sent on the first call and done() on the next, with no length announced.
                if (offset == 0) sink.write("{}", 2);
                else sink.done();
                return true;
            });
        });
    });
    EngineSettings settings;
    settings.maxBodyBytes = kCap;
    const HttpEngine engine(settings);
    for (const char* path : {"/sized", "/chunked"}) {
        const auto response = engine.get(server.url(path));
        EXPECT_EQ(response.body, full) << path;
        EXPECT_LE(response.body.capacity(), kCap) << path;
    }
    // A short body of unknown length does not keep the cap's reservation.
    const auto small = engine.get(server.url("/short"));
    EXPECT_EQ(small.body, "{}");
    // Less than half the cap shows that a buffer reserved for a body of unknown length is shrunk
    // to what arrived.
    EXPECT_LT(small.body.capacity(), kCap / 2);
}

struct RedirectCase {
    const char* name;
    // The leading /http or /https picks the server, and the rest is the path on it.
    const char* start;  // path on either server: /http/... or /https/...
    const char* body;   // expected body; nullptr: the transfer is refused
};

// gtest prints the case's name instead of raw bytes.
void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class HttpRedirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(HttpRedirect, NeverFromHttpsToHttp) {
    // Static, so the key and certificate are made once for all cases.
    static const TestCertificate certificate;
    // Each server's paths: /end (content), /to-http, /to-https (absolute redirects to the
    // other or same scheme's /end), /to-http-via-https and /relative.
    std::string httpBase, httpsBase;
    // The same routes go on both servers. Targets read httpBase and httpsBase by reference at
    // request time, after they are set below.
    const auto setup = [&](httplib::Server& s, const std::string& scheme) {
        content(s, "/end", "reached over " + scheme);
        redirect(s, "/to-http", [&] { return httpBase + "/end"; });
        redirect(s, "/to-https", [&] { return httpsBase + "/end"; });
        redirect(s, "/to-https-then-http", [&] { return httpsBase + "/to-http"; });
        redirect(s, "/relative", [] { return std::string("/end"); });
    };
    LoopbackServer plain([&](httplib::Server& s) { setup(s, "http"); });
    TlsServer tls(certificate, [&](httplib::Server& s) { setup(s, "https"); });
    httpBase = plain.url("");
    httpsBase = tls.url("");

    EngineSettings settings;
    // Trusting the test's own certificate lets the https transfers succeed.
    settings.trustedCertificatesPem = certificate.pem;
    const HttpEngine engine(settings);
    const std::string start = GetParam().start;
    // substr drops the selector. "/https/end" becomes "/end" on the TLS server, and
    // "/http/to-http" becomes "/to-http" on the plain one.
    const std::string url = start.rfind("/https/", 0) == 0 ? tls.url(start.substr(6)) : plain.url(start.substr(5));
    if (GetParam().body) {
        EXPECT_EQ(engine.get(url).body, GetParam().body);
    } else {
        try {
            engine.get(url);
            FAIL() << "the redirect to http must be refused";
        } catch (const HttpException& e) {
            EXPECT_EQ(std::string(e.what()), "Refused a redirect from https to http");
        }
    }
}

// A redirect from https to http is refused at any hop, including after an earlier http-to-https
// hop, while relative and same-scheme redirects on https succeed.
INSTANTIATE_TEST_SUITE_P(
    Schemes, HttpRedirect,
    ::testing::Values(RedirectCase{"HttpToHttp", "/http/to-http", "reached over http"},
                      RedirectCase{"HttpToHttps", "/http/to-https", "reached over https"},
                      RedirectCase{"HttpsToHttps", "/https/to-https", "reached over https"},
                      RedirectCase{"HttpsRelative", "/https/relative", "reached over https"},
                      RedirectCase{"HttpsDirect", "/https/end", "reached over https"},
                      RedirectCase{"HttpsToHttpRefused", "/https/to-http", nullptr},
                      RedirectCase{"HttpsHopToHttpRefused", "/https/to-https-then-http", nullptr},
                      RedirectCase{"HttpThenHttpsToHttpRefused", "/http/to-https-then-http", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
