/*
 * Builds the two colour schemes from the ARGB constants and tracks the desktop's dark setting for
 * VelmorinAppTheme. SystemAppearance starts from an environment override or the application
 * palette, then asks the desktop portal over D-Bus without waiting and listens for its
 * SettingChanged signal. Once the portal has answered or signalled, palette changes are ignored.
 * Each flip of the dark flag emits darkChanged, which each VelmorinAppTheme without an explicit
 * choice turns into a new scheme on the shared MaterialTheme.
 */
#include "shared/ui/theme/Theme.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

#include "platform/material/MaterialTheme.h"
#include "shared/ui/theme/Color.h"

namespace ui::theme {

using platform::material::ColorScheme;
using platform::material::ColorValues;

namespace {

struct Schemes {
    ColorScheme* light;
    ColorScheme* dark;
};

// Builds both ColorValues and their ColorScheme objects on the first call only, as function-local
// statics that C++ initialises once even across threads. Later calls return the same two pointers.
const Schemes& schemes() {
    static const ColorValues light{
        .primary = QColor::fromRgba(md_theme_light_primary),
        .onPrimary = QColor::fromRgba(md_theme_light_onPrimary),
        .primaryContainer = QColor::fromRgba(md_theme_light_primaryContainer),
        .onPrimaryContainer = QColor::fromRgba(md_theme_light_onPrimaryContainer),
        .inversePrimary = QColor::fromRgba(md_theme_light_inversePrimary),
        .secondary = QColor::fromRgba(md_theme_light_secondary),
        .onSecondary = QColor::fromRgba(md_theme_light_onSecondary),
        .secondaryContainer = QColor::fromRgba(md_theme_light_secondaryContainer),
        .onSecondaryContainer = QColor::fromRgba(md_theme_light_onSecondaryContainer),
        .tertiary = QColor::fromRgba(md_theme_light_tertiary),
        .onTertiary = QColor::fromRgba(md_theme_light_onTertiary),
        .tertiaryContainer = QColor::fromRgba(md_theme_light_tertiaryContainer),
        .onTertiaryContainer = QColor::fromRgba(md_theme_light_onTertiaryContainer),
        .background = QColor::fromRgba(md_theme_light_background),
        .onBackground = QColor::fromRgba(md_theme_light_onBackground),
        .surface = QColor::fromRgba(md_theme_light_surface),
        .onSurface = QColor::fromRgba(md_theme_light_onSurface),
        .surfaceVariant = QColor::fromRgba(md_theme_light_surfaceVariant),
        .onSurfaceVariant = QColor::fromRgba(md_theme_light_onSurfaceVariant),
        .surfaceTint = QColor::fromRgba(md_theme_light_surfaceTint),
        .inverseSurface = QColor::fromRgba(md_theme_light_inverseSurface),
        .inverseOnSurface = QColor::fromRgba(md_theme_light_inverseOnSurface),
        .error = QColor::fromRgba(md_theme_light_error),
        .onError = QColor::fromRgba(md_theme_light_onError),
        .errorContainer = QColor::fromRgba(md_theme_light_errorContainer),
        .onErrorContainer = QColor::fromRgba(md_theme_light_onErrorContainer),
        .outline = QColor::fromRgba(md_theme_light_outline),
        .outlineVariant = QColor::fromRgba(md_theme_light_outlineVariant),
        .scrim = QColor::fromRgba(md_theme_light_scrim),
    };
    static const ColorValues dark{
        .primary = QColor::fromRgba(md_theme_dark_primary),
        .onPrimary = QColor::fromRgba(md_theme_dark_onPrimary),
        .primaryContainer = QColor::fromRgba(md_theme_dark_primaryContainer),
        .onPrimaryContainer = QColor::fromRgba(md_theme_dark_onPrimaryContainer),
        .inversePrimary = QColor::fromRgba(md_theme_dark_inversePrimary),
        .secondary = QColor::fromRgba(md_theme_dark_secondary),
        .onSecondary = QColor::fromRgba(md_theme_dark_onSecondary),
        .secondaryContainer = QColor::fromRgba(md_theme_dark_secondaryContainer),
        .onSecondaryContainer = QColor::fromRgba(md_theme_dark_onSecondaryContainer),
        .tertiary = QColor::fromRgba(md_theme_dark_tertiary),
        .onTertiary = QColor::fromRgba(md_theme_dark_onTertiary),
        .tertiaryContainer = QColor::fromRgba(md_theme_dark_tertiaryContainer),
        .onTertiaryContainer = QColor::fromRgba(md_theme_dark_onTertiaryContainer),
        .background = QColor::fromRgba(md_theme_dark_background),
        .onBackground = QColor::fromRgba(md_theme_dark_onBackground),
        .surface = QColor::fromRgba(md_theme_dark_surface),
        .onSurface = QColor::fromRgba(md_theme_dark_onSurface),
        .surfaceVariant = QColor::fromRgba(md_theme_dark_surfaceVariant),
        .onSurfaceVariant = QColor::fromRgba(md_theme_dark_onSurfaceVariant),
        .surfaceTint = QColor::fromRgba(md_theme_dark_surfaceTint),
        .inverseSurface = QColor::fromRgba(md_theme_dark_inverseSurface),
        .inverseOnSurface = QColor::fromRgba(md_theme_dark_inverseOnSurface),
        .error = QColor::fromRgba(md_theme_dark_error),
        .onError = QColor::fromRgba(md_theme_dark_onError),
        .errorContainer = QColor::fromRgba(md_theme_dark_errorContainer),
        .onErrorContainer = QColor::fromRgba(md_theme_dark_onErrorContainer),
        .outline = QColor::fromRgba(md_theme_dark_outline),
        .outlineVariant = QColor::fromRgba(md_theme_dark_outlineVariant),
        .scrim = QColor::fromRgba(md_theme_dark_scrim),
    };
    // The schemes are made with new and never deleted, so a pointer handed to MaterialTheme stays
    // valid for the whole process.
    static const Schemes both{new ColorScheme(light), new ColorScheme(dark)};
    return both;
}

// The portal's D-Bus service, object path and settings interface, plus the namespace and key used
// by both Read and SettingChanged.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// The portal answers a variant inside a variant.
QVariant unwrap(QVariant v) {
    // Peels at most three QDBusVariant layers. A Read reply of variant(variant(1)) comes out as
    // the plain 1, and a value that is not a QDBusVariant is returned unchanged.
    for (int i = 0; i < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++i)
        v = v.value<QDBusVariant>().variant();
    return v;
}

ColorScheme* LightColors() { return schemes().light; }
ColorScheme* DarkColors() { return schemes().dark; }

}  // namespace

ColorScheme* colorSchemeFor(bool dark) { return dark ? DarkColors() : LightColors(); }

SystemAppearance* SystemAppearance::instance() {
    static SystemAppearance* appearance = new SystemAppearance();  // lives for the run
    return appearance;
}

// The QML singleton factory returns the one shared instance and marks it C++-owned, so no
// JavaScript engine deletes it.
SystemAppearance* SystemAppearance::create(QQmlEngine*, QJSEngine*) {
    SystemAppearance* a = instance();
    QJSEngine::setObjectOwnership(a, QJSEngine::CppOwnership);
    return a;
}

SystemAppearance::SystemAppearance(QObject* parent) : SystemAppearance(QDBusConnection::sessionBus(), parent) {}

SystemAppearance::SystemAppearance(const QDBusConnection& bus, QObject* parent) : QObject(parent) {
    // Only exactly 1 or 0 takes effect; any other value, or none, falls through. With the override
    // set the constructor returns early, so neither the palette nor the portal is ever followed.
    const QByteArray env = qgetenv("VELMORIN_DARK");
    if (env == "1" || env == "0") {
        setDark(env == "1", QStringLiteral("environment"));
        return;
    }
    // The palette's appearance until the portal answers; the portal may answer late or never.
    setDark(paletteIsDark(), QStringLiteral("palette"));
    // Not qApp: it casts to QGuiApplication, which a plain QCoreApplication is not.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    // Without a connected bus the palette stays the only source, followed through the event filter
    // installed above.
    if (!bus.isConnected()) return;
    // The change signal's slot is matched by its parameter types: the variant's type must be
    // known before the first signal arrives.
    qRegisterMetaType<QDBusVariant>();
    QDBusConnection(bus).connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"),
                                 this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("Read"));
    call << kAppearance << kColorScheme;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // An error reply or an empty one leaves portal_ false, so the palette keeps deciding.
        // toInt gives 0 for a value that is not a number, and 0 reads as light.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            portal_ = true;
            applyPortalColorScheme(unwrap(reply.arguments().first()).toInt());
        }
    });
}

