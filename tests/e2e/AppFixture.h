#pragma once
// The whole application in a 400x800 window, on the sample catalogue: tools/catalogue_server
// serves catalogue/ on a free loopback port, once per test process (see CatalogueEnvironment),
// and VELMORIN_CATALOGUE_URL points the application at it.
//
//   class HomeE2E : public AppFixture {};
//   TEST_F(HomeE2E, Shows) { ASSERT_TRUE(waitFor([&] { return findItem("showRow") != nullptr; }));
//                            tap(findItem("showRow")); saveScreenshot("detail-light"); }
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "main.ios.h"
#include "platform/navigator/Navigator.h"
#include "support/CatalogueServerProcess.h"
#include "ui/theme/Theme.h"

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
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<ViewController> controller_;
};
