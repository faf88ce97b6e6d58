// The catalogue client through the real libcurl engine against loopback servers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "shared/di/CatalogueConfig.h"
#include "shared/di/NetworkModule.h"
#include "shared/di/QuNetwork.h"
#include "shared/network/ErrorCode.h"
#include "shared/network/QuRepository.h"
#include "platform/inject/Container.h"
#include "platform/runtime/CoroutineScope.h"

using namespace std::chrono_literals;
using model::ShowDetail;
using model::ShowList;
using network::QuRepository;
using network::Resource;
using platform::http::EngineSettings;
using platform::http::HttpEngine;

namespace {

// Collects what std::cout receives while it lives.
class StdoutCapture {
public:
    // The buffer_ member is declared before previous_, so it is already constructed when its
    // rdbuf() is swapped into std::cout here. Only std::cout is redirected; std::cerr and printf
    // output are not captured.
    StdoutCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    // Restores the original buffer so that later tests print normally. The capture must not
    // outlive the test scope that created it.
    ~StdoutCapture() { std::cout.rdbuf(previous_); }
    std::string text() const { return buffer_.str(); }
    // Splits on '\n', and getline drops each separator. "a\nb\n" gives {"a","b"} with no empty
    // last element, and empty output gives an empty vector, so the line counts below count whole
    // printed lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(buffer_.str());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// Raw catalogue JSON with one show and one reviewer. kShows is the value it must decode to, with
// snake_case keys mapping to camelCase fields: more_info becomes moreInfo and channel_name becomes
// channelName.
const char* kShowsJson = R"({"shows":[{"id":"s1","title":"Season One","more_info":"http://x/json/shows/s1.json"}],
 "reviewers":[{"channel_name":"Watcher","url":"https://example.org/w"}]})";

const ShowList kShows{
    .shows = QList<model::ShowItem>{{.moreInfo = "http://x/json/shows/s1.json", .id = "s1", .title = "Season One"}},
    .reviewers = QList<model::ReviewerItem>{{.channelName = "Watcher", .url = "https://example.org/w"}},
};

// Expected values are built through the same Companion factories the repository uses, so EXPECT_EQ
// compares whole Resource values.
template <class T>
Resource<T> loading() {
    return Resource<T>::Companion::loading();
}
template <class T>
Resource<T> failed() {
    // Every failure in these tests collapses to this one value: code NETWORK_CONNECTION_FAILED, no
    // message and no data, whatever actually went wrong.
    return Resource<T>::Companion::error(std::nullopt,
                                         network::QUError{network::ErrorCode::NETWORK_CONNECTION_FAILED, std::nullopt});
}

// Runs the flow to completion on the calling thread and keeps each emission in order. The collect
// call returns only after the last value.
template <class T>
std::vector<Resource<T>> collectAll(const platform::runtime::Flow<Resource<T>>& flow) {
    std::vector<Resource<T>> out;
    flow.collect([&](Resource<T> r) { out.push_back(std::move(r)); });
    return out;
}

// A repository whose engine sends the compiled-in base address to `base` instead.
std::shared_ptr<QuRepository> repositoryFor(const std::string& base, EngineSettings settings = {}) {
    // The compiled base address that the repository prefixes to endpoints. Only URLs starting with
    // it are rewritten.
    const std::string compiled = di::QuNetwork::URL().toStdString();
    settings.mapUrl = [compiled, base](const std::string& url) {
        return url.rfind(compiled, 0) == 0 ? base + url.substr(compiled.size()) : url;
    };
    // Builds the same repository → client → engine chain as the container, including
    // ignoreUnknownKeys, but with per-test engine settings.
    return std::make_shared<QuRepository>(std::make_shared<network::HttpClientType>(
        std::make_shared<const HttpEngine>(std::move(settings)), model::Json{.ignoreUnknownKeys = true}));
}

void serve(httplib::Server& s, const std::string& path, int status, const std::string& body,
           const std::string& type) {
    // The lambda captures by value because the server keeps the handler after serve has returned.
    s.Get(path, [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, type);
    });
}

}  // namespace

