#pragma once
// The view controller the host embeds: a QML engine and its root item, whose content is App.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>
#include <vector>

class ViewController {
public:
    // Starts compiling App and the first screen's content on the engine's loader thread, so
    // that the host can set up its window meanwhile; view() creates App.
    ViewController();
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // App's root item, created at the first call (null if it failed); it waits for the
    // compilation started by the constructor.
    QQuickItem* view();
    QQmlEngine& engine() { return *engine_; }

private:
    std::unique_ptr<QQmlEngine> engine_;
    // Kept for the engine's life, so that the compiled types stay in its cache.
    std::vector<std::unique_ptr<QQmlComponent>> compiling_;
    bool created_ = false;
    QQuickItem* root_ = nullptr;
};

// A new hosting view controller whose content is App.
std::unique_ptr<ViewController> MainViewController();
