#include "host/Host.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>

#include "host/AppDelegate.h"

namespace host {

void configureApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    // Text is rasterised at its own pixel size, hinted as the desktop draws it, rather than
    // drawn from distance fields: nothing here scales text, and the first frame then has no
    // fields to compute for each new glyph.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

std::unique_ptr<ContentView> launch() {
    AppDelegate delegate;
    if (!delegate.didFinishLaunching()) return nullptr;
    return std::make_unique<ContentView>();
}

}  // namespace host
