// Test helpers for tst_detail.qml, as the QML singleton DetailFixture (import VelmorinTest.Detail):
// contestant lists built from JSON, a loopback HTTP server on 127.0.0.1, and a navigator of the
// application's own container with a show's screen pushed on a stub root screen.
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "di/AppModule.h"
#include "model/Json.h"
#include "model/Records.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "ui/detail/ShowDetailScreen.h"

namespace {

// The stack's root in these tests: draws nothing.
class StubRootScreen : public platform::navigator::Screen {
    Q_OBJECT
public:
    explicit StubRootScreen(QUrl content) : content_(std::move(content)) {}
    QString key() const override { return QStringLiteral("test.detail.StubRootScreen"); }
    QUrl content() const override { return content_; }

private:
    QUrl content_;
};

// Serves registered bodies on 127.0.0.1, each after an optional delay, and counts the
// requests for every path, registered or not.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Route route;
            {
                std::lock_guard lock(mutex_);
                ++requests_[req.path];
                auto it = routes_.find(req.path);
                if (it == routes_.end()) {
                    res.status = 404;
                    return;
                }
                route = it->second;
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(route.delayMs);
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(route.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    QString serve(const QString& path, const QString& body, int delayMs) {
        std::lock_guard lock(mutex_);
        routes_[path.toStdString()] = Route{body.toStdString(), delayMs};
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    int requests(const QString& path) {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(path.toStdString());
        return it == requests_.end() ? 0 : it->second;
    }

private:
    struct Route {
        std::string body;
        int delayMs = 0;
    };
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> requests_;
    std::atomic<bool> stopping_{false};
};

class DetailFixture : public QObject {
    Q_OBJECT
public:
    // A contestant list for a decoded detail file; an empty text stands for a result without data.
    Q_INVOKABLE QObject* contestants(const QString& detailJson) {
        auto* list = new ui::detail::ContestantListModel;
        if (detailJson.isEmpty())
            list->setShowDetail(std::nullopt);
        else
            list->setShowDetail(model::Json{.ignoreUnknownKeys = true}.decodeFromQString<model::ShowDetail>(detailJson));
        QQmlEngine::setObjectOwnership(list, QQmlEngine::JavaScriptOwnership);
        return list;
    }

    // `count` contestants, all in the others' section.
    Q_INVOKABLE QObject* manyContestants(int count) {
        QList<model::ParticipantItem> participants;
        participants.reserve(count);
        for (int i = 0; i < count; ++i) {
            model::ParticipantItem p;
            p.name = QStringLiteral("Contestant %1").arg(i);
            participants.append(p);
        }
        model::ShowDetail detail;
        detail.participants = participants;
        auto* list = new ui::detail::ContestantListModel;
        list->setShowDetail(detail);
        QQmlEngine::setObjectOwnership(list, QQmlEngine::JavaScriptOwnership);
        return list;
    }

    // The address at which `body` is served (after `delayMs`).
    Q_INVOKABLE QString serve(const QString& path, const QString& body, int delayMs = 0) {
        if (!server_) server_ = std::make_unique<LoopbackServer>();
        return server_->serve(path, body, delayMs);
    }

    // How many requests for `path` the server above has received.
    Q_INVOKABLE int requests(const QString& path) { return server_ ? server_->requests(path) : 0; }
    // An address on 127.0.0.1 where nothing listens.
    Q_INVOKABLE QString refusedUrl() {
        // A port that was free a moment ago: bound, never listened on, closed.
        int port = 9;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0) {
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof addr;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
                port = ntohs(addr.sin_port);
            ::close(fd);
        }
        return QStringLiteral("http://127.0.0.1:%1/json/shows/none.json").arg(port);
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
        navigator_ = new platform::navigator::Navigator(*container_, new StubRootScreen(QUrl::fromLocalFile(stub)));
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
    }

    ~DetailFixture() override { reset(); }

private:
    std::unique_ptr<LoopbackServer> server_;
    QTemporaryDir stubDir_;
    std::unique_ptr<platform::inject::Container> container_;
    QPointer<platform::navigator::Navigator> navigator_;
};

void registerDetailFixture() {
    qmlRegisterSingletonType<DetailFixture>("VelmorinTest.Detail", 1, 0, "DetailFixture",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new DetailFixture; });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerDetailFixture)

#include "tst_detail_fixture.moc"
