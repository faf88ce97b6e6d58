#pragma once
// Embeds the module's view controller, made once by calling MainViewController; nothing
// updates it later.
#include <memory>

#include "shared/main.ios.h"

class ComposeView {
public:
    ViewController& viewController();

private:
    std::unique_ptr<ViewController> controller_;
};