TEST(QuRepository, FetchShowsYieldsLoadingThenTheDecodedList) {
    std::string requested;
    LoopbackServer server([&](httplib::Server& s) {
        // The ".*" pattern answers any path, so the test sees whichever path the repository
        // actually builds. The requested variable is written on the server thread and read only
        // after collect has returned.
        s.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
            requested = req.target;
            res.set_content(kShowsJson, "application/json");
        });
    });
    StdoutCapture out;
    const auto values = collectAll(repositoryFor(server.url("/torvane/"))->fetchShows());
    // Base "/torvane/" plus the SHOWS endpoint "json/shows.json", so the mapping kept the path
    // after the compiled prefix.
    EXPECT_EQ(requested, "/torvane/json/shows.json");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], loading<ShowList>());
    EXPECT_EQ(values[0].toString(), "Resource(status=LOADING, data=null, error=null)");
    EXPECT_EQ(values[1], Resource<ShowList>::Companion::success(kShows));
    // A successful fetch prints nothing.
    EXPECT_EQ(out.text(), "");
}

// The flow is cold: creating it sends no request, and each collect performs a fresh request and
// yields the same sequence.
TEST(QuRepository, StreamIsColdAndEachCollectionRequestsAgain) {
    LoopbackServer server([](httplib::Server& s) { serve(s, "/torvane/json/shows.json", 200, kShowsJson, "application/json"); });
    const auto repository = repositoryFor(server.url("/torvane/"));
    const auto flow = repository->fetchShows();
    EXPECT_EQ(server.requestsServed(), 0);  // building the stream touches nothing
    const auto first = collectAll(flow);
    const auto second = collectAll(flow);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.back().status, Resource<ShowList>::Status::SUCCESS);
    EXPECT_EQ(server.requestsServed(), 2);
}

// Bodies that decode, whatever their content type or extra keys.
struct DecodeCase {
    const char* name;
    const char* contentType;
    const char* body;
};

// Each DecodeCase becomes its own test, named after its name field.
class QuRepositoryDecodes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(QuRepositoryDecodes, AnyContentTypeAndUndeclaredKeys) {
    const DecodeCase c = GetParam();
    LoopbackServer server([&](httplib::Server& s) { serve(s, "/d.json", 200, c.body, c.contentType); });
    StdoutCapture out;
    const auto values = collectAll(repositoryFor("http://unused/")->fetchDetail(server.qurl("/d.json")));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], loading<ShowDetail>());
    // "type":"DIAL" must decode to LinkType::DIAL, and voting_options/official_vote map to
    // votingOption/officialVote.
    const ShowDetail expected{
        .votingOption = model::VotingOption{.officialVote = QList<model::OfficialVoteItem>{
                                                {.name = "Call", .link = "5550100", .type = model::LinkType::DIAL}}},
        .participants = QList<model::ParticipantItem>{{.name = "Ada", .isNominated = true}},
    };
    EXPECT_EQ(values[1], Resource<ShowDetail>::Companion::success(expected)) << values[1].toString().toStdString();
    // Decoding succeeds silently whatever the Content-Type.
    EXPECT_EQ(out.text(), "");
}

