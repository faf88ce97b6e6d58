// The libcurl engine against loopback servers: statuses, redirects, limits, cancellation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpEngine.h"
#include "platform/runtime/CoroutineScope.h"
#include "tests/support/TestNames.h"

using platform::http::EngineSettings;
using platform::http::HttpEngine;
using platform::http::HttpException;
using namespace std::chrono_literals;

namespace {

// Sends `head` at once, then nothing until the server stops (a minute at most, which only
// ends a hung test); `released`, if given, is set once the server lets go of the connection.
void stallAfter(httplib::Response& res, LoopbackServer& self, std::string head,
                std::atomic<bool>* released = nullptr) {
    // The provider writes `head` only on its first call, when offset is 0. It then blocks in
    // sleepUnlessStopped for up to 60s, so the client sees a started body that never goes on.
    res.set_chunked_content_provider("application/json",
                                     [&self, head, released](size_t offset, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(head.data(), head.size());
                                         self.sleepUnlessStopped(60s);
                                         // This is reached only after the sleep ends. A test that
                                         // reads false right after its request failed therefore
                                         // knows the client gave up while the server was still
                                         // holding the connection.
                                         if (released) *released = true;
                                         // Returning false ends the provider, so no further data
                                         // or terminating chunk is sent and the body never
                                         // completes.
                                         return false;
                                     });
}

}  // namespace

// One row of the status table: the status, content type and body the server sends. The test
// expects all three back unchanged.
struct StatusCase {
    int status;
    const char* contentType;
    const char* body;
};

class HttpStatus : public ::testing::TestWithParam<StatusCase> {};

// A status of 404 or 500 comes back as an ordinary response rather than an exception. The 204 row
// checks that an empty body also round-trips.
TEST_P(HttpStatus, EveryStatusIsAnAnswerWithItsBody) {
    const StatusCase c = GetParam();
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/f", [&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, c.contentType);
        });
    });
    const auto response = HttpEngine().get(server.url("/f"));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.contentType, c.contentType);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatus,
                         ::testing::Values(StatusCase{200, "application/json", R"({"a":1})"},
                                           StatusCase{404, "text/plain", "Not Found"},
                                           StatusCase{500, "text/html", "<h1>oops</h1>"},
                                           StatusCase{204, "text/plain", ""}),
                         [](const auto& info) {
                             // The name joins status and content type, for example "status 404
                             // text/plain", and testName turns it into the test's name.
                             return testName("status " + std::to_string(info.param.status) + " " + info.param.contentType);
                         });

TEST(Http, SendsAPlainGetWithoutHeadersOrQueryOfItsOwn) {
    httplib::Headers headers;
    // Starting at "unset" makes a handler that never ran fail the "/f" check.
    std::string query = "unset";
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/f", [&](const httplib::Request& req, httplib::Response& res) {
            headers = req.headers;
            // `req.target` includes any query string, so equality with "/f" shows the engine added
            // no query.
            query = req.target;
            res.set_content("ok", "text/plain");
        });
    });
    HttpEngine().get(server.url("/f"));
    EXPECT_EQ(query, "/f");
    // Any header outside the allowed set fails the test and prints its name and value.
    for (const auto& [name, value] : headers) {
        // Only what any HTTP/1.1 GET carries (cpp-httplib adds the peer's address fields).
        EXPECT_TRUE(name == "Host" || name == "Accept" || name == "REMOTE_ADDR" || name == "REMOTE_PORT" ||
                    name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            << name << ": " << value;
    }
}

TEST(Http, FollowsRedirects) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop", 301); });
        s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new", 302); });
        s.Get("/new", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("moved here", "text/plain");
        });
    });
    // The request goes through a 301 to /hop and then a 302 to /new.
    const auto response = HttpEngine().get(server.url("/old"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "moved here");
    // effectiveUrl reports the address reached after the redirects, not the one asked for.
    EXPECT_EQ(response.effectiveUrl, server.url("/new"));
}

