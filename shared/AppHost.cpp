#include "shared/AppHost.h"

#include <QJSEngine>

#include "shared/di/AppModule.h"
#include "shared/ui/home/HomeScreen.h"

AppHost::AppHost(QObject* parent)
    : QObject(parent),
      container_(std::make_unique<platform::inject::Container>(di::appModule())),
      navigator_(std::make_unique<platform::navigator::Navigator>(*container_, new ui::home::HomeScreen())) {
    QJSEngine::setObjectOwnership(navigator_.get(), QJSEngine::CppOwnership);
}

QUrl AppHost::firstContent() { return ui::home::HomeScreen::contentUrl(); }

// The navigator (and the models it disposes) goes before the container that made them.
AppHost::~AppHost() { navigator_.reset(); }
