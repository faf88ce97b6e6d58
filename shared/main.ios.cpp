#include "shared/main.ios.h"

#include <QPointer>
#include <cstdio>
#include <utility>

#include "platform/http/HttpEngine.h"

ViewController::ViewController() : engine_(std::make_unique<QQmlEngine>()) {
    // The first screen fetches the index as soon as it is shown.
    platform::http::prepareInBackground();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    component_ = std::make_unique<QQmlComponent>(engine_.get(), QUrl(QStringLiteral("qrc:/Velmorin/App.qml")),
                                                 QQmlComponent::Asynchronous);
    if (component_->isLoading()) {
        QObject::connect(component_.get(), &QQmlComponent::statusChanged, component_.get(),
                         [this](QQmlComponent::Status status) {
                             if (status != QQmlComponent::Loading) finish();
                         });
    } else {
        finish();
    }
}

ViewController::~ViewController() {
    delete root_;
    root_ = nullptr;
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