// With maxRedirects at 3 the engine follows three redirects and refuses the fourth, so the server
// counts four requests in all.
TEST(Http, RedirectLoopEndsAtTheBound) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    });
    EngineSettings settings;
    settings.maxRedirects = 3;
    try {
        HttpEngine(settings).get(server.url("/loop"));
        FAIL() << "a redirect loop must fail";
    } catch (const HttpException& e) {
        // Searching for "edirect" matches both "Redirect" and "redirect" in the engine's message.
        EXPECT_NE(std::string(e.what()).find("edirect"), std::string::npos) << e.what();
    }
    EXPECT_EQ(server.requestsServed(), 4);  // the first request and three redirects
}

TEST(Http, DefaultsStandInForThePlatformSession) {
    // These values pin EngineSettings' defaults, so changing a default there needs the same change
    // here.
    const EngineSettings d;
    EXPECT_EQ(d.connectTimeout, 300s);
    EXPECT_EQ(d.transferTimeout, std::chrono::hours(24 * 7));
    EXPECT_EQ(d.idleTimeout, 60s);
    EXPECT_EQ(d.maxRedirects, 16);
    EXPECT_EQ(d.maxBodyBytes, 32u * 1024 * 1024);
}

// Addresses that must fail as a transfer error, never reach anything but http(s).
class HttpRefused : public ::testing::TestWithParam<std::string> {};

// The parameter is resolved before use. A leading "/" makes it a path on the loopback server (the
// two redirect routes), and "closed" becomes an address on closedLoopbackPort(). Everything else
// is passed as given, and each must throw an HttpException with a non-empty message.
TEST_P(HttpRefused, FailsWithTheTransportsMessage) {
    std::string url = GetParam();
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
    });
    // rfind("/", 0) == 0 is a starts-with test. The empty string fails it and is passed to the
    // engine unchanged.
    if (url.rfind("/", 0) == 0) url = server.url(url);
    if (url == "closed") url = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/json/shows.json";
    try {
        HttpEngine().get(url);
        FAIL() << url << " must fail";
    } catch (const HttpException& e) {
        EXPECT_STRNE(e.what(), "") << url;
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, HttpRefused,
                         ::testing::Values("closed", "", "not an address", "file:///etc/hostname",
                                           "ftp://127.0.0.1/", "/to-ftp", "/to-file"),
                         [](const auto& info) { return testName(info.param); });

// The client gives up by itself: the transfer fails while the server still holds it open.
TEST(Http, StalledTransferFailsAtTheIdleLimit) {
    std::atomic<bool> released{false};
    LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
        s.Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
            // The head is an unfinished JSON prefix, so nothing complete ever arrives.
            stallAfter(res, self, R"({"shows":[)", &released);
        });
    });
    EngineSettings settings;
    // An idle limit of 1s against the server's 60s hold means only the client's own limit can end
    // the transfer in time.
    settings.idleTimeout = 1s;
    EXPECT_THROW(HttpEngine(settings).get(server.url("/stall")), HttpException);
    // This is read as soon as get has thrown, while the server is still sleeping.
    EXPECT_FALSE(released) << "the transfer ended only when the server let go";
}

TEST(Http, BodyLargerThanTheCapFails) {
    // Both routes send 5000 bytes against a cap of 1000. /sized announces its length, while
    // /chunked has no length and must be counted as it arrives.
    const std::string big(5000, 'x');
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/json");  // announces its length
        });
        s.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
            // Each call writes 500 bytes at the current offset, so the body is ten chunks. With a
            // cap of 1000, the third chunk (1500 bytes) is the one that crosses it.
            res.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
                if (offset >= big.size()) {
                    sink.done();
                    return true;
                }
                sink.write(big.data() + offset, 500);
                return true;
            });
        });
    });
    EngineSettings settings;
    settings.maxBodyBytes = 1000;
    // ADD_FAILURE, unlike FAIL, lets the loop go on to the second path.
    for (const char* path : {"/sized", "/chunked"}) {
        try {
            HttpEngine(settings).get(server.url(path));
            ADD_FAILURE() << path << " must fail";
        } catch (const HttpException& e) {
            // The message must name the cap itself.
            EXPECT_NE(std::string(e.what()).find("1000"), std::string::npos) << e.what();
        }
    }
    // With the cap equal to the 5000-byte body, the request succeeds, so only a body strictly
    // larger than the cap fails.
    settings.maxBodyBytes = big.size();
    EXPECT_EQ(HttpEngine(settings).get(server.url("/chunked")).body, big);  // exactly the cap is fine
}

