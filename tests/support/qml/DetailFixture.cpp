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

#include <memory>

#include "shared/di/AppModule.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/BareScreen.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/qml/QmlFixtures.h"
#include "shared/ui/detail/ShowDetailScreen.h"

namespace {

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
    }

    ~DetailFixture() override { reset(); }

private:
    std::unique_ptr<LoopbackServer> server_;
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
