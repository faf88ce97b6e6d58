// The catalogue file server: serves a folder under a prefix, never anything outside it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>

#include "shared/network/QuRepository.h"
#include "platform/http/HttpEngine.h"
#include "tests/support/CatalogueServerProcess.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first. Binary mode writes the text byte for byte.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class CatalogueServer : public ::testing::Test {
protected:
    // The root holds a JSON file and a file whose name has a space. Outside the root lies
    // secret.txt, and a symlink inside the root points to it. The server serves only the root
    // folder.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const fs::path base = dir_.path().toStdString();
        write(base / "root/json/shows.json", R"({"shows":[]})");
        write(base / "root/images/a b.svg", "<svg/>");
        write(base / "secret.txt", "secret");
        // The link's own path lies inside the root but its target does not, so checking only the
        // requested path would expose the secret.
        fs::create_symlink(base / "secret.txt", base / "root/json/link.json");
        ASSERT_TRUE(server_.start(QString::fromStdString((base / "root").string()))) << server_.error();
        // base_ is the server's origin, to which each test appends the full prefixed path.
        base_ = server_.origin().toStdString();
    }

    QTemporaryDir dir_;
    CatalogueServerProcess server_;
    std::string base_;
};

}  // namespace

TEST_F(CatalogueServer, ServesFilesUnderThePrefix) {
    const platform::http::HttpEngine engine;
    // The prefix /torvane/resources/main/velmorin/ maps onto the root folder. The content type
    // follows the extension: .json gives application/json and .svg gives image/svg+xml.
    const auto shows = engine.get(base_ + "/torvane/resources/main/velmorin/json/shows.json");
    EXPECT_EQ(shows.status, 200);
    EXPECT_EQ(shows.body, R"({"shows":[]})");
    EXPECT_EQ(shows.contentType, "application/json");
    // The %20 in the request is decoded to the space in "a b.svg".
    const auto picture = engine.get(base_ + "/torvane/resources/main/velmorin/images/a%20b.svg");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/svg+xml");
}

TEST_F(CatalogueServer, NothingOutsideTheRoot) {
    const platform::http::HttpEngine engine;
    // Every path here must give 404. They are: a path without the prefix, the prefix itself, a
    // folder, a plain "..", a percent-encoded "..", the symlink leading out of the root, and a
    // name followed by an encoded NUL.
    for (const char* path : {"/json/shows.json", "/torvane/resources/main/velmorin/",
                             "/torvane/resources/main/velmorin/json", "/torvane/resources/main/velmorin/../secret.txt",
                             "/torvane/resources/main/velmorin/%2e%2e/secret.txt",
                             "/torvane/resources/main/velmorin/json/%2e%2e/%2e%2e/secret.txt",
                             "/torvane/resources/main/velmorin/json/link.json",
                             "/torvane/resources/main/velmorin/json/shows.json%00"}) {
        EXPECT_EQ(engine.get(base_ + path).status, 404) << path;
    }
}

TEST_F(CatalogueServer, PrintsItsBaseAddress) {
    EXPECT_TRUE(QString::fromStdString(base_).startsWith("http://127.0.0.1:")) << base_;
    // baseUrl is the origin plus the prefix, ending in a slash.
    EXPECT_EQ(server_.baseUrl(), QString::fromStdString(base_) + "/torvane/resources/main/velmorin/");
}

// In JSON files, an address on the placeholder origin is served on the server's own origin;
// other files, other hosts and longer host names that merely begin like it are left alone.
TEST(CatalogueServerOrigin, ReplacesThePlaceholderOriginInJsonOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    // Keys a, b and e use the placeholder origin, with a path, alone, and in an array. Key c only
    // begins like it (".org" follows), and key d is another host.
    const std::string json = R"({"a":"https://catalogue.example.invalid/p/x.png","b":"https://catalogue.example.invalid",)"
                             R"("c":"https://catalogue.example.invalid.org/y","d":"https://other.example/z",)"
                             R"("e":["https://catalogue.example.invalid/1","https://catalogue.example.invalid/2"]})";
    write(root / "index.json", json);
    write(root / "page.txt", "https://catalogue.example.invalid/p/x.png");
    CatalogueServerProcess server;
    // Served at "/" rather than under the catalogue prefix, so files sit at the top of the URL
    // space.
    ASSERT_TRUE(server.start(dir.path(), "/")) << server.error();
    const std::string origin = server.origin().toStdString();

    const platform::http::HttpEngine engine;
    const auto served = engine.get(server.url("/index.json"));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, R"({"a":")" + origin + R"(/p/x.png","b":")" + origin + R"(",)"
                               R"("c":"https://catalogue.example.invalid.org/y","d":"https://other.example/z",)"
                               R"("e":[")" + origin + R"(/1",")" + origin + R"(/2"]})");
    // A .txt file keeps the placeholder text untouched.
    EXPECT_EQ(engine.get(server.url("/page.txt")).body, "https://catalogue.example.invalid/p/x.png");
}

