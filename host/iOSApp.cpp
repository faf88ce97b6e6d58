// The process entry: the application object, its delegate and the one window.
#include <QGuiApplication>

#include "host/Host.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    host::configureApplication();
    const auto view = host::launch();
    if (!view) return 1;
    view->show();
    return app.exec();
}
