/*
 * Holds the ARGB values of the light and dark Material colour sets and of the three badge colours.
 * Theme.cpp reads each md_theme_ constant once, through QColor::fromRgba, into the matching field
 * of its light or dark ColorValues. The badge values reach QML only through the Colors singleton,
 * whose properties are constant because the values never change at run time.
 */
#pragma once
// The theme's colour constants (ARGB) and the badge colours.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui::theme {

// The light set. Every value has FF in its top byte, so fromRgba gives a fully opaque colour.
// surfaceTint repeats primary and surface repeats background, so changing one of a pair leaves the
// other as it was.
inline constexpr QRgb md_theme_light_primary = 0xFF00696Au;
inline constexpr QRgb md_theme_light_onPrimary = 0xFFFFFFFFu;
inline constexpr QRgb md_theme_light_primaryContainer = 0xFF6FF6F8u;
inline constexpr QRgb md_theme_light_onPrimaryContainer = 0xFF002020u;
inline constexpr QRgb md_theme_light_inversePrimary = 0xFF4CDADBu;
inline constexpr QRgb md_theme_light_secondary = 0xFF4A6363u;
inline constexpr QRgb md_theme_light_onSecondary = 0xFFFFFFFFu;
inline constexpr QRgb md_theme_light_secondaryContainer = 0xFFCCE8E7u;
inline constexpr QRgb md_theme_light_onSecondaryContainer = 0xFF041F20u;
inline constexpr QRgb md_theme_light_tertiary = 0xFF4C5F7Cu;
inline constexpr QRgb md_theme_light_onTertiary = 0xFFFFFFFFu;
inline constexpr QRgb md_theme_light_tertiaryContainer = 0xFFD3E3FFu;
inline constexpr QRgb md_theme_light_onTertiaryContainer = 0xFF051C35u;
inline constexpr QRgb md_theme_light_background = 0xFFFAFDFCu;
inline constexpr QRgb md_theme_light_onBackground = 0xFF191C1Cu;
inline constexpr QRgb md_theme_light_surface = 0xFFFAFDFCu;
inline constexpr QRgb md_theme_light_onSurface = 0xFF191C1Cu;
inline constexpr QRgb md_theme_light_surfaceVariant = 0xFFDAE5E4u;
inline constexpr QRgb md_theme_light_onSurfaceVariant = 0xFF3F4948u;
inline constexpr QRgb md_theme_light_surfaceTint = 0xFF00696Au;
inline constexpr QRgb md_theme_light_inverseSurface = 0xFF2D3131u;
inline constexpr QRgb md_theme_light_inverseOnSurface = 0xFFEFF1F0u;
inline constexpr QRgb md_theme_light_error = 0xFFBA1A1Au;
inline constexpr QRgb md_theme_light_onError = 0xFFFFFFFFu;
inline constexpr QRgb md_theme_light_errorContainer = 0xFFFFDAD6u;
inline constexpr QRgb md_theme_light_onErrorContainer = 0xFF410002u;
inline constexpr QRgb md_theme_light_outline = 0xFF6F7979u;
inline constexpr QRgb md_theme_light_outlineVariant = 0xFFBEC8C8u;
inline constexpr QRgb md_theme_light_scrim = 0xFF000000u;

// The dark set, with the same roles in the same order as the light one. Some values are shared
// across the two sets: dark primary equals light inversePrimary and the reverse, and dark
// onPrimaryContainer equals light primaryContainer.
inline constexpr QRgb md_theme_dark_primary = 0xFF4CDADBu;
inline constexpr QRgb md_theme_dark_onPrimary = 0xFF003737u;
inline constexpr QRgb md_theme_dark_primaryContainer = 0xFF004F50u;
inline constexpr QRgb md_theme_dark_onPrimaryContainer = 0xFF6FF6F8u;
inline constexpr QRgb md_theme_dark_inversePrimary = 0xFF00696Au;
inline constexpr QRgb md_theme_dark_secondary = 0xFFB0CCCBu;
inline constexpr QRgb md_theme_dark_onSecondary = 0xFF1B3435u;
inline constexpr QRgb md_theme_dark_secondaryContainer = 0xFF324B4Bu;
inline constexpr QRgb md_theme_dark_onSecondaryContainer = 0xFFCCE8E7u;
inline constexpr QRgb md_theme_dark_tertiary = 0xFFB3C8E9u;
inline constexpr QRgb md_theme_dark_onTertiary = 0xFF1D314Bu;
inline constexpr QRgb md_theme_dark_tertiaryContainer = 0xFF344863u;
inline constexpr QRgb md_theme_dark_onTertiaryContainer = 0xFFD3E3FFu;
inline constexpr QRgb md_theme_dark_background = 0xFF191C1Cu;
inline constexpr QRgb md_theme_dark_onBackground = 0xFFE0E3E2u;
inline constexpr QRgb md_theme_dark_surface = 0xFF191C1Cu;
inline constexpr QRgb md_theme_dark_onSurface = 0xFFE0E3E2u;
inline constexpr QRgb md_theme_dark_surfaceVariant = 0xFF3F4948u;
inline constexpr QRgb md_theme_dark_onSurfaceVariant = 0xFFBEC8C8u;
inline constexpr QRgb md_theme_dark_surfaceTint = 0xFF4CDADBu;
inline constexpr QRgb md_theme_dark_inverseSurface = 0xFFE0E3E2u;
inline constexpr QRgb md_theme_dark_inverseOnSurface = 0xFF191C1Cu;
inline constexpr QRgb md_theme_dark_error = 0xFFFFB4ABu;
inline constexpr QRgb md_theme_dark_onError = 0xFF690005u;
inline constexpr QRgb md_theme_dark_errorContainer = 0xFF93000Au;
inline constexpr QRgb md_theme_dark_onErrorContainer = 0xFFFFDAD6u;
inline constexpr QRgb md_theme_dark_outline = 0xFF899392u;
inline constexpr QRgb md_theme_dark_outlineVariant = 0xFF3F4948u;
inline constexpr QRgb md_theme_dark_scrim = 0xFF000000u;

// Badge colours, used for both appearances; they have no light or dark variant and belong to
// neither ColorValues.
inline constexpr QRgb captain = 0xFF2E9F49u;
inline constexpr QRgb nominated = 0xFFFCBC1Fu;
inline constexpr QRgb evicted = 0xFFEA4839u;

// The badge colours for QML, the same in light and dark appearance.
class Colors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor captain READ captainColor CONSTANT)
    Q_PROPERTY(QColor nominated READ nominatedColor CONSTANT)
    Q_PROPERTY(QColor evicted READ evictedColor CONSTANT)
public:
    // QML creates this singleton itself through this parent-taking constructor; it holds no state.
    explicit Colors(QObject* parent = nullptr) : QObject(parent) {}
    // The getters are static and rebuild the QColor from the constant on each read, so every QML
    // reader sees the same value whichever Colors instance it holds.
    static QColor captainColor() { return QColor::fromRgba(captain); }
    static QColor nominatedColor() { return QColor::fromRgba(nominated); }
    static QColor evictedColor() { return QColor::fromRgba(evicted); }
};

}  // namespace ui::theme
