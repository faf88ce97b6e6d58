#pragma once
// The navigator in effect for QML: set by the NavigatorHost that draws it.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "platform/navigator/Navigator.h"

class QQmlEngine;
class QJSEngine;

namespace platform::navigator {

class LocalNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(platform::navigator::Navigator* current READ current WRITE setCurrent NOTIFY currentChanged)
public:
    explicit LocalNavigator(QObject* parent = nullptr) : QObject(parent) {}

    Navigator* current() const { return current_; }
    void setCurrent(Navigator* navigator);

    // The current navigator; throws a JavaScript error when there is none.
    Q_INVOKABLE platform::navigator::Navigator* require();

signals:
    void currentChanged();

private:
    QPointer<Navigator> current_;
};

}  // namespace platform::navigator
