#include "shared/main.ios.h"

#include <QQmlComponent>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

#include "platform/http/HttpEngine.h"

ViewController::ViewController() : engine_(std::make_unique<QQmlEngine>()) {
    // The first screen fetches the index as soon as it is shown.
    platform::http::prepareInBackground();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Velmorin/App.qml")));
    QObject* object = component.create();
    root_ = qobject_cast<QQuickItem*>(object);
    if (!root_) {
        std::fprintf(stderr, "App could not be created: %s\n", qPrintable(component.errorString()));
        delete object;
    }
}

ViewController::~ViewController() {
    delete root_;
    root_ = nullptr;
}

std::unique_ptr<ViewController> MainViewController() { return std::make_unique<ViewController>(); }
