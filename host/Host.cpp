#include "host/Host.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>

#include "host/AppDelegate.h"

namespace host {

void configureApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
}

std::unique_ptr<ContentView> launch() {
    AppDelegate delegate;
    if (!delegate.didFinishLaunching()) return nullptr;
    return std::make_unique<ContentView>();
}

}  // namespace host
