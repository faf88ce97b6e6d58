/*
 * Keeps a colour scheme's role values in a plain comparable struct, and wraps one copy of them in
 * a QObject whose QML properties read straight from that copy. Since a ColorScheme never changes,
 * switching colours means building another one from other values and handing it to the theme,
 * which replaces the whole object and signals that change once.
 */
#pragma once
// The 29 colour roles of a Material 3 colour scheme, as an immutable QML object.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform::material {

// The role values, in the order in which the colour scheme declares them.
struct ColorValues {
    // The order matters: designated initialisers, as in baselineLightColors, must follow the
    // declaration order or the code does not compile, and a role left out there stays an invalid
    // QColor.
    QColor primary;
    // Each on* role is the colour for content such as text and icons drawn over the role it is
    // paired with, here over primary.
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    // Used as the primary accent on an inverseSurface background.
    QColor inversePrimary;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    // Blended over surface by surfaceColorAtElevation, more strongly the higher the elevation.
    QColor surfaceTint;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor outline;
    QColor outlineVariant;
    QColor scrim;
    // Compares all 29 roles field by field, so two sets differ when any single colour differs.
    bool operator==(const ColorValues&) const = default;
};

// The baseline scheme of the toolkit (light), used until an application applies its own.
ColorValues baselineLightColors();

// Immutable: every property is CONSTANT and there is no setter, so QML bindings to a role never
// re-evaluate on their own, and a colour change must arrive as a different ColorScheme object.
class ColorScheme : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary READ onTertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint CONSTANT)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor errorContainer READ errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
public:
    // Copies the values, so later changes to the caller's struct do not reach this object; the
    // parent owns it in the usual QObject way.
    explicit ColorScheme(const ColorValues& values, QObject* parent = nullptr)
        : QObject(parent), v_(values) {}
    // The whole set by reference, for C++ code that needs several roles at once without a property
    // call for each.
    const ColorValues& values() const { return v_; }

    QColor primary() const { return v_.primary; }
    QColor onPrimary() const { return v_.onPrimary; }
    QColor primaryContainer() const { return v_.primaryContainer; }
    QColor onPrimaryContainer() const { return v_.onPrimaryContainer; }
    QColor inversePrimary() const { return v_.inversePrimary; }
    QColor secondary() const { return v_.secondary; }
    QColor onSecondary() const { return v_.onSecondary; }
    QColor secondaryContainer() const { return v_.secondaryContainer; }
    QColor onSecondaryContainer() const { return v_.onSecondaryContainer; }
    QColor tertiary() const { return v_.tertiary; }
    QColor onTertiary() const { return v_.onTertiary; }
    QColor tertiaryContainer() const { return v_.tertiaryContainer; }
    QColor onTertiaryContainer() const { return v_.onTertiaryContainer; }
    QColor background() const { return v_.background; }
    QColor onBackground() const { return v_.onBackground; }
    QColor surface() const { return v_.surface; }
    QColor onSurface() const { return v_.onSurface; }
    QColor surfaceVariant() const { return v_.surfaceVariant; }
    QColor onSurfaceVariant() const { return v_.onSurfaceVariant; }
    QColor surfaceTint() const { return v_.surfaceTint; }
    QColor inverseSurface() const { return v_.inverseSurface; }
    QColor inverseOnSurface() const { return v_.inverseOnSurface; }
    QColor error() const { return v_.error; }
    QColor onError() const { return v_.onError; }
    QColor errorContainer() const { return v_.errorContainer; }
    QColor onErrorContainer() const { return v_.onErrorContainer; }
    QColor outline() const { return v_.outline; }
    QColor outlineVariant() const { return v_.outlineVariant; }
    QColor scrim() const { return v_.scrim; }

private:
    // Written only by the constructor; each getter returns a copy of one field.
    ColorValues v_;
};

}  // namespace platform::material
