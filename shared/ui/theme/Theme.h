#pragma once
// The application's theme: the light and dark colour schemes, the system's dark setting,
// and VelmorinAppTheme, which applies one of the two schemes to its content.
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "platform/material/ColorScheme.h"

class QQmlEngine;
class QJSEngine;

namespace ui::theme {

// The application's colour scheme for a dark or a light appearance (it lives for the run).
platform::material::ColorScheme* colorSchemeFor(bool dark);

// The desktop's dark-appearance setting: the desktop portal's colour-scheme setting, followed
// live; until the portal has answered, and without one, the application palette's lightness.
// The portal is asked without waiting for it. VELMORIN_DARK=1/0 overrides both.
class SystemAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QString source READ source NOTIFY darkChanged)
public:
    static SystemAppearance* instance();
    static SystemAppearance* create(QQmlEngine*, QJSEngine*);
    // Asks the portal on `bus` (the application's instance uses the session bus).
    explicit SystemAppearance(const QDBusConnection& bus, QObject* parent = nullptr);

    bool dark() const { return dark_; }
    QString source() const { return source_; }  // "environment", "portal" or "palette"

    // Applies a value of the portal's colour-scheme setting (1 dark, 2 light, else no preference).
    Q_INVOKABLE void applyPortalColorScheme(int value);

signals:
    void darkChanged();

private slots:
    void onPortalSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    explicit SystemAppearance(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setDark(bool dark, const QString& source);
    static bool paletteIsDark();

    bool dark_ = false;
    QString source_;
    bool portal_ = false;
};

// Applies DarkColors or LightColors to the Material pieces of its content. Without an explicit
// `useDarkTheme` it follows SystemAppearance.dark, live.
class VelmorinAppTheme : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool useDarkTheme READ useDarkTheme WRITE setUseDarkTheme RESET resetUseDarkTheme NOTIFY useDarkThemeChanged)
public:
    explicit VelmorinAppTheme(QQuickItem* parent = nullptr);

    bool useDarkTheme() const;
    void setUseDarkTheme(bool dark);
    void resetUseDarkTheme();

signals:
    void useDarkThemeChanged();

protected:
    void componentComplete() override;

private:
    void apply();
    int explicit_ = -1;  // -1: follow the system
};

}  // namespace ui::theme
