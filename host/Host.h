#pragma once
// The host as a library: what the process entry does, for the entry itself and for the
// end-to-end tests, which open the application exactly this way.
#include <memory>

#include "host/ContentView.h"

namespace host {

// Sets the application object up as the entry does (name, Qt Quick style, font, text
// rendering), and starts reading the font database and adding the icon font on a pool
// thread. Call once, after the QGuiApplication exists and before any window is made.
void configureApplication();

// The launch: the delegate's launch operation (analytics configured once per process), then
// the one window, not yet shown, whose content is the module's view controller; that content
// is put in once its QML has loaded, when the event loop runs (ContentView::isReady). Empty
// when the delegate refuses the launch.
std::unique_ptr<ContentView> launch();

}  // namespace host
