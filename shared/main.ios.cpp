#include "shared/main.ios.h"

#include <cstdio>

#include "platform/http/HttpEngine.h"
#include "shared/ui/home/HomeScreen.h"

namespace {

const QUrl kApp(QStringLiteral("qrc:/Velmorin/App.qml"));

}  // namespace

ViewController::ViewController() : engine_(std::make_unique<QQmlEngine>()) {
    // The first screen fetches the index as soon as it is shown.
    platform::http::prepareInBackground();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    // App and the content of its first screen, which the navigator host loads by address.
    for (const QUrl& url : {kApp, ui::home::HomeScreen().content()})
        compiling_.push_back(std::make_unique<QQmlComponent>(engine_.get(), url, QQmlComponent::Asynchronous));
}

ViewController::~ViewController() {
    delete root_;
    root_ = nullptr;
}

QQuickItem* ViewController::view() {
    if (created_) return root_;
    created_ = true;
    // A synchronous load of an address that is being compiled waits for that compilation.
    QQmlComponent component(engine_.get(), kApp);
    QObject* object = component.create();
    root_ = qobject_cast<QQuickItem*>(object);
    if (!root_) {
        std::fprintf(stderr, "App could not be created: %s\n", qPrintable(component.errorString()));
        delete object;
    }
    return root_;
}

std::unique_ptr<ViewController> MainViewController() { return std::make_unique<ViewController>(); }
