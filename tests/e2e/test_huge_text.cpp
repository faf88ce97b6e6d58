// A catalogue whose index is valid but holds a 30 MB show title: the application starts,
// shows the home screen with the title drawn cut at the display bound, and keeps drawing.
#include "tests/e2e/AppFixture.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QTemporaryDir>

#include <fstream>

#include "shared/di/QuNetwork.h"

namespace {

constexpr std::size_t kTitleBytes = 30u * 1000u * 1000u;
constexpr int kDisplayBound = 10000;

}  // namespace

// The suite serves an index of its own, written into a temporary folder. The application
// reads its address once per process, so the suite runs when it is the first to start the
// application in its process (as under ctest, which runs each test alone).
class HugeTitleE2E : public AppFixture {
protected:
    static void SetUpTestSuite() {
        dir() = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir()->isValid());
        ASSERT_TRUE(QDir(dir()->path()).mkpath(QStringLiteral("json")));
        std::ofstream index(dir()->filePath(QStringLiteral("json/shows.json")).toStdString(), std::ios::binary);
        index << R"({"shows":[{"host":"Oriel Kastavan","id":"huge","title":")";
        const std::string word = "Velmorin ";
        for (std::size_t written = 0; written < kTitleBytes; written += word.size()) index << word;
        index << R"(","start_date":"2024-01-01"}],"reviewers":[{"channel_name":"Couch Verdict","description":"Recaps"}]})";
        index.close();
        ASSERT_TRUE(index.good());
        server() = std::make_unique<CatalogueServerProcess>();
        ASSERT_TRUE(server()->start(dir()->path())) << server()->error();
        previousAddress() = qgetenv("VELMORIN_CATALOGUE_URL");
        qputenv("VELMORIN_CATALOGUE_URL", server()->baseUrl().toUtf8());
    }
    static void TearDownTestSuite() {
        qputenv("VELMORIN_CATALOGUE_URL", previousAddress());
        server().reset();
        dir().reset();
    }

    void SetUp() override {
        if (di::QuNetwork::URL() != server()->baseUrl())
            GTEST_SKIP() << "the application already reads another catalogue in this process";
        // The model's result lines would carry the whole title to standard error twice over.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        QLoggingCategory::setFilterRules(QString());
    }

    // Asks for a frame and waits until one is drawn.
    bool drawsAFrame() {
        int frames = 0;
        const auto connection = QObject::connect(&window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window().update();
        const bool drawn = waitFor([&] { return frames > 0; }, 60000);
        QObject::disconnect(connection);
        return drawn;
    }

private:
    static std::unique_ptr<QTemporaryDir>& dir() {
        static std::unique_ptr<QTemporaryDir> d;
        return d;
    }
    static std::unique_ptr<CatalogueServerProcess>& server() {
        static std::unique_ptr<CatalogueServerProcess> s;
        return s;
    }
    static QByteArray& previousAddress() {
        static QByteArray a;
        return a;
    }
};

TEST_F(HugeTitleE2E, StartsAndKeepsDrawing) {
    ASSERT_TRUE(waitFor([&] { return !all(QStringLiteral("showCard")).isEmpty(); }, 240000));
    const QList<QQuickItem*> cards = all(QStringLiteral("showCard"));
    ASSERT_EQ(cards.size(), 1);
    const QStringList texts = textsIn(cards.first());
    const auto title = std::find_if(texts.begin(), texts.end(),
                                    [](const QString& t) { return t.startsWith(QLatin1String("Velmorin Velmorin")); });
    ASSERT_NE(title, texts.end());
    EXPECT_EQ(title->size(), kDisplayBound);
    EXPECT_TRUE(texts.contains(QStringLiteral("Oriel Kastavan")));
    ASSERT_TRUE(drawsAFrame());

    // The tall card scrolls, and every position draws.
    QQuickItem* list = findItem(QStringLiteral("homeList"));
    ASSERT_NE(list, nullptr);
    const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
    for (const qreal offset : {400.0, 4000.0, 0.0}) {
        list->setProperty("contentY", top + offset);
        EXPECT_TRUE(drawsAFrame()) << offset;
    }
}
