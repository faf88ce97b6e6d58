// The process entry: the application object, its delegate and the one window.
#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>

#include "AppDelegate.h"
#include "ContentView.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QFont font(QStringLiteral("Roboto"));
    QGuiApplication::setFont(font);

    AppDelegate delegate;
    if (!delegate.didFinishLaunching()) return 1;

    ContentView view;
    view.show();
    return app.exec();
}
