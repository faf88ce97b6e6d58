/*
 * Holds the navigator QML treats as current and returns it from require(), which throws a
 * JavaScript ReferenceError when none is set.
 */
#include "platform/navigator/LocalNavigator.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace platform::navigator {

void LocalNavigator::setCurrent(Navigator* navigator) {
    if (current_ == navigator) return;
    // Drops the old navigator's destroyed connection, so its later deletion no longer signals a
    // change.
    if (current_) disconnect(current_, nullptr, this, nullptr);
    current_ = navigator;
    // The QPointer goes null when the navigator is destroyed; this connection tells bindings about
    // it.
    if (navigator) connect(navigator, &QObject::destroyed, this, &LocalNavigator::currentChanged);
    emit currentChanged();
}

Navigator* LocalNavigator::require() {
    if (current_) return current_;
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(QJSValue::ReferenceError, QStringLiteral("No navigator is in effect here"));
    return nullptr;
}

}  // namespace platform::navigator