// The first two cases use the same body under different content types. The third adds unknown keys
// at the top level, inside an array item and as a nested object holding an array and a null, all
// of which must be skipped.
INSTANTIATE_TEST_SUITE_P(
    Bodies, QuRepositoryDecodes,
    ::testing::Values(
        DecodeCase{"json", "application/json",
                   R"({"voting_options":{"official_vote":[{"name":"Call","link":"5550100","type":"DIAL"}]},
                       "participants":[{"name":"Ada","isNominated":true}]})"},
        DecodeCase{"textPlain", "text/plain",
                   R"({"voting_options":{"official_vote":[{"name":"Call","link":"5550100","type":"DIAL"}]},
                       "participants":[{"name":"Ada","isNominated":true}]})"},
        DecodeCase{"undeclaredKeys", "application/octet-stream",
                   R"({"version":3,"voting_options":{"official_vote":[{"name":"Call","link":"5550100","type":"DIAL",
                       "colour":"red"}],"extra":{"deep":[1,{"x":null}]}},
                       "participants":[{"name":"Ada","isNominated":true,"age":31}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every failure: loading, then the error value, and exactly one line on standard output.
struct FailureCase {
    const char* name;
    // A null QString and a stopped server's port are addresses the loopback server cannot produce,
    // so these two values are special-cased in the test body.
    const char* path;  // on the loopback server; "" = the empty address; "refused" = a closed port
};

class QuRepositoryFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(QuRepositoryFails, WithOneLineAndTheErrorValue) {
    const FailureCase c = GetParam();
    // The two-argument form hands the handler the server itself, so a stalled response can sleep
    // interruptibly.
    LoopbackServer server([](httplib::Server& s, LoopbackServer& self) {
        serve(s, "/missing.json", 404, "<html><body>404 Not Found</body></html>", "text/html");
        // The null, "SMS" and lower-case "dial" link types must all fail. Only the exact enum
        // names decode.
        serve(s, "/null-type.json", 200, R"({"voting_options":{"official_vote":[{"name":"a","type":null}]}})",
              "application/json");
        serve(s, "/unknown-type.json", 200, R"({"voting_options":{"official_vote":[{"name":"a","type":"SMS"}]}})",
              "application/json");
        serve(s, "/lower-type.json", 200, R"({"voting_options":{"official_vote":[{"name":"a","type":"dial"}]}})",
              "application/json");
        serve(s, "/array.json", 200, R"([])", "application/json");
        // Two top-level objects: the decoder must reject anything after the first value. The next
        // case fails because participants is an object where a list is expected.
        serve(s, "/trailing.json", 200, R"({} {})", "application/json");
        serve(s, "/wrong-kind.json", 200, R"({"participants":{}})", "application/json");
        // Redirects to itself forever, so it must hit maxRedirects = 4 rather than loop.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/big.json", [](const httplib::Request&, httplib::Response& res) {
            // 4096 spaces plus "{}" is 4098 bytes, which is over maxBodyBytes = 1024 even though
            // the text would decode as an empty object.
            res.set_content(std::string(4096, ' ') + "{}", "application/json");
        });
        s.Get("/stall.json", [&self](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [&self](size_t, httplib::DataSink& sink) {
                sink.write("{", 1);
                // Sends one byte and then goes silent, so the 1s idleTimeout must end the request.
                // sleepUnlessStopped keeps server shutdown from waiting the full 30s.
                self.sleepUnlessStopped(30s);
                return false;
            });
        });
    });
    EngineSettings settings;
    settings.maxRedirects = 4;
    // Limits are kept small so that each failure happens within about a second.
    settings.maxBodyBytes = 1024;
    settings.idleTimeout = 1s;
    QString address = server.qurl(c.path);
    // An empty path stands for the null address, not the server root.
    if (std::string(c.path).empty()) address = QString();
    if (std::string(c.path) == "refused") {
        // The gone server is destroyed at the end of this block, so its address points at a port
        // that no longer accepts connections.
        LoopbackServer gone;
        address = gone.qurl("/json/shows.json");
    }  // `gone` has stopped: nothing listens on its port any more

    StdoutCapture out;
    const auto values = collectAll(repositoryFor("http://unused/", settings)->fetchDetail(address));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], loading<ShowDetail>());
    EXPECT_EQ(values[1], failed<ShowDetail>());
    // All twelve cases must produce this identical string.
    EXPECT_EQ(values[1].toString(), "Resource(status=ERROR, data=null, error=QUError(code=1002, message=null))");
    const auto lines = out.lines();
    // Each failure prints exactly one non-empty line, not the literal "null", ending in a newline.
    ASSERT_EQ(lines.size(), 1u) << out.text();
    EXPECT_FALSE(lines[0].empty());
    EXPECT_NE(lines[0], "null");
    EXPECT_EQ(out.text().back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Failures, QuRepositoryFails,
                         ::testing::Values(FailureCase{"notFoundWithTextBody", "/missing.json"},
                                           FailureCase{"nullLinkType", "/null-type.json"},
                                           FailureCase{"unknownLinkType", "/unknown-type.json"},
                                           FailureCase{"lowerCaseLinkType", "/lower-type.json"},
                                           FailureCase{"notAnObject", "/array.json"},
                                           FailureCase{"trailingContent", "/trailing.json"},
                                           FailureCase{"wrongKind", "/wrong-kind.json"},
                                           FailureCase{"emptyAddress", ""},
                                           FailureCase{"refusedConnection", "refused"},
                                           FailureCase{"redirectLoop", "/loop"},
                                           FailureCase{"oversizedBody", "/big.json"},
                                           FailureCase{"stalledServer", "/stall.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuRepository, FollowsRedirects) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/old/s1.json", [](const httplib::Request&, httplib::Response& res) {
            // A 301 to another path on the same server must be followed transparently. The
            // text/plain body still decodes, and isNominated is left at its default.
            res.set_redirect("/json/shows/s1.json", 301);
        });
        serve(s, "/json/shows/s1.json", 200, R"({"participants":[{"name":"Ada"}]})", "text/plain");
    });
    const auto values = collectAll(repositoryFor("http://unused/")->fetchDetail(server.qurl("/old/s1.json")));
    const ShowDetail expected{.participants = QList<model::ParticipantItem>{{.name = "Ada"}}};
    EXPECT_EQ(values, (std::vector<Resource<ShowDetail>>{loading<ShowDetail>(),
                                                         Resource<ShowDetail>::Companion::success(expected)}));
}

