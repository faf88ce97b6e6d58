#pragma once
// The first screen until the home screen is part of the build.
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "platform/navigator/Navigator.h"

class PlaceholderScreen : public platform::navigator::Screen {
    Q_OBJECT
    QML_ANONYMOUS
public:
    static constexpr const char* QualifiedName = "PlaceholderScreen";
    explicit PlaceholderScreen(QObject* parent = nullptr) : Screen(parent) {}
    QString key() const override { return QString::fromLatin1(QualifiedName); }
    QUrl content() const override { return QUrl(QStringLiteral("qrc:/Velmorin/PlaceholderScreen.qml")); }
};
