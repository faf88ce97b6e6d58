/*
 * Makes the view controller on first call, then reuses it.
 */
#include "host/ComposeView.h"

ViewController& ComposeView::viewController() {
    if (!controller_) controller_ = MainViewController();
    return *controller_;
}