// Cancelling abandons a transfer under way without waiting for the server: the task ends
// while the server still holds the connection open (the idle limit is far beyond the hold).
TEST(Http, CancellingTheTaskAbortsTheTransferPromptly) {
    // `sent` is fulfilled when the first byte has gone out. `sentOnce` guards it, because a second
    // set_value on a std::promise throws.
    std::promise<void> sent;
    std::atomic<bool> sentOnce{false};
    std::atomic<bool> released{false};
    LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
        s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
                sink.write("{", 1);
                if (!sentOnce.exchange(true)) sent.set_value();
                self.sleepUnlessStopped(60s);
                released = true;
                return false;
            });
        });
    });
    HttpEngine engine;
    std::atomic<bool> cancelled{false};
    platform::runtime::CoroutineScope scope;
    // The task runs on the IO dispatcher. Only a CancellationException out of engine.get marks it
    // as cancelled, so any other outcome leaves `cancelled` false.
    scope.launch(platform::runtime::Dispatchers::IO(), [&] {
        try {
            engine.get(server.url("/slow"));
        } catch (const platform::runtime::CancellationException&) {
            cancelled = true;
        }
    });
    // Waiting here makes the cancel land mid-transfer rather than before the request starts.
    sent.get_future().wait();  // the server has begun the body: the transfer is under way
    scope.cancel();
    // join waits until the task has ended, so both flags below are final for the task's side.
    scope.join();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(released) << "the transfer ended only when the server let go";
}

TEST(Http, OneEngineServesConcurrentRequests) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("body " + req.matches[1].str(), "text/plain");
        });
    });
    const HttpEngine engine;
    std::vector<std::future<bool>> results;
    // There are 8 threads with 5 requests each, all on one const engine. The id t*100+i is unique
    // (thread 3, request 4 gives "304"), so any response handed to the wrong request fails its
    // body check.
    for (int t = 0; t < 8; ++t) {
        results.push_back(std::async(std::launch::async, [&, t] {
            bool ok = true;
            for (int i = 0; i < 5; ++i) {
                const std::string id = std::to_string(t * 100 + i);
                // Once one check fails, `&&` short-circuits and that thread sends no more
                // requests.
                ok = ok && engine.get(server.url("/echo/" + id)).body == "body " + id;
            }
            return ok;
        }));
    }
    for (auto& r : results) EXPECT_TRUE(r.get());
}

TEST(Http, SequentialRequestsToOneHostShareAConnection) {
    std::mutex mutex;
    // Handlers run on the server's threads, so the vector is guarded by `mutex`.
    std::vector<int> clientPorts;  // the client's side of the connection each request came on
    LoopbackServer server([&](httplib::Server& s) {
        s.Get(R"(/n/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                // remote_port is the client's end of the connection. The same port on all three
                // requests means one connection was reused.
                clientPorts.push_back(req.remote_port);
            }
            res.set_content("body " + req.matches[1].str(), "text/plain");
        });
        s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
    });
    EngineSettings settings;
    // 1024 bytes is ample for "body N" but far below the 64 KiB of /large.
    settings.maxBodyBytes = 1024;
    const HttpEngine engine(settings);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.get(server.url("/n/" + std::to_string(i))).body, "body " + std::to_string(i));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(clientPorts.size(), 3u);
        EXPECT_EQ(clientPorts[1], clientPorts[0]);
        EXPECT_EQ(clientPorts[2], clientPorts[0]);
    }
    // A transfer abandoned half-way leaves the engine as usable as before.
    EXPECT_THROW(engine.get(server.url("/large")), HttpException);
    // The engine still succeeds after a transfer that failed at the cap.
    EXPECT_EQ(engine.get(server.url("/n/9")).body, "body 9");
}

namespace {
struct UpperCase {
    template <class T>
    T decodeFromString(std::string_view s) const {
        T out(s);
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }
};
}  // namespace

// A 404 body still reaches the converter ("gone" becomes "GONE"), so HttpClient hands error bodies
// on instead of throwing.
TEST(HttpClient, HandsEveryBodyToItsConverter) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
    });
    platform::http::HttpClient<UpperCase> client(std::make_shared<const HttpEngine>());
    EXPECT_EQ(client.get<std::string>(server.url("/missing")), "GONE");
}