namespace {
// Three kinds of what() text: empty, the inherited std::exception text, and nullptr.
struct Silent : std::exception {
    const char* what() const noexcept override { return ""; }
};
struct Bare : std::exception {};
struct NoText : std::exception {
    const char* what() const noexcept override { return nullptr; }
};
}  // namespace

// A consumer that throws while it handles a value gets the error value next.
TEST(QuRepository, ConsumerFailureOnSuccessIsAnsweredWithTheErrorValue) {
    LoopbackServer server([](httplib::Server& s) { serve(s, "/torvane/json/shows.json", 200, kShowsJson, "application/json"); });
    const auto repository = repositoryFor(server.url("/torvane/"));
    struct Case {
        std::function<void()> raise;
        const char* line;
    };
    // The expected printed line per case: the runtime_error message, an empty line for Silent, and
    // "null" for std::exception, Bare and NoText.
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("row could not be drawn"); }, "row could not be drawn"},
        {[] { throw Silent(); }, ""},
        {[] { throw std::exception(); }, "null"},
        {[] { throw Bare(); }, "null"},
        {[] { throw NoText(); }, "null"},
    };
    // A fresh capture and a fresh list per case. The ASSERT message names the case that broke.
    for (const auto& c : cases) {
        StdoutCapture out;
        std::vector<Resource<ShowList>> seen;
        repository->fetchShows().collect([&](Resource<ShowList> r) {
            seen.push_back(r);
            // Throwing from the consumer on SUCCESS must be caught by the flow, which then emits
            // the error value as a third emission and prints the thrown text.
            if (r.status == Resource<ShowList>::Status::SUCCESS) c.raise();
        });
        ASSERT_EQ(seen.size(), 3u) << c.line;
        EXPECT_EQ(seen[0], loading<ShowList>());
        EXPECT_EQ(seen[1], Resource<ShowList>::Companion::success(kShows));
        EXPECT_EQ(seen[2], failed<ShowList>());
        EXPECT_EQ(out.text(), std::string(c.line) + "\n");
    }
}

TEST(QuRepository, ConsumerFailureOnLoadingSkipsTheRequest) {
    LoopbackServer server([](httplib::Server& s) { serve(s, "/torvane/json/shows.json", 200, kShowsJson, "application/json"); });
    StdoutCapture out;
    std::vector<Resource<ShowList>> seen;
    repositoryFor(server.url("/torvane/"))->fetchShows().collect([&](Resource<ShowList> r) {
        seen.push_back(r);
        // Throwing on LOADING stops the flow before any request; requestsServed stays 0 and the
        // error value still follows.
        if (r.status == Resource<ShowList>::Status::LOADING) throw std::logic_error("not ready");
    });
    EXPECT_EQ(seen, (std::vector<Resource<ShowList>>{loading<ShowList>(), failed<ShowList>()}));
    EXPECT_EQ(out.text(), "not ready\n");
    EXPECT_EQ(server.requestsServed(), 0);
}

TEST(QuRepository, FailureWhileEmittingTheErrorValueReachesTheConsumer) {
    StdoutCapture out;
    // The null address fails without any server, so the flow goes straight to emitting its error
    // value.
    const auto flow = repositoryFor("http://unused/")->fetchDetail(QString());
    // If the consumer throws while handling the error value, that exception leaves collect instead
    // of being caught a second time.
    EXPECT_THROW(flow.collect([](Resource<ShowDetail> r) {
        if (r.status == Resource<ShowDetail>::Status::ERROR) throw std::runtime_error("error row failed");
    }),
                 std::runtime_error);
    // Only the request failure is printed; the consumer's exception adds no line.
    EXPECT_EQ(out.lines().size(), 1u);  // the request's failure, not the consumer's
}

