// Test helpers for tst_detail.qml, as the QML singleton DetailFixture (import VelmorinTest): a
// loopback HTTP server on 127.0.0.1, and a navigator of the application's own container with a
// show's screen pushed on a stub root screen.
#include <algorithm>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml>

#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <streambuf>
#include <utility>
#include <string>

#include "shared/di/AppModule.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/BareScreen.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/qml/QmlFixtures.h"
#include "shared/ui/detail/ShowDetailScreen.h"

namespace {

// Standard output for the repository's failure lines: what is written is kept, and while the
// gate is closed every writer waits in front of it.
class GatedOutput : public std::streambuf {
public:
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
        text_.clear();
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    QStringList lines() const {
        std::lock_guard lock(mutex_);
        QStringList out = QString::fromStdString(text_).split(u'\n');
        out.removeLast();  // after the last line's end
        return out;
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
    std::string text_;
};

class DetailFixture : public QObject {
    Q_OBJECT
public:
    // The address at which `body` is served; when `held`, each answer waits for release(path).
    Q_INVOKABLE QString serve(const QString& path, const QString& body, bool held = false) {
        if (!server_) server_ = std::make_unique<LoopbackServer>();
        LoopbackServer::Reply reply;
        reply.body = body.toStdString();
        reply.held = held;
        return QString::fromStdString(server_->serve(path.toStdString(), std::move(reply)));
    }
    // Serves at `path` a season of `contestants` contestants, each with a picture address,
    // a dial number and three weeks of history; gives its address.
    Q_INVOKABLE QString serveSeason(const QString& path, int contestants) {
        std::string body = "{\"voting_options\":{\"official_vote\":[{\"name\":\"Vote\","
                           "\"link\":\"https://vote.example/\"}]},\"participants\":[";
        for (int i = 0; i < contestants; ++i) {
            const std::string n = std::to_string(i);
            if (i > 0) body += ',';
            body += "{\"image\":\"https://pictures.example/c/" + n + ".png\",\"name\":\"Contestant " + n +
                    "\",\"id\":\"c" + n + "\",\"full_image\":\"https://pictures.example/f/" + n +
                    ".png\",\"dial_number\":\"70001" + n + "\",\"isNominated\":" + (i % 7 ? "false" : "true") +
                    ",\"history\":[{\"week\":1,\"notes\":[\"Week 1 note\"]},{\"week\":2,\"notes\":"
                    "[\"Week 2 note\"]},{\"week\":3,\"notes\":[\"Week 3 note\"]}]}";
        }
        body += "]}";
        if (!server_) server_ = std::make_unique<LoopbackServer>();
        LoopbackServer::Reply reply;
        reply.body = std::move(body);
        return QString::fromStdString(server_->serve(path.toStdString(), std::move(reply)));
    }
    // Returns once the server has written out its whole answer to `path`.
    Q_INVOKABLE bool waitUntilSent(const QString& path) {
        return server_ && server_->waitUntilSent(path.toStdString());
    }

    // From now on, lines written to standard output are kept, and their writers wait until
    // letLinesThrough().
    Q_INVOKABLE void holdOutputLines() {
        output().close();
        if (!previous_) previous_ = std::cout.rdbuf(&output());
    }
    Q_INVOKABLE void letLinesThrough() { output().open(); }
    // The lines written since holdOutputLines().
    Q_INVOKABLE QStringList outputLines() const { return output().lines(); }

    // Lets the held answers of `path` go.
    Q_INVOKABLE void release(const QString& path) {
        if (server_) server_->release(path.toStdString());
    }

    // How many requests for `path` the server above has received.
    Q_INVOKABLE int requests(const QString& path) {
        if (!server_) return 0;
        const auto targets = server_->requestedTargets();
        return int(std::count_if(targets.begin(), targets.end(), [&](const std::string& target) {
            return QString::fromStdString(target).section(u'?', 0, 0) == path;
        }));
    }
    // An address on 127.0.0.1 where nothing listens.
    Q_INVOKABLE QString refusedUrl() {
        return QStringLiteral("http://127.0.0.1:%1/json/shows/none.json").arg(closedLoopbackPort());
    }

    // A navigator over the application's container whose top is ShowDetailScreen(title, url).
    Q_INVOKABLE QObject* navigator(const QString& title, const QString& url) {
        reset();
        if (!stubDir_.isValid()) return nullptr;
        const QString stub = stubDir_.filePath(QStringLiteral("StubRoot.qml"));
        QFile f(stub);
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write("import QtQuick\nItem { required property var screen }\n");
        f.close();
        container_ = std::make_unique<platform::inject::Container>(di::appModule());
        // The stack's root draws nothing.
        navigator_ = new platform::navigator::Navigator(
            *container_, new testing_support::BareScreen(QStringLiteral("test.detail.StubRootScreen"),
                                                        QUrl::fromLocalFile(stub)));
        QQmlEngine::setObjectOwnership(navigator_, QQmlEngine::CppOwnership);
        navigator_->push(new ui::detail::ShowDetailScreen(title, url));
        return navigator_;
    }

    // Pushes another ShowDetailScreen(title, url) on the navigator made above.
    Q_INVOKABLE void pushDetail(const QString& title, const QString& url) {
        if (navigator_) navigator_->push(new ui::detail::ShowDetailScreen(title, url));
    }

    // Whether the navigator's store holds a show detail model right now.
    Q_INVOKABLE bool hasDetailModel() const {
        return navigator_ && navigator_->hasModel(QStringLiteral("ui.detail.ShowDetailScreen:ui.detail.ShowDetailModel:default"));
    }

    Q_INVOKABLE void reset() {
        delete navigator_.data();
        container_.reset();
        output().open();
        if (previous_) std::cout.rdbuf(std::exchange(previous_, nullptr));
    }

    ~DetailFixture() override { reset(); }

private:
    // For the whole process: a task may still be writing to it after the test.
    static GatedOutput& output() {
        static GatedOutput gated;
        return gated;
    }

    std::unique_ptr<LoopbackServer> server_;
    std::streambuf* previous_ = nullptr;
    QTemporaryDir stubDir_;
    std::unique_ptr<platform::inject::Container> container_;
    QPointer<platform::navigator::Navigator> navigator_;
};

}  // namespace

void registerDetailFixture() {
    qmlRegisterSingletonType<DetailFixture>(kQmlFixturesUri, 1, 0, "DetailFixture",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new DetailFixture; });
}

#include "DetailFixture.moc"
