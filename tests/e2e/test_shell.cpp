// The shell: the window opens on the first screen, follows the system's dark setting live,
// and keeps its navigator and container across the switch.
#include "tests/e2e/AppFixture.h"

#include "platform/material/MaterialTheme.h"

class ShellE2E : public AppFixture {};

TEST_F(ShellE2E, OpensOnTheFirstScreenAndFollowsTheWindow) {
    ASSERT_NE(navigator(), nullptr);
    EXPECT_EQ(navigator()->size(), 1);
    ASSERT_TRUE(waitFor([&] { return root()->property("navigatorHost").value<QQuickItem*>() != nullptr; }));
    window().resize(500, 700);
    ASSERT_TRUE(waitFor([&] { return root()->width() == 500 && root()->height() == 700; }));
}

TEST_F(ShellE2E, DarkSwitchKeepsStackAndContainer) {
    platform::navigator::Navigator* before = navigator();
    platform::navigator::Screen* top = before->top();
    const QColor lightBackground = platform::material::MaterialTheme::instance()->colorScheme()->background();
    setDark(true);
    const QColor darkBackground = platform::material::MaterialTheme::instance()->colorScheme()->background();
    EXPECT_EQ(lightBackground, QColor(0xFFFAFDFCu));
    EXPECT_EQ(darkBackground, QColor(0xFF191C1Cu));
    EXPECT_EQ(navigator(), before);
    EXPECT_EQ(navigator()->top(), top);
    // The window draws the dark background after the switch.
    ASSERT_TRUE(waitFor([&] { return grab().pixelColor(200, 790) == darkBackground; }));
}

// Renders the first screen in light and dark into <build>/screenshots.
TEST_F(ShellE2E, Screenshot) {
    ASSERT_TRUE(waitFor([&] { return !all("showCard").isEmpty(); }));  // the index has arrived
    saveScreenshot(QStringLiteral("first-light"));
    setDark(true);
    saveScreenshot(QStringLiteral("first-dark"));
}

// Until its content has been created the window already shows the background the content
// will have, in the system's appearance, and follows a switch; the content then fills it.
TEST(ShellStartE2E, WindowShowsTheContentBackgroundUntilTheContentIsThere) {
    ASSERT_TRUE(CatalogueEnvironment::error().empty()) << CatalogueEnvironment::error();
    auto* appearance = ui::theme::SystemAppearance::instance();
    appearance->applyPortalColorScheme(1);
    auto app = host::launch();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->window().color(), QColor(0xFF191C1Cu));
    appearance->applyPortalColorScheme(2);
    EXPECT_EQ(app->window().color(), QColor(0xFFFAFDFCu));
    app->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->isReady(); }, 60000));
    QQuickItem* view = app->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentItem(), app->window().contentItem());
    EXPECT_EQ(view->size(), app->window().contentItem()->size());
}
