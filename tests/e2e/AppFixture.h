#pragma once
// The whole application in a 400x800 window, on the sample catalogue served in-process
// at the compiled-in catalogue address (which must be a loopback address, e.g.
// http://127.0.0.1:8765/torvane/resources/main/velmorin/ as scripts/test.sh configures).
//
//   class HomeE2E : public AppFixture {};
//   TEST_F(HomeE2E, Shows) { ASSERT_TRUE(waitFor([&] { return findItem("showRow") != nullptr; }));
//                            tap(findItem("showRow")); saveScreenshot("detail-light"); }
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "di/CatalogueConfig.h"
#include "main.ios.h"
#include "platform/navigator/Navigator.h"
#include "ui/theme/Theme.h"

// Serves catalogue/ under the compiled address's path on its loopback port. Test processes
// that run side by side take turns through a lock file, since they share the port.
class CatalogueServer {
public:
    bool start(const std::string& dir = VELMORIN_CATALOGUE_DIR) {
        const QUrl url(QStringLiteral(VELMORIN_CATALOGUE_URL));
        if (url.host() != QLatin1String("127.0.0.1") && url.host() != QLatin1String("localhost")) {
            error_ = "the catalogue address is not a loopback address: " VELMORIN_CATALOGUE_URL;
            return false;
        }
        const int port = url.port(80);
        const std::string lockPath = QDir::temp().filePath(QStringLiteral("velmorin-e2e-%1.lock").arg(port)).toStdString();
        lockFd_ = ::open(lockPath.c_str(), O_CREAT | O_RDWR, 0600);
        if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX) != 0) {
            error_ = "cannot take the port lock " + lockPath;
            return false;
        }
        std::string prefix = url.path().toStdString();
        if (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
        if (!server_.set_mount_point(prefix, dir)) {
            error_ = "cannot serve " + dir;
            return false;
        }
        if (!server_.bind_to_port("127.0.0.1", port)) {
            error_ = "port " + std::to_string(port) + " is in use";
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
        if (lockFd_ >= 0) {
            ::flock(lockFd_, LOCK_UN);
            ::close(lockFd_);
            lockFd_ = -1;
        }
    }
    ~CatalogueServer() { stop(); }
    const std::string& error() const { return error_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int lockFd_ = -1;
    std::string error_;
};

class AppFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serve(VELMORIN_CATALOGUE_DIR); }
    // A suite that serves a catalogue of its own calls this from its SetUpTestSuite.
    static void serve(const std::string& dir) {
        server() = std::make_unique<CatalogueServer>();
        if (!server()->start(dir)) serverError() = server()->error();
    }
    static void TearDownTestSuite() { server().reset(); }

    void SetUp() override {
        ASSERT_TRUE(serverError().empty()) << serverError();
        setDark(false);
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(400, 800);
        controller_ = MainViewController();
        ASSERT_NE(controller_->view(), nullptr);
        QQuickItem* content = window_->contentItem();
        controller_->view()->setParentItem(content);
        controller_->view()->setSize(content->size());
        QObject::connect(content, &QQuickItem::widthChanged, controller_->view(),
                         [this, content] { controller_->view()->setSize(content->size()); });
        QObject::connect(content, &QQuickItem::heightChanged, controller_->view(),
                         [this, content] { controller_->view()->setSize(content->size()); });
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void TearDown() override {
        if (controller_ && controller_->view()) controller_->view()->setParentItem(nullptr);
        controller_.reset();
        window_.reset();
        setDark(false);
    }

    // The system's dark setting, switched live as the desktop portal would.
    static void setDark(bool dark) { ui::theme::SystemAppearance::instance()->applyPortalColorScheme(dark ? 1 : 2); }

    QQuickWindow& window() { return *window_; }
    QQuickItem* root() { return controller_->view(); }
    platform::navigator::Navigator* navigator() {
        return root()->property("host").value<QObject*>()->property("navigator").value<platform::navigator::Navigator*>();
    }

    // The first visible item with this objectName, searched depth-first from the window (popups included).
    QQuickItem* findItem(const QString& objectName) { return findIn(window_->contentItem(), objectName); }

    // Every visible item with this objectName, depth-first from the window.
    QList<QQuickItem*> all(const QString& objectName) {
        QList<QQuickItem*> out;
        collectAll(window_->contentItem(), objectName, out);
        return out;
    }

    // The texts drawn inside an item, depth-first.
    static QStringList textsIn(QQuickItem* item) {
        QStringList out;
        if (!item) return out;
        if (item->inherits("QQuickText")) out.append(item->property("text").toString());
        for (QQuickItem* child : item->childItems()) out.append(textsIn(child));
        return out;
    }

    // Processes events until pred holds or the timeout passes.
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > timeoutMs) return false;
            QTest::qWait(20);
        }
        return true;
    }

    void tap(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    }

    QImage grab() { return window_->grabWindow(); }

    // Writes <build>/screenshots/<name>.png.
    void saveScreenshot(const QString& name) {
        QTest::qWait(300);  // let pictures and animations settle
        QDir().mkpath(QStringLiteral(VELMORIN_SCREENSHOT_DIR));
        const QString path = QStringLiteral(VELMORIN_SCREENSHOT_DIR "/%1.png").arg(name);
        EXPECT_TRUE(grab().save(path)) << path.toStdString();
    }

private:
    static void collectAll(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
        if (!item || !item->isVisible()) return;
        if (item->objectName() == name) out.append(item);
        for (QQuickItem* child : item->childItems()) collectAll(child, name, out);
    }
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (!item || !item->isVisible()) return nullptr;
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findIn(child, name)) return found;
        return nullptr;
    }
    static std::unique_ptr<CatalogueServer>& server() {
        static std::unique_ptr<CatalogueServer> s;
        return s;
    }
    static std::string& serverError() {
        static std::string e;
        return e;
    }

    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<ViewController> controller_;
};