// Without a QGuiApplication there is no palette, so the answer is light. Otherwise the window
// colour's lightness (0 to 255) decides: 40 counts as dark, while 128 and 200 count as light.
bool SystemAppearance::paletteIsDark() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Reacts only to the application's own palette change, and only while the portal has not answered.
// The event is always passed on to the base class and never consumed.
bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange && !portal_)
        setDark(paletteIsDark(), QStringLiteral("palette"));
    return QObject::eventFilter(watched, event);
}

// Only 1 is dark; 2, 0 and any other value give light.
void SystemAppearance::applyPortalColorScheme(int value) {
    setDark(value == 1, QStringLiteral("portal"));
}

// Other keys and namespaces are ignored. A matching signal also marks the portal as present, which
// from then on stops palette changes from applying.
void SystemAppearance::onPortalSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
    if (ns != kAppearance || key != kColorScheme) return;
    portal_ = true;
    applyPortalColorScheme(unwrap(value.variant()).toInt());
}

// source_ is updated on every call, but darkChanged, the notify signal for both dark and source,
// fires only when the flag flips. For example, going from a dark palette to a dark portal changes
// source but emits nothing.
void SystemAppearance::setDark(bool dark, const QString& source) {
    source_ = source;
    if (dark_ == dark) return;
    dark_ = dark;
    emit darkChanged();
}

