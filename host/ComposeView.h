#pragma once
// Embeds the module's view controller, made once by calling MainViewController.
#include <memory>

#include "main.ios.h"

class QQuickItem;

class ComposeView {
public:
    ViewController& viewController();
    // Later updates of the view do nothing.
    void update() {}

private:
    std::unique_ptr<ViewController> controller_;
};
