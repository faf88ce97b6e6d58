#pragma once
// The view controller the host embeds: a QML engine and its root item, whose content is App.
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

class ViewController {
public:
    ViewController();
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    QQuickItem* view() const { return root_; }
    QQmlEngine& engine() { return *engine_; }

private:
    std::unique_ptr<QQmlEngine> engine_;
    QQuickItem* root_ = nullptr;
};

// A new hosting view controller whose content is App.
std::unique_ptr<ViewController> MainViewController();