TEST(QuRepository, FatalErrorsPassThroughUnhandled) {
    LoopbackServer server([](httplib::Server& s) { serve(s, "/torvane/json/shows.json", 200, kShowsJson, "application/json"); });
    const auto repository = repositoryFor(server.url("/torvane/"));
    StdoutCapture out;
    int errors = 0;
    EXPECT_THROW(repository->fetchShows().collect([&](Resource<ShowList> r) {
        if (r.status == Resource<ShowList>::Status::ERROR) ++errors;
        // std::bad_alloc and a thrown int must leave collect untouched: no error value (errors
        // stays 0) and no output.
        if (r.status == Resource<ShowList>::Status::SUCCESS) throw std::bad_alloc();
    }),
                 std::bad_alloc);
    EXPECT_THROW(repository->fetchShows().collect([&](Resource<ShowList> r) {
        if (r.status == Resource<ShowList>::Status::ERROR) ++errors;
        if (r.status == Resource<ShowList>::Status::LOADING) throw 42;  // not an exception in our sense
    }),
                 int);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(out.text(), "");
}

// The collection ends without waiting for the server: while it still holds the body open.
TEST(QuRepository, CancelledCollectionGetsNoErrorValueAndEndsPromptly) {
    std::promise<void> requested;
    // The content provider may be called more than once. The exchange makes set_value run only
    // once, since a second call would throw.
    std::atomic<bool> once{false};
    std::atomic<bool> released{false};
    LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
        s.Get("/slow.json", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
                // The 17 bytes are exactly {"participants":[, an unfinished body that can never
                // decode.
                sink.write("{\"participants\":[", 17);
                if (!once.exchange(true)) requested.set_value();
                // The released flag becomes true only when this sleep ends, at the latest on
                // server shutdown after the assertions below.
                self.sleepUnlessStopped(60s);  // a minute at most: only ends a hung test
                released = true;
                return false;
            });
        });
    });
    const auto repository = repositoryFor("http://unused/");
    StdoutCapture out;
    std::vector<Resource<ShowDetail>> seen;
    std::atomic<bool> cancellationReachedTask{false};
    platform::runtime::CoroutineScope scope;
    // The CancellationException is expected to reach the task body as an exception rather than
    // being turned into an error value.
    scope.launch(platform::runtime::Dispatchers::IO(), [&] {
        try {
            repository->fetchDetail(server.qurl("/slow.json")).collect([&](Resource<ShowDetail> r) {
                seen.push_back(std::move(r));
            });
        } catch (const platform::runtime::CancellationException&) {
            cancellationReachedTask = true;
        }
    });
    // Cancel only once the server is mid-body, so cancellation has to interrupt a transfer in
    // progress.
    requested.get_future().wait();  // the server has begun the body
    scope.cancel();
    // join waits for the task to finish, so seen and the flag are safe to read afterwards.
    scope.join();

    // Only LOADING was emitted; a cancelled collection gets no error value.
    EXPECT_EQ(seen, (std::vector<Resource<ShowDetail>>{loading<ShowDetail>()}));
    EXPECT_TRUE(cancellationReachedTask);
    // Exactly one line is printed, the text of a CancellationException.
    EXPECT_EQ(out.lines(), (std::vector<std::string>{platform::runtime::CancellationException().what()}));
    // Still false means the collection finished while the server was holding the response open.
    EXPECT_FALSE(released) << "the collection ended only when the server let go";
}

TEST(QuRepository, ConcurrentCollectionsAreIndependent) {
    LoopbackServer server([](httplib::Server& s) {
        serve(s, "/ok.json", 200, R"({"participants":[{"name":"Ada"}]})", "application/json");
        serve(s, "/bad.json", 500, "Internal error", "text/plain");
    });
    const auto repository = repositoryFor("http://unused/");
    StdoutCapture out;
    std::vector<std::future<std::vector<Resource<ShowDetail>>>> runs;
    for (int i = 0; i < 8; ++i) {
        // i is captured by value because the loop variable changes. The repository and server are
        // shared by all eight runs.
        runs.push_back(std::async(std::launch::async, [&, i] {
            // Odd indexes hit the 500 endpoint, even ones the 200 endpoint, so four runs succeed
            // and four fail.
            return collectAll(repository->fetchDetail(server.qurl(i % 2 ? "/bad.json" : "/ok.json")));
        }));
    }
    for (int i = 0; i < 8; ++i) {
        const auto values = runs[i].get();
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[1].status, i % 2 ? Resource<ShowDetail>::Status::ERROR : Resource<ShowDetail>::Status::SUCCESS);
    }
    // Four failures must give four lines. Interleaved writes from concurrent runs would change the
    // count.
    EXPECT_EQ(out.lines().size(), 4u);  // one whole line per failed collection
}

