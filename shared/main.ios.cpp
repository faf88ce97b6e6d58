#include "shared/main.ios.h"

#include <QPointer>
#include <cstdio>
#include <utility>

#include "platform/http/HttpEngine.h"
#include "shared/AppHost.h"

ViewController::ViewController() : engine_(std::make_unique<QQmlEngine>()) {
    // The first screen fetches the index as soon as it is shown.
    platform::http::prepareInBackground();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    // The first screen's content compiles on the loader thread beside App. App's navigator
    // loads it synchronously as App is created, so without this the window would wait for
    // that compilation once App is ready; App is created once neither is loading, which
    // also keeps that synchronous load from asking for a file still being compiled.
    const auto load = [this](const QUrl& url) {
        auto component = std::make_unique<QQmlComponent>(engine_.get(), url, QQmlComponent::Asynchronous);
        QObject::connect(component.get(), &QQmlComponent::statusChanged, component.get(),
                         [this](QQmlComponent::Status status) {
                             if (status != QQmlComponent::Loading) finishWhenLoaded();
                         });
        return component;
    };
    component_ = load(QUrl(QStringLiteral("qrc:/Velmorin/App.qml")));
    firstContent_ = load(AppHost::firstContent());
    finishWhenLoaded();
}

ViewController::~ViewController() {
    delete root_;
    root_ = nullptr;
}

void ViewController::finishWhenLoaded() {
    if (!component_ || !firstContent_ || component_->isLoading() || firstContent_->isLoading()) return;
    finish();
}

void ViewController::finish() {
    if (ready_) return;
    ready_ = true;
    QObject* object = component_->isReady() ? component_->create() : nullptr;
    root_ = qobject_cast<QQuickItem*>(object);
    if (!root_) {
        std::fprintf(stderr, "App could not be created: %s\n", qPrintable(component_->errorString()));
        delete object;
    }
    // Any callback a callback adds runs at once: ready_ is already set.
    for (const auto& call : std::exchange(waiting_, {})) call();
}

void ViewController::whenReady(QObject* context, std::function<void(QQuickItem*)> ready) {
    if (ready_) {
        ready(root_);
        return;
    }
    waiting_.push_back([this, guard = QPointer<QObject>(context), ready = std::move(ready)] {
        if (guard) ready(root_);
    });
}

std::unique_ptr<ViewController> MainViewController() { return std::make_unique<ViewController>(); }
