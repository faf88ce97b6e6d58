// Qt Quick Test entry: the Material style as base, Roboto, and the application's QML modules.
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VelmorinPlugin)
Q_IMPORT_QML_PLUGIN(Velmorin_PlatformPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("catalogueDir"),
                                                  QStringLiteral(VELMORIN_CATALOGUE_DIR));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(velmorin, Setup)

#include "main.moc"