// Follows the system only while no explicit value is set; on each flip it signals first and then
// applies the new scheme.
VelmorinAppTheme::VelmorinAppTheme(QQuickItem* parent) : QQuickItem(parent) {
    connect(SystemAppearance::instance(), &SystemAppearance::darkChanged, this, [this] {
        if (explicit_ < 0) {
            emit useDarkThemeChanged();
            apply();
        }
    });
}

bool VelmorinAppTheme::useDarkTheme() const {
    return explicit_ < 0 ? SystemAppearance::instance()->dark() : explicit_ == 1;
}

// Compares against the value seen before the call. Setting the value the system already shows
// emits nothing, but it still fixes the choice and applies it.
void VelmorinAppTheme::setUseDarkTheme(bool dark) {
    const bool before = useDarkTheme();
    explicit_ = dark ? 1 : 0;
    if (before != dark) emit useDarkThemeChanged();
    apply();
}

// Returning to the system emits only when the system's value differs from the former explicit one.
void VelmorinAppTheme::resetUseDarkTheme() {
    const bool before = useDarkTheme();
    explicit_ = -1;
    if (before != useDarkTheme()) emit useDarkThemeChanged();
    apply();
}

// The base call comes first because apply() does nothing until isComponentComplete() is true. This
// is where the initial scheme is applied, after any useDarkTheme set in QML.
void VelmorinAppTheme::componentComplete() {
    QQuickItem::componentComplete();
    apply();
}

// Hands the chosen scheme to the shared MaterialTheme instance.
void VelmorinAppTheme::apply() {
    if (!isComponentComplete()) return;
    platform::material::MaterialTheme::instance()->setColorScheme(colorSchemeFor(useDarkTheme()));
}

}  // namespace ui::theme