TEST(CatalogueServerOrigin, PlaceholderIsAnOption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(fs::path(dir.path().toStdString()) / "a.json", R"(["http://sample.test/a","https://catalogue.example.invalid/b"])");
    CatalogueServerProcess server;
    // With --placeholder given, sample.test is replaced and the default placeholder is no longer
    // touched.
    ASSERT_TRUE(server.start(dir.path(), "/", {"--placeholder", "http://sample.test"})) << server.error();
    EXPECT_EQ(platform::http::HttpEngine().get(server.url("/a.json")).body,
              "[\"" + server.origin().toStdString() + "/a\",\"https://catalogue.example.invalid/b\"]");
}

// Two servers at once each take their own free port.
TEST(CatalogueServerOrigin, TwoServersCoexist) {
    CatalogueServerProcess first;
    CatalogueServerProcess second;
    // Both servers serve the same folder, so only their ports can differ.
    ASSERT_TRUE(first.start(VELMORIN_CATALOGUE_DIR)) << first.error();
    ASSERT_TRUE(second.start(VELMORIN_CATALOGUE_DIR)) << second.error();
    EXPECT_NE(first.origin(), second.origin());
    const platform::http::HttpEngine engine;
    EXPECT_EQ(engine.get(first.url("/torvane/resources/main/velmorin/json/shows.json")).status, 200);
    EXPECT_EQ(engine.get(second.url("/torvane/resources/main/velmorin/json/shows.json")).status, 200);
}

// The sample catalogue, served as the app sees it: the index and every detail file it names,
// every address in them on the server's own origin.
TEST(SampleCatalogue, EveryFileTheIndexNamesDecodes) {
    CatalogueServerProcess server;
    ASSERT_TRUE(server.start(VELMORIN_CATALOGUE_DIR)) << server.error();
    const QString origin = server.origin() + "/";
    // The repository uses the same Json settings as the raw decode below, ignoring unknown keys.
    const network::QuRepository repository(std::make_shared<network::HttpClientType>(
        std::make_shared<const platform::http::HttpEngine>(), model::Json{.ignoreUnknownKeys = true}));

    // The index is fetched raw, outside the repository, so its addresses can be checked as text
    // before any detail is fetched.
    const auto raw = platform::http::HttpEngine().get((server.baseUrl() + "json/shows.json").toStdString());
    ASSERT_EQ(raw.status, 200);
    const auto index = model::Json{.ignoreUnknownKeys = true}.decodeFromString<model::ShowList>(raw.body);
    ASSERT_TRUE(index.shows) << "the index names its seasons";
    int decoded = 0;
    for (const auto& show : *index.shows) {
        // value_or(origin) lets a show without a logo pass.
        EXPECT_TRUE(show.logo.value_or(origin).startsWith(origin)) << show.logo.value_or("").toStdString();
        if (!show.moreInfo) continue;  // a season without a detail address
        EXPECT_TRUE(show.moreInfo->startsWith(origin)) << show.moreInfo->toStdString();
        std::optional<model::ShowDetail> detail;
        // Only a SUCCESS resource stores its data. The ASSERT right after relies on collect having
        // delivered by the time it returns.
        repository.fetchDetail(*show.moreInfo).collect([&](network::Resource<model::ShowDetail> r) {
            if (r.status == network::Resource<model::ShowDetail>::Status::SUCCESS) detail = r.data;
        });
        ASSERT_TRUE(detail) << show.moreInfo->toStdString();
        for (const auto& p : detail->participants.value_or(QList<model::ParticipantItem>{})) {
            for (const auto& address : {p.image, p.fullImage})
                EXPECT_TRUE(address.value_or(origin).startsWith(origin)) << address.value_or("").toStdString();
        }
        ++decoded;
    }
    // At least one detail must have been fetched, or the loop checked nothing.
    EXPECT_GT(decoded, 0);
}
