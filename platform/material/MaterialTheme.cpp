/*
 * Provides the theme's shared state: the baseline light colours, one process-wide theme object
 * handed to every QML engine, the swap of the active colour scheme, the elevation tint blend, and
 * the icon font, which is looked up once and cached.
 */
#include "platform/material/MaterialTheme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QStringList>
#include <cmath>

namespace platform::material {

ColorValues baselineLightColors() {
    return ColorValues{
        .primary = QColor(0xFF6750A4u), .onPrimary = QColor(0xFFFFFFFFu),
        .primaryContainer = QColor(0xFFEADDFFu), .onPrimaryContainer = QColor(0xFF21005Du),
        .inversePrimary = QColor(0xFFD0BCFFu), .secondary = QColor(0xFF625B71u),
        .onSecondary = QColor(0xFFFFFFFFu), .secondaryContainer = QColor(0xFFE8DEF8u),
        .onSecondaryContainer = QColor(0xFF1D192Bu), .tertiary = QColor(0xFF7D5260u),
        .onTertiary = QColor(0xFFFFFFFFu), .tertiaryContainer = QColor(0xFFFFD8E4u),
        .onTertiaryContainer = QColor(0xFF31111Du), .background = QColor(0xFFFFFBFEu),
        .onBackground = QColor(0xFF1C1B1Fu), .surface = QColor(0xFFFFFBFEu),
        .onSurface = QColor(0xFF1C1B1Fu), .surfaceVariant = QColor(0xFFE7E0ECu),
        .onSurfaceVariant = QColor(0xFF49454Fu), .surfaceTint = QColor(0xFF6750A4u),
        .inverseSurface = QColor(0xFF313033u), .inverseOnSurface = QColor(0xFFF4EFF4u),
        .error = QColor(0xFFB3261Eu), .onError = QColor(0xFFFFFFFFu),
        .errorContainer = QColor(0xFFF9DEDCu), .onErrorContainer = QColor(0xFF410E0Bu),
        .outline = QColor(0xFF79747Eu), .outlineVariant = QColor(0xFFCAC4D0u),
        .scrim = QColor(0xFF000000u),
    };
}

MaterialTheme::MaterialTheme(QObject* parent)
    : QObject(parent),
      baseline_(new ColorScheme(baselineLightColors(), this)),
      typography_(new Typography(this)) {}

MaterialTheme* MaterialTheme::instance() {
    static MaterialTheme* theme = new MaterialTheme();  // lives for the run, shared by every engine
    return theme;
}

MaterialTheme* MaterialTheme::create(QQmlEngine*, QJSEngine*) {
    MaterialTheme* theme = instance();
    // CppOwnership stops any one engine's garbage collector from deleting the theme that other
    // engines still use.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void MaterialTheme::setColorScheme(ColorScheme* scheme) {
    if (scheme == colorScheme()) return;
    scheme_ = scheme;
    // The scheme may come from QML, and CppOwnership keeps the engine from collecting it while the
    // theme points to it.
    QJSEngine::setObjectOwnership(colorScheme(), QJSEngine::CppOwnership);
    emit colorSchemeChanged();
}

QString MaterialTheme::iconFontFamily() const { return loadIconFont(); }

QColor MaterialTheme::surfaceColorAtElevation(qreal elevation) const {
    const ColorValues& v = colorScheme()->values();
    // Zero or negative elevation yields the plain surface, which also keeps negative values away
    // from the log.
    if (elevation <= 0) return v.surface;
    // The tint's weight grows with the log of elevation: elevation 1 gives (4.5·ln 2 + 2)/100 ≈
    // 0.051, and elevation 3 gives (4.5·ln 4 + 2)/100 ≈ 0.082. Each channel is then tint·alpha +
    // surface·(1 − alpha), fully opaque.
    const qreal alpha = (4.5 * std::log(elevation + 1) + 2) / 100.0;
    const QColor t = v.surfaceTint, s = v.surface;
    return QColor::fromRgbF(t.redF() * alpha + s.redF() * (1 - alpha), t.greenF() * alpha + s.greenF() * (1 - alpha),
                            t.blueF() * alpha + s.blueF() * (1 - alpha), 1.0);
}

QString loadIconFont() {
    // The static lambda runs only once, so the font is registered at most once per run; an empty
    // result is cached as well and is never retried.
    static const QString family = [] {
        const QStringList candidates{
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"),
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.otf")};
        for (const QString& path : candidates) {
            // Paths are tried in order; a negative id means the file could not be added, and the
            // next path is tried.
            const int id = QFontDatabase::addApplicationFont(path);
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) return families.first();
            }
        }
        return QString();
    }();
    return family;
}

}  // namespace platform::material
