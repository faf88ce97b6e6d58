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
    // The embedded view: the root item of the module's view controller, null until it has
    // been created and if that failed (see isReady).
    QQuickItem* view() { return compose_.viewController().view(); }
    bool isReady() { return compose_.viewController().isReady(); }
    void show();

private:
    // The view controller outlives the window, which holds the content while shown.
    ComposeView compose_;
    std::unique_ptr<QQuickWindow> window_;
};
