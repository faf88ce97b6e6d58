#pragma once
// The whole application, opened through the host as the process entry opens it (host::launch)
// in its 400x800 window, on the sample catalogue: tools/catalogue_server
// serves catalogue/ on a free loopback port, once per test process (see CatalogueEnvironment),
// and VELMORIN_CATALOGUE_URL points the application at it.
//
//   class HomeE2E : public AppFixture {};
//   TEST_F(HomeE2E, Shows) { ASSERT_TRUE(waitFor([&] { return findItem("showRow") != nullptr; }));
//                            tap(findItem("showRow")); saveScreenshot("detail-light"); }
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/Host.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/CatalogueServerProcess.h"
#include "shared/ui/theme/Theme.h"

// Starts the catalogue server before the first test and stops it after the last. The
// application reads its address once per process, so one server serves every test of the run.
class CatalogueEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!server_.start(QStringLiteral(VELMORIN_CATALOGUE_DIR))) {
            error() = server_.error();
            return;
        }
        qputenv("VELMORIN_CATALOGUE_URL", server_.baseUrl().toUtf8());
    }
    void TearDown() override { server_.stop(); }
    // Why the server is not there, or empty.
    static std::string& error() {
        static std::string e;
        return e;
    }

private:
    CatalogueServerProcess server_;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CatalogueEnvironment::error().empty()) << CatalogueEnvironment::error();
        setDark(false);
        app_ = host::launch();
        ASSERT_NE(app_, nullptr);
        app_->window().resize(400, 800);
        app_->show();
        window_ = &app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        // The content is created once its QML has loaded, after the window may be shown.
        ASSERT_TRUE(waitFor([this] { return app_->isReady(); }));
        ASSERT_NE(app_->view(), nullptr);
    }

    void TearDown() override {
        window_ = nullptr;
        app_.reset();
        setDark(false);
    }

    // The system's dark setting, switched live as the desktop portal would.
    static void setDark(bool dark) { ui::theme::SystemAppearance::instance()->applyPortalColorScheme(dark ? 1 : 2); }

    QQuickWindow& window() { return *window_; }
    QQuickItem* root() { return app_->view(); }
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

    // Processes events until pred holds; the limit only ends a hung test.
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs = 60000) {
        return QTest::qWaitFor(pred, timeoutMs);
    }

    void tap(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, c.toPoint());
    }

    QImage grab() { return window_->grabWindow(); }

    // Whether a popup (the loading dialog) or its dimming covers the window.
    bool popupShown() { return overlayBusy(window_->contentItem()); }

    // Processes events until the window has drawn one more frame.
    bool nextFrame() {
        QSignalSpy swapped(window_, &QQuickWindow::frameSwapped);
        window_->update();
        return waitFor([&] { return !swapped.isEmpty(); });
    }

    // Waits until no picture in the window is still loading and two frames drawn one after
    // the other look the same (colour animations have ended). Each look is taken after a
    // frame of its own has been drawn: a grab alone does not advance the animations.
    bool settle() {
        if (!waitFor([&] { return !loadingPicture(window_->contentItem()); })) return false;
        auto nextFrame = [this] {
            QSignalSpy swapped(window_, &QQuickWindow::frameSwapped);
            window_->update();
            return waitFor([&] { return swapped.count() > 0; });
        };
        if (!nextFrame()) return false;
        QImage previous = grab();
        return waitFor([&] {
            if (!nextFrame()) return false;
            QImage next = grab();
            const bool same = next == previous;
            previous = std::move(next);
            return same;
        });
    }

    // Writes <build>/screenshots/<name>.png once the window has settled.
    void saveScreenshot(const QString& name) {
        EXPECT_TRUE(settle()) << name.toStdString();
        QDir().mkpath(QStringLiteral(VELMORIN_SCREENSHOT_DIR));
        const QString path = QStringLiteral(VELMORIN_SCREENSHOT_DIR "/%1.png").arg(name);
        EXPECT_TRUE(grab().save(path)) << path.toStdString();
    }

private:
    static bool overlayBusy(QQuickItem* item) {
        if (!item) return false;
        if (item->inherits("QQuickOverlay")) {
            for (QQuickItem* child : item->childItems())
                if (child->isVisible()) return true;
            return false;
        }
        for (QQuickItem* child : item->childItems())
            if (overlayBusy(child)) return true;
        return false;
    }
    // Whether a visible picture under `item` is still loading (Image.Loading).
    static bool loadingPicture(QQuickItem* item) {
        if (!item || !item->isVisible()) return false;
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) return true;
        for (QQuickItem* child : item->childItems())
            if (loadingPicture(child)) return true;
        return false;
    }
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
    std::unique_ptr<ContentView> app_;
    QQuickWindow* window_ = nullptr;
};
