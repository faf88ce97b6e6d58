#include "host/Host.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>

#include "host/AppDelegate.h"
#include "platform/material/MaterialTheme.h"

namespace host {

void configureApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    // Text is rasterised at its own pixel size, hinted as the desktop draws it, rather than
    // drawn from distance fields: nothing here scales text, and the first frame then has no
    // fields to compute for each new glyph.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // The first text laid out would wait for fontconfig to read its configuration and caches;
    // the font database is thread-safe, so a pool thread reads them meanwhile, beside the
    // window's graphics set-up. The icon font is added there too, before any text exists:
    // adding a font later makes every window lay all its text out again and drop its glyphs
    // at its next frame. The application object waits for the pool as it ends.
    QThreadPool::globalInstance()->start([] {
        (void)QFontDatabase::families();
        (void)platform::material::loadIconFont();
    });
}

std::unique_ptr<ContentView> launch() {
    AppDelegate delegate;
    if (!delegate.didFinishLaunching()) return nullptr;
    return std::make_unique<ContentView>();
}

}  // namespace host
