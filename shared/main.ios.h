#pragma once
// The view controller the host embeds: a QML engine and its root item, whose content is App.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <functional>
#include <memory>
#include <vector>

class ViewController {
public:
    // Starts loading App, and the first screen's content, on the engine's loader thread; App
    // is created on this thread once both have loaded, when the event loop runs, so the host
    // can set its window up meanwhile.
    ViewController();
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // App's root item: null until it has been created, and if that failed.
    QQuickItem* view() const { return root_; }
    // Whether App has been created or has failed.
    bool isReady() const { return ready_; }
    // Calls `ready` once App has been created (with its root item) or has failed (with null):
    // at once if that has happened already. Not called once `context` is gone.
    void whenReady(QObject* context, std::function<void(QQuickItem*)> ready);
    QQmlEngine& engine() { return *engine_; }

private:
    void finishWhenLoaded();
    void finish();

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQmlComponent> component_;
    // Kept so that the compiled content stays cached for as long as App may load it.
    std::unique_ptr<QQmlComponent> firstContent_;
    QQuickItem* root_ = nullptr;
    bool ready_ = false;
    std::vector<std::function<void()>> waiting_;
};

// A new hosting view controller whose content is App.
std::unique_ptr<ViewController> MainViewController();