TEST(NetworkModule, OneClientAndOneRepositoryPerContainer) {
    // Each module factory returns an equal value on every call, and the container serves one
    // shared instance per type.
    EXPECT_EQ(di::httpClientModule(), di::httpClientModule());
    EXPECT_EQ(di::repositoryModule(), di::repositoryModule());
    platform::inject::Container container({di::httpClientModule(), di::repositoryModule()});
    const auto repository = container.get<QuRepository>();
    EXPECT_EQ(repository, container.get<QuRepository>());
    const auto client = container.get<network::HttpClientType>();
    EXPECT_EQ(client, container.get<network::HttpClientType>());
    EXPECT_TRUE(client->converter().ignoreUnknownKeys);
    // The container's converter skips unknown keys and does not pretty-print. Its engine has a 60s
    // idle timeout and no URL mapping.
    EXPECT_FALSE(client->converter().prettyPrint);
    const auto& engine = client->engine().settings();
    EXPECT_EQ(engine.idleTimeout, 60s);
    EXPECT_FALSE(engine.mapUrl);
}

TEST(QuNetwork, AddressesTheCatalogue) {
    const char* compiled = VELMORIN_CATALOGUE_URL;
    // The compiled catalogue address must end in the velmorin directory, and URL() must end in
    // "/". The endpoints are relative, with no leading slash, so they append directly to it.
    EXPECT_TRUE(QString(compiled).endsWith("/torvane/resources/main/velmorin/")) << compiled;
    EXPECT_TRUE(di::QuNetwork::URL().endsWith("/")) << di::QuNetwork::URL().toStdString();
    EXPECT_EQ(di::QuNetwork::EndPoint::SHOWS, "json/shows.json");
    EXPECT_EQ(di::QuNetwork::EndPoint::DETAIL, "json/shows/");
}

// VELMORIN_CATALOGUE_URL replaces the compiled address only with an absolute http or https
// address ending in a slash; any other value is reported in one line and the compiled one kept.
struct AddressCase {
    const char* name;
    // std::nullopt means the variable is unset. taken means the environment value should be chosen
    // over the compiled one.
    std::optional<QString> environment;
    bool taken;
};

class CatalogueAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CatalogueAddress, FromTheEnvironmentOnlyWhenUsable) {
    const AddressCase c = GetParam();
    const QString compiled = QStringLiteral("https://catalogue.example.invalid/torvane/resources/main/velmorin/");
    QString complaint;
    // Returns the chosen address and, when a set value is rejected, writes a one-line complaint.
    const QString chosen = di::catalogueAddress(c.environment, compiled, &complaint);
    if (c.taken) {
        EXPECT_EQ(chosen, *c.environment);
        EXPECT_TRUE(complaint.isEmpty()) << complaint.toStdString();
        return;
    }
    EXPECT_EQ(chosen, compiled);
    if (!c.environment) {
        // An unset variable falls back without a complaint, while a set but empty value, like any
        // other rejected value, gets one.
        EXPECT_TRUE(complaint.isEmpty());  // nothing set, nothing to say
        return;
    }
    // The complaint quotes the rejected value and names the compiled address that is used instead.
    EXPECT_TRUE(complaint.startsWith("VELMORIN_CATALOGUE_URL ignored: \"" + *c.environment + "\""))
        << complaint.toStdString();
    EXPECT_TRUE(complaint.endsWith(compiled)) << complaint.toStdString();
    EXPECT_FALSE(complaint.contains(u'\n'));
}

// The rejected values are: no trailing slash, relative, ftp, empty, no host, and a query whose
// text happens to end in "/". Only absolute http or https addresses whose path ends in a slash are
// taken.
INSTANTIATE_TEST_SUITE_P(
    Values, CatalogueAddress,
    ::testing::Values(AddressCase{"unset", std::nullopt, false},
                      AddressCase{"valid_http", QStringLiteral("http://127.0.0.1:41234/torvane/resources/main/velmorin/"), true},
                      AddressCase{"valid_https", QStringLiteral("https://mirror.example.org/velmorin/"), true},
                      AddressCase{"no_trailing_slash", QStringLiteral("http://127.0.0.1:41234/torvane"), false},
                      AddressCase{"relative", QStringLiteral("torvane/resources/main/velmorin/"), false},
                      AddressCase{"ftp", QStringLiteral("ftp://127.0.0.1/velmorin/"), false},
                      AddressCase{"empty", QString(), false},
                      AddressCase{"no_host", QStringLiteral("http:///velmorin/"), false},
                      AddressCase{"query", QStringLiteral("http://127.0.0.1/velmorin/?a=/"), false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });
