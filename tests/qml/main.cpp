// Qt Quick Test entry: the Material style as base, Roboto, and the application's QML modules.
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <utility>

#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/BareScreen.h"
#include "tests/support/GlDriver.h"
#include "tests/support/qml/QmlFixtures.h"

// Registers the application's statically linked QML plugins so that test QML can import their
// modules.
Q_IMPORT_QML_PLUGIN(VelmorinPlugin)
Q_IMPORT_QML_PLUGIN(Velmorin_PlatformPlugin)

// Test helpers for QML, as the context property `testHelpers`.
class TestHelpers : public QObject {
    Q_OBJECT
public:
    // Every navigator made here shares the one container built from an empty module list.
    // JavaScript ownership lets the QML garbage collector delete the navigator once no test still
    // refers to it.
    Q_INVOKABLE QObject* makeNavigator(const QString& key, const QUrl& content) {
        auto* navigator = new platform::navigator::Navigator(container_, new testing_support::BareScreen(key, content));
        QJSEngine::setObjectOwnership(navigator, QJSEngine::JavaScriptOwnership);
        return navigator;
    }
    Q_INVOKABLE QObject* makeScreen(const QString& key, const QUrl& content) {
        auto* screen = new testing_support::BareScreen(key, content);
        QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);  // the navigator owns it once pushed
        return screen;
    }
    // A log that test content writes to ("created A", "destroyed A").
    Q_INVOKABLE void record(const QString& line) { records_.append(line); }
    // Returns the log and leaves it empty, so each check sees only the lines written since the
    // previous take.
    Q_INVOKABLE QStringList takeRecords() { return std::exchange(records_, {}); }

private:
    QStringList records_;
    platform::inject::Container container_{platform::inject::ModuleList{}};
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    // Runs before any QML engine exists, which matters because the Controls style must be chosen
    // before any QML that imports Qt Quick Controls is loaded.
    void applicationAvailable() {
        testing_support::keepGlDriverLoaded();
        registerQmlFixtures();
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    }
    // The qrc:/ import path lets the engine find modules embedded in resources, and the two
    // context properties are visible to every test file this engine loads.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("testHelpers"), &helpers_);
        engine->rootContext()->setContextProperty(QStringLiteral("catalogueDir"),
                                                  QStringLiteral(VELMORIN_CATALOGUE_DIR));
    }

private:
    TestHelpers helpers_;
};

QUICK_TEST_MAIN_WITH_SETUP(velmorin, Setup)

#include "main.moc"
