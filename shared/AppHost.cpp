#include "AppHost.h"

#include <QJSEngine>

#if __has_include("di/AppModule.h")
#include "di/AppModule.h"
#define VELMORIN_HAS_APP_MODULE 1
#endif
#if __has_include("ui/home/HomeScreen.h")
#include "ui/home/HomeScreen.h"
#define VELMORIN_HAS_HOME_SCREEN 1
#else
#include "PlaceholderScreen.h"
#endif

namespace {

platform::inject::ModuleList applicationModules() {
#ifdef VELMORIN_HAS_APP_MODULE
    return di::appModule();
#else
    return {};  // the application's modules are added with di/AppModule
#endif
}

platform::navigator::Screen* firstScreen() {
#ifdef VELMORIN_HAS_HOME_SCREEN
    return new ui::home::HomeScreen();
#else
    return new PlaceholderScreen();
#endif
}

}  // namespace

AppHost::AppHost(QObject* parent)
    : QObject(parent),
      container_(std::make_unique<platform::inject::Container>(applicationModules())),
      navigator_(std::make_unique<platform::navigator::Navigator>(*container_, firstScreen())) {
    QJSEngine::setObjectOwnership(navigator_.get(), QJSEngine::CppOwnership);
}

// The navigator (and the models it disposes) goes before the container that made them.
AppHost::~AppHost() { navigator_.reset(); }
