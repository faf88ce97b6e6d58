#pragma once
// The theme in effect for the Material pieces: colour scheme and type scale.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/material/ColorScheme.h"

class QQmlEngine;
class QJSEngine;

namespace platform::material {

// One role of the type scale. Sizes are pixel sizes (1 sp is one QML pixel).
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(qreal pixelSize MEMBER pixelSize CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing CONSTANT)
public:
    qreal pixelSize = 14;
    qreal lineHeight = 20;
    int weight = 400;  // CSS-style weight, as QML's Font.Normal (400), Font.Medium (500)
    qreal letterSpacing = 0;
    bool operator==(const TextStyle&) const = default;
};

class Typography : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(platform::material::TextStyle displayLarge MEMBER displayLarge CONSTANT)
    Q_PROPERTY(platform::material::TextStyle displayMedium MEMBER displayMedium CONSTANT)
    Q_PROPERTY(platform::material::TextStyle displaySmall MEMBER displaySmall CONSTANT)
    Q_PROPERTY(platform::material::TextStyle headlineLarge MEMBER headlineLarge CONSTANT)
    Q_PROPERTY(platform::material::TextStyle headlineMedium MEMBER headlineMedium CONSTANT)
    Q_PROPERTY(platform::material::TextStyle headlineSmall MEMBER headlineSmall CONSTANT)
    Q_PROPERTY(platform::material::TextStyle titleLarge MEMBER titleLarge CONSTANT)
    Q_PROPERTY(platform::material::TextStyle titleMedium MEMBER titleMedium CONSTANT)
    Q_PROPERTY(platform::material::TextStyle titleSmall MEMBER titleSmall CONSTANT)
    Q_PROPERTY(platform::material::TextStyle bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(platform::material::TextStyle bodyMedium MEMBER bodyMedium CONSTANT)
    Q_PROPERTY(platform::material::TextStyle bodySmall MEMBER bodySmall CONSTANT)
    Q_PROPERTY(platform::material::TextStyle labelLarge MEMBER labelLarge CONSTANT)
    Q_PROPERTY(platform::material::TextStyle labelMedium MEMBER labelMedium CONSTANT)
    Q_PROPERTY(platform::material::TextStyle labelSmall MEMBER labelSmall CONSTANT)
public:
    explicit Typography(QObject* parent = nullptr) : QObject(parent) {}
    TextStyle displayLarge{57, 64, 400, -0.25};
    TextStyle displayMedium{45, 52, 400, 0};
    TextStyle displaySmall{36, 44, 400, 0};
    TextStyle headlineLarge{32, 40, 400, 0};
    TextStyle headlineMedium{28, 36, 400, 0};
    TextStyle headlineSmall{24, 32, 400, 0};
    TextStyle titleLarge{22, 28, 400, 0};
    TextStyle titleMedium{16, 24, 500, 0.15};
    TextStyle titleSmall{14, 20, 500, 0.1};
    TextStyle bodyLarge{16, 24, 400, 0.5};
    TextStyle bodyMedium{14, 20, 400, 0.25};
    TextStyle bodySmall{12, 16, 400, 0.4};
    TextStyle labelLarge{14, 20, 500, 0.1};
    TextStyle labelMedium{12, 16, 500, 0.5};
    TextStyle labelSmall{11, 16, 500, 0.5};
};

// One theme per process; QML reaches it as the singleton MaterialTheme.
class MaterialTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(platform::material::ColorScheme* colorScheme READ colorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(platform::material::Typography* typography READ typography CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
public:
    static MaterialTheme* instance();
    static MaterialTheme* create(QQmlEngine*, QJSEngine*);

    ColorScheme* colorScheme() const { return scheme_ ? scheme_.data() : baseline_; }
    // The scheme must outlive its use (the application's schemes live for the run).
    void setColorScheme(ColorScheme* scheme);
    Typography* typography() const { return typography_; }
    QString fontFamily() const { return QStringLiteral("Roboto"); }
    QString iconFontFamily() const;

    // surface tinted with surfaceTint as the toolkit does for a tonal elevation in dp.
    Q_INVOKABLE QColor surfaceColorAtElevation(qreal elevation) const;

signals:
    void colorSchemeChanged();

private:
    explicit MaterialTheme(QObject* parent = nullptr);
    ColorScheme* baseline_;
    QPointer<ColorScheme> scheme_;
    Typography* typography_;
};

// Loads the Material Icons font from the system's font folder once; returns its family ("" if
// missing). Thread-safe. The application loads it at start, before any window has text: a
// font added later makes each window lay its text out again.
QString loadIconFont();

}  // namespace platform::material
