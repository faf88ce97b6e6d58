// The catalogue file server: serves a folder under a prefix, never anything outside it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>

#include "di/QuNetwork.h"
#include "network/QuRepository.h"
#include "platform/http/HttpEngine.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class CatalogueServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const fs::path base = dir_.path().toStdString();
        write(base / "root/json/shows.json", R"({"shows":[]})");
        write(base / "root/images/a b.svg", "<svg/>");
        write(base / "secret.txt", "secret");
        fs::create_symlink(base / "secret.txt", base / "root/json/link.json");
        process_.setProgram(QStringLiteral(VELMORIN_CATALOGUE_SERVER));
        process_.setArguments({"--root", QString::fromStdString((base / "root").string()), "--port", "0",
                               "--prefix", "/torvane/resources/main/velmorin/"});
        process_.start();
        ASSERT_TRUE(process_.waitForStarted(5000));
        ASSERT_TRUE(process_.waitForReadyRead(5000));
        const QByteArray line = process_.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("listening on ")) << line.toStdString();
        base_ = "http://127.0.0.1:" + line.mid(13).toStdString();
    }
    void TearDown() override {
        process_.kill();
        process_.waitForFinished(5000);
    }

    QTemporaryDir dir_;
    QProcess process_;
    std::string base_;
};

}  // namespace

TEST_F(CatalogueServer, ServesFilesUnderThePrefix) {
    const platform::http::HttpEngine engine;
    const auto shows = engine.get(base_ + "/torvane/resources/main/velmorin/json/shows.json");
    EXPECT_EQ(shows.status, 200);
    EXPECT_EQ(shows.body, R"({"shows":[]})");
    EXPECT_EQ(shows.contentType, "application/json");
    const auto picture = engine.get(base_ + "/torvane/resources/main/velmorin/images/a%20b.svg");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/svg+xml");
}

TEST_F(CatalogueServer, NothingOutsideTheRoot) {
    const platform::http::HttpEngine engine;
    for (const char* path : {"/json/shows.json", "/torvane/resources/main/velmorin/",
                             "/torvane/resources/main/velmorin/json", "/torvane/resources/main/velmorin/../secret.txt",
                             "/torvane/resources/main/velmorin/%2e%2e/secret.txt",
                             "/torvane/resources/main/velmorin/json/%2e%2e/%2e%2e/secret.txt",
                             "/torvane/resources/main/velmorin/json/link.json",
                             "/torvane/resources/main/velmorin/json/shows.json%00"}) {
        EXPECT_EQ(engine.get(base_ + path).status, 404) << path;
    }
}

// The sample catalogue, served as the app sees it: the index and every detail file it names.
TEST(SampleCatalogue, EveryFileTheIndexNamesDecodes) {
    QProcess server;
    server.setProgram(QStringLiteral(VELMORIN_CATALOGUE_SERVER));
    server.setArguments({"--root", VELMORIN_CATALOGUE_DIR, "--port", "0", "--prefix", "/torvane/resources/main/velmorin/"});
    server.start();
    ASSERT_TRUE(server.waitForReadyRead(5000));
    const std::string port = server.readLine().trimmed().mid(13).toStdString();
    const std::string served = "http://127.0.0.1:" + port + "/torvane/resources/main/velmorin/";

    platform::http::EngineSettings settings;
    const std::string compiled = di::QuNetwork::URL.toStdString();
    const std::string placeholder = "http://127.0.0.1:8765/torvane/resources/main/velmorin/";
    settings.mapUrl = [=](const std::string& url) {
        for (const std::string& from : {compiled, placeholder})
            if (url.rfind(from, 0) == 0) return served + url.substr(from.size());
        return url;
    };
    const network::QuRepository repository(std::make_shared<network::HttpClientType>(
        std::make_shared<const platform::http::HttpEngine>(settings), model::Json{.ignoreUnknownKeys = true}));

    std::optional<model::ShowList> index;
    repository.fetchShows().collect([&](network::Resource<model::ShowList> r) {
        if (r.status == network::Resource<model::ShowList>::Status::SUCCESS) index = r.data;
    });
    ASSERT_TRUE(index && index->shows) << "the index file must decode";
    int decoded = 0;
    for (const auto& show : *index->shows) {
        if (!show.moreInfo) continue;  // a season without a detail address
        auto last = network::Resource<model::ShowDetail>::Status::NONE;
        repository.fetchDetail(*show.moreInfo).collect([&](network::Resource<model::ShowDetail> r) { last = r.status; });
        EXPECT_EQ(last, network::Resource<model::ShowDetail>::Status::SUCCESS) << show.moreInfo->toStdString();
        ++decoded;
    }
    EXPECT_GT(decoded, 0);
    server.kill();
    server.waitForFinished(5000);
}
