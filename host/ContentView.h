#pragma once
// The one window: a phone-like portrait window, resizable, whose content follows its size.
#include <QQuickWindow>

#include <memory>

#include "host/ComposeView.h"

class ContentView {
public:
    ContentView();
    ~ContentView();
    QQuickWindow& window() { return *window_; }
    // The embedded view: the root item of the module's view controller (null if it failed).
    QQuickItem* view() { return compose_.viewController().view(); }
    void show();

private:
    std::unique_ptr<QQuickWindow> window_;
    ComposeView compose_;
};
